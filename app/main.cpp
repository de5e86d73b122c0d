// Start-up. With arguments Trelvik is a command line that needs no display;
// without, the application, the main window (which reads the settings and
// makes the prompt window), then the event loop until the window is closed.
#include "GraphicalSession.h"
#include "cli/RunCommandLine.h"
#include "platform/StopSignals.h"
#include "ui/Unit1.h"
#include "ui/assets/SkinAssets.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    if (argc > 1)
        return runCommandLine(argc, argv);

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
    // SIGTERM, SIGINT and SIGHUP end Trelvik as closing its window does: a
    // batch under way stops its archivers and cleans up first.
    StopSignals stopSignals;
    int signalled = 0;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &Form1, [&](int sig) {
        signalled = sig;
        Form1.requestStop();
        QApplication::closeAllWindows(); // a message box open too
        Form1.close();
    });
    Form1.show();
    const int rc = QApplication::exec();
    return signalled ? 128 + signalled : rc;
}
