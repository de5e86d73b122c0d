// Start-up: the application, the main window (which reads the settings and
// makes the prompt window), then the event loop until the window is closed.
#include "GraphicalSession.h"
#include "ui/Unit1.h"
#include "ui/assets/SkinAssets.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    if (!chooseGraphicalSession())
        return 1;
    GraphicalSessionGuard guard;
    QApplication app(argc, argv);
    guard.release();
    QApplication::setApplicationName(QStringLiteral("trelvik"));
    QApplication::setApplicationDisplayName(kApplicationTitle);
    QIcon icon;
    for (const char* file : {skinassets::kIcon16, skinassets::kIcon32, skinassets::kIcon48, skinassets::kIcon64,
                             skinassets::kIcon128, skinassets::kIcon256})
        icon.addFile(QLatin1String(file));
    QApplication::setWindowIcon(icon);
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
