// English's plural forms, installed by every QCoreApplication as it is made,
// so that "%n items" reads "1 item" and "2 items" in the program and in every
// test alike. Linked into every program that links the core (not left in the
// static library, where nothing would pull it in).
#include <QCoreApplication>
#include <QTranslator>

namespace {

void installEnglishPlurals()
{
    auto* english = new QTranslator(QCoreApplication::instance());
    if (english->load(QStringLiteral(":/i18n/trelvik_en.qm")))
        QCoreApplication::installTranslator(english);
    else
        delete english;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installEnglishPlurals)
