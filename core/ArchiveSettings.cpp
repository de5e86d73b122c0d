#include "core/ArchiveSettings.h"

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Archive");

// A positive whole number of plain digits (no sign, no spaces inside, no
// exponent), at most max (a larger one, however many digits, is max); else
// fallback.
int positiveNumber(const QString& text, int fallback, int max)
{
    if (text.isEmpty())
        return fallback;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return fallback;
    qsizetype first = 0;
    while (first < text.size() && text[first] == u'0')
        ++first;
    if (first == text.size())
        return fallback; // zero
    // More digits than a qlonglong holds is still just "very large".
    if (text.size() - first > 18)
        return max;
    const qlonglong n = text.mid(first).toLongLong();
    return int(std::min<qlonglong>(n, max));
}

} // namespace

ArchiveSettings readArchiveSettings(const IniFile& ini)
{
    ArchiveSettings s;
    const QString target = ini.value(kSection, QStringLiteral("Target"));
    if (target.compare(QLatin1String("Linux"), Qt::CaseInsensitive) == 0)
        s.target = ArchiveTarget::Linux;
    s.targetGiven = s.target == ArchiveTarget::Linux
                    || target.compare(QLatin1String("Windows"), Qt::CaseInsensitive) == 0;
    s.stallSeconds = positiveNumber(ini.value(kSection, QStringLiteral("StallSeconds")), s.stallSeconds,
                                    ArchiveSettings::kMaxStallSeconds);
    s.jobs = positiveNumber(ini.value(kSection, QStringLiteral("Jobs")), s.jobs, ArchiveSettings::kMaxJobs);
    const QString companions = ini.value(kSection, QStringLiteral("Companions"));
    if (companions.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        s.companions = false;
    s.companionsGiven = !s.companions || companions.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    return s;
}

ArchiveSettings readArchiveSettings(const PathString& settingsFile, QString* problem)
{
    const auto ini = IniFile::load(settingsFile, problem);
    return ini ? readArchiveSettings(*ini) : ArchiveSettings{};
}

QString archiveTargetName(ArchiveTarget target)
{
    return target == ArchiveTarget::Linux ? QStringLiteral("Linux") : QStringLiteral("Windows");
}
