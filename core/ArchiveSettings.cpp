#include "core/ArchiveSettings.h"

#include <limits>

namespace {

const QString kSection = QStringLiteral("Archive");

// A positive whole number of plain digits (no sign, no spaces inside, no
// exponent) that fits an int; else fallback.
int positiveNumber(const QString& text, int fallback)
{
    if (text.isEmpty())
        return fallback;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return fallback;
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || n <= 0 || n > std::numeric_limits<int>::max())
        return fallback;
    return int(n);
}

} // namespace

ArchiveSettings readArchiveSettings(const IniFile& ini)
{
    ArchiveSettings s;
    const QString target = ini.value(kSection, QStringLiteral("Target"));
    if (target.compare(QLatin1String("Linux"), Qt::CaseInsensitive) == 0)
        s.target = ArchiveTarget::Linux;
    s.stallSeconds = positiveNumber(ini.value(kSection, QStringLiteral("StallSeconds")), s.stallSeconds);
    s.jobs = positiveNumber(ini.value(kSection, QStringLiteral("Jobs")), s.jobs);
    if (ini.value(kSection, QStringLiteral("Companions")).compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        s.companions = false;
    return s;
}

ArchiveSettings readArchiveSettings(const PathString& settingsFile)
{
    const auto ini = IniFile::load(settingsFile);
    return ini ? readArchiveSettings(*ini) : ArchiveSettings{};
}

QString archiveTargetName(ArchiveTarget target)
{
    return target == ArchiveTarget::Linux ? QStringLiteral("Linux") : QStringLiteral("Windows");
}
