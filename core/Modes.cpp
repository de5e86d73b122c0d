/*
 * Holds the table of the three modes and the lookups over it, plus tests of whether a file name or
 * path belongs to a mode. Each row carries its file masks and a function that turns a found file
 * into an entry. A map entry remembers the folder searched. A MOD entry is the folder holding the
 * marking file. modeOfPath classifies a path by the same masks.
 */
#include "core/Modes.h"

#include "core/FoundEntry.h"
#include "platform/FileOps.h"
#include "platform/PathRules.h"
#include "scanner/CommaText.h"
#include "scanner/WildcardMatch.h"

#include <filesystem>

namespace {

std::optional<Entry> foundMap(const PathString& file, const PathString& searchedFolder)
{
    Entry entry = mapEntry(file);
    entry.searchedFolder = searchedFolder;
    return entry;
}

template <ModeKind mode>
std::optional<Entry> foundMod(const PathString& file, const PathString&)
{
    // The template bakes the mode into a plain function, so it fits the entryOfFoundFile pointer,
    // which takes no mode. The searched folder is not needed for a MOD.
    return modEntry(paths::withoutLastComponent(file, kPathSeparator), mode);
}

} // namespace

const std::array<ModeInfo, 3>& modeTable()
{
    // Built once, on first call. The prompts are stored in English; QT_TRANSLATE_NOOP only marks
    // them for translation.
    static const std::array<ModeInfo, 3> table{{
        {ModeKind::Maps, kModeMaps, "maps", QStringLiteral("*.bsp"), QString(), EntryKind::map,
         QStringLiteral(QT_TRANSLATE_NOOP("Modes", "Please specify a directory where I will start my search for Maps")),
         QString(), false,
         [](const DestinationSuggestions& s) {
             return QStringList{s.Q1MapsDir, s.Q2MapsDir};
         },
         foundMap},
        {ModeKind::Q1Mods, kModeQ1Mods, "q1mods", QStringLiteral("progs.dat"), QStringLiteral("progs.dat"),
         EntryKind::modFolder,
         QStringLiteral(
             QT_TRANSLATE_NOOP("Modes", "Please specify a directory where I will start my search for Quake 1 MODS")),
         QStringLiteral(QT_TRANSLATE_NOOP("Modes", "Please specify the directory of a(nother) Quake 1 MODS")), true,
         [](const DestinationSuggestions& s) { return QStringList{s.Q1PatchDir}; }, foundMod<ModeKind::Q1Mods>},
        {ModeKind::Q2Mods, kModeQ2Mods, "q2mods",
         QStringLiteral("gameaarch64.so,gamei386.so,gamex86.dll,gamex86_64.dll,gamex86_64.so"), QStringLiteral("gamex86.dll"),
         EntryKind::modFolder,
         QStringLiteral(
             QT_TRANSLATE_NOOP("Modes", "Please specify a directory where I will start my search for Quake 2 MODS")),
         QStringLiteral(QT_TRANSLATE_NOOP("Modes", "Please specify the directory of a(nother) Quake 2 MODS")), true,
         [](const DestinationSuggestions& s) { return QStringList{s.Q2PatchDir}; }, foundMod<ModeKind::Q2Mods>},
    }};
    return table;
}

const ModeInfo& modeInfo(ModeKind kind)
{
    for (const ModeInfo& m : modeTable())
        if (m.kind == kind)
            return m;
    // Every ModeKind has a row, so this fallback is reached only for a value outside the enum.
    return modeTable().front();
}

const ModeInfo* findMode(const QString& text)
{
    for (const ModeInfo& m : modeTable())
        if (m.name == text)
            return &m;
    return nullptr;
}

const ModeInfo* findModeByWord(std::string_view word)
{
    for (const ModeInfo& m : modeTable())
        if (word == m.word)
            return &m;
    return nullptr;
}

namespace {

bool matchesMask(const ModeInfo& mode, const PathString& name)
{
    // Empty pieces are skipped and each mask is trimmed, so "a, b" matches both a and b.
    for (const QString& mask : mode.scannerMask.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (WildcardMatch(mask.trimmed()).matches(name))
            return true;
    return false;
}

} // namespace

const ModeInfo* modeOfPath(const PathString& path)
{
    const PathString name = std::filesystem::path(path).filename().native();
    // A file can only be a map. A folder is tested only against the MOD modes.
    if (fileops::isFile(path)) {
        const ModeInfo& maps = modeInfo(ModeKind::Maps);
        return matchesMask(maps, name) ? &maps : nullptr;
    }
    if (!fileops::leadsToFolder(path))
        return nullptr;
    // Q1 is checked over the whole folder before Q2, so a folder holding both progs.dat and a game
    // library is a Q1 MOD. A listing error ends that mode's loop only; ec starts clear for each
    // mode.
    for (const ModeKind kind : {ModeKind::Q1Mods, ModeKind::Q2Mods}) {
        const ModeInfo& mode = modeInfo(kind);
        std::error_code ec;
        for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            if (fileops::isFile(it->path().native()) && matchesMask(mode, it->path().filename().native()))
                return &mode;
    }
    return nullptr;
}

QStringList modeNames()
{
    QStringList names;
    for (const ModeInfo& m : modeTable())
        names << m.name;
    return names;
}

bool modeMarks(const ModeInfo& mode, const PathString& fileName)
{
    for (const QString& mask : commaText::split(mode.scannerMask))
        if (WildcardMatch(mask).matches(fileName))
            return true;
    return false;
}

bool marksModFolder(const PathString& fileName)
{
    // Only modes whose entries are folders count, so a .bsp name never marks a MOD folder.
    for (const ModeInfo& m : modeTable())
        if (m.entryKind == EntryKind::modFolder && modeMarks(m, fileName))
            return true;
    return false;
}
