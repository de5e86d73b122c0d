/*
 * Reads the [Archive] section into ArchiveSettings. Each key's text comes from IniFile::value and
 * is checked: Target against the target words, the numbers by positiveNumber, and Companions
 * against Yes or No. A non-empty value that fails keeps the default and is recorded in unusable,
 * in key order. unusableSettingsMessages later turns those records into translated sentences and
 * skips the keys the caller names. The path overload loads the file first and falls back to every
 * default when loading fails.
 */
#include "core/ArchiveSettings.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>

namespace {

const QString kSection = QStringLiteral("Archive");

// A positive whole number of plain digits (no sign, no spaces inside, no
// exponent), at most max (a larger one, however many digits, is max); else
// nothing. Zero is taken only where zeroTaken says so.
std::optional<int> positiveNumber(const QString& text, int max, bool zeroTaken = false)
{
    // An empty value yields nothing. The caller's unusable lambda ignores empty text, so a blank
    // key keeps its default without being reported.
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    qsizetype first = 0;
    // Leading zeros are skipped: "007" reads as 7, and an all-zero text such as "000" reaches the
    // zero case below.
    while (first < text.size() && text[first] == u'0')
        ++first;
    if (first == text.size())
        return zeroTaken ? std::optional<int>(0) : std::nullopt;
    // More digits than a qlonglong holds is still just "very large".
    if (text.size() - first > 18)
        return max;
    const qlonglong n = text.mid(first).toLongLong();
    // Large values clamp rather than fail: StallSeconds=100000 becomes 86400.
    return int(std::min<qlonglong>(n, max));
}

} // namespace

ArchiveSettings readArchiveSettings(const IniFile& ini)
{
    ArchiveSettings s;
    // Only text that is present but unusable is recorded. Empty text counts as not given.
    auto unusable = [&](ArchiveKey key, const QString& value) {
        if (!value.isEmpty())
            s.unusable.push_back({key, value});
    };
    const QString target = ini.value(kSection, QStringLiteral("Target"));
    if (const auto named = archiveTargetFromSetting(target))
        s.target = *named;
    // targetGiven is true only when the text names a target. Both a blank and a wrong word leave
    // it false, so the window's remembered target still applies.
    s.targetGiven = archiveTargetFromSetting(target).has_value();
    if (!s.targetGiven)
        unusable(ArchiveKey::target, target);
    const QString stall = ini.value(kSection, QStringLiteral("StallSeconds"));
    if (const auto n = positiveNumber(stall, ArchiveSettings::kMaxStallSeconds))
        s.stallSeconds = *n;
    else
        unusable(ArchiveKey::stallSeconds, stall);
    // Jobs=0 is the default spelt out: one per processor.
    const QString jobs = ini.value(kSection, QStringLiteral("Jobs"));
    // Here zero is accepted: Jobs=0 stores 0, meaning one archiver per processor.
    if (const auto n = positiveNumber(jobs, ArchiveSettings::kMaxJobs, true))
        s.jobs = *n;
    else
        unusable(ArchiveKey::jobs, jobs);
    const QString companions = ini.value(kSection, QStringLiteral("Companions"));
    if (companions.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        s.companions = false;
    // Companions counts as given only for "No" or "Yes" in any case. "Maybe" is recorded as
    // unusable and leaves companions true.
    s.companionsGiven = !s.companions || companions.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    if (!s.companionsGiven)
        unusable(ArchiveKey::companions, companions);
    return s;
}

QStringList unusableSettingsMessages(const PathString& settingsFile, const ArchiveSettings& settings,
                                     const std::vector<ArchiveKey>& skip)
{
    // A default-built ArchiveSettings supplies the values named in the messages, so the text
    // follows the struct's initialisers.
    const ArchiveSettings defaults;
    QStringList messages;
    for (const UnusableSetting& u : settings.unusable) {
        // Keys in skip were supplied another way, so a bad file value for them is not reported.
        if (std::find(skip.begin(), skip.end(), u.key) != skip.end())
            continue;
        QString text;
        switch (u.key) {
        case ArchiveKey::target:
            text = QCoreApplication::translate("ArchiveSettings",
                                               "%1: Target=%2 is not a target; %3 archives are "
                                               "made.")
                       .arg(toDisplay(settingsFile), u.value, archiveTargetName(defaults.target));
            break;
        case ArchiveKey::stallSeconds:
            text = QCoreApplication::translate("ArchiveSettings",
                                               "%1: StallSeconds=%2 is not a whole number of seconds from 1 up; an "
                                               "archiver silent for %3 seconds is stopped.")
                       .arg(toDisplay(settingsFile), u.value)
                       .arg(defaults.stallSeconds);
            break;
        case ArchiveKey::jobs:
            text = QCoreApplication::translate("ArchiveSettings",
                                               "%1: Jobs=%2 is not a whole number from 0 up; one "
                                               "archiver runs per processor.")
                       .arg(toDisplay(settingsFile), u.value);
            break;
        case ArchiveKey::companions:
            text = QCoreApplication::translate("ArchiveSettings",
                                               "%1: Companions=%2 is neither Yes nor No; maps are "
                                               "packed with their companions.")
                       .arg(toDisplay(settingsFile), u.value);
            break;
        }
        messages << text;
    }
    return messages;
}

ArchiveSettings readArchiveSettings(const PathString& settingsFile, QString* problem)
{
    const auto ini = IniFile::load(settingsFile, problem);
    // When loading fails, the result is a default ArchiveSettings; problem, when given, is filled
    // by IniFile::load.
    return ini ? readArchiveSettings(*ini) : ArchiveSettings{};
}

QString archiveTargetName(ArchiveTarget target)
{
    const std::string_view word = archiveTargetWords(target).settingsWord;
    // settingsWord is a string_view, so its length is passed explicitly instead of relying on a
    // terminator.
    return QString::fromLatin1(word.data(), qsizetype(word.size()));
}
