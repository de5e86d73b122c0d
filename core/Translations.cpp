#include "core/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QString installTranslations()
{
    // Owned by the application, so they live exactly as long as it does.
    auto* own = new QTranslator(QCoreApplication::instance());
    if (!own->load(QLocale::system(), QStringLiteral("trelvik"), QStringLiteral("_"), QStringLiteral(":/i18n"))
        || own->language().startsWith(QLatin1String("en"))) {
        delete own;
        return QString();
    }
    QCoreApplication::installTranslator(own);
    // Qt's texts in the language Trelvik speaks, not merely the first the
    // user named, so one dialog never mixes two languages.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QLocale(own->language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return QLocale(own->language()).name().section(QLatin1Char('_'), 0, 0);
}

QString translatedBeforeStart(const char* context, const char* text)
{
    QTranslator own;
    if (own.load(QLocale::system(), QStringLiteral("trelvik"), QStringLiteral("_"), QStringLiteral(":/i18n"))
        && !own.language().startsWith(QLatin1String("en")))
        if (const QString said = own.translate(context, text); !said.isEmpty())
            return said;
    return QString::fromUtf8(text);
}
