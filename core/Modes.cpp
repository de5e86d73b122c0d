#include "core/Modes.h"

#include <array>

namespace {

const std::array<ModeInfo, 3>& modeTable()
{
    static const std::array<ModeInfo, 3> table{{
        {kModeMaps, QStringLiteral("*.bsp"),
         QStringLiteral("Please specify a directory where I will start my search for Maps"), QString(), false,
         [](const DestinationSuggestions& s) {
             return QStringList{s.Q1MapsDir, s.Q2MapsDir};
         }},
        {kModeQ1Mods, QStringLiteral("progs.dat"),
         QStringLiteral("Please specify a directory where I will start my search for Quake 1 MODS"),
         QStringLiteral("Please specify the directory of a(nother) Quake 1 MODS"), true,
         [](const DestinationSuggestions& s) { return QStringList{s.Q1PatchDir}; }},
        {kModeQ2Mods, QStringLiteral("gameaarch64.so,gamei386.so,gamex86.dll,gamex86_64.dll,gamex86_64.so"),
         QStringLiteral("Please specify a directory where I will start my search for Quake 2 MODS"),
         QStringLiteral("Please specify the directory of a(nother) Quake 2 MODS"), true,
         [](const DestinationSuggestions& s) { return QStringList{s.Q2PatchDir}; }},
    }};
    return table;
}

} // namespace

const ModeInfo* findMode(const QString& text)
{
    for (const ModeInfo& m : modeTable())
        if (m.name == text)
            return &m;
    return nullptr;
}

QStringList modeNames()
{
    QStringList names;
    for (const ModeInfo& m : modeTable())
        names << m.name;
    return names;
}
