/*
 * Maps ArchiveTarget values to and from their words by a linear search of kArchiveTargets.
 * Settings words compare case-blind through QString. Command-line words are matched by lowering
 * only the input's ASCII capitals, since each cliWord is stored in small letters.
 */
#include "core/ArchiveTargets.h"

#include <algorithm>

const ArchiveTargetWords& archiveTargetWords(ArchiveTarget target)
{
    for (const ArchiveTargetWords& t : kArchiveTargets)
        if (t.target == target)
            return t;
    // A value with no row falls back to the table's first row.
    return kArchiveTargets.front();
}

std::optional<ArchiveTarget> archiveTargetFromSetting(const QString& text)
{
    for (const ArchiveTargetWords& t : kArchiveTargets)
        if (text.compare(QLatin1String(t.settingsWord.data(), qsizetype(t.settingsWord.size())), Qt::CaseInsensitive)
            == 0)
            return t.target;
    return std::nullopt;
}

std::optional<ArchiveTarget> archiveTargetFromCliWord(std::string_view word)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (const ArchiveTargetWords& t : kArchiveTargets)
        if (std::ranges::equal(word, t.cliWord, [&](char a, char b) { return lower(a) == b; }))
            return t.target;
    return std::nullopt;
}
