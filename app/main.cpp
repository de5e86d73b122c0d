// Start-up: the application, the two windows, the event loop.
#include "ui/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trelvik"));
    TForm1 form1;
    form1.show();
    return QApplication::exec();
}
