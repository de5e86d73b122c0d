/*
 * Reads the four output-folder suggestions from the [Quake 1] and [Quake 2] sections, keys Patch
 * and Maps, each as IniFile::value returns it.
 */
#include "core/DestinationSuggestions.h"

#include "core/IniFile.h"

DestinationSuggestions readDestinationSuggestions(const IniFile& ini)
{
    DestinationSuggestions s;
    s.Q1PatchDir = ini.value(QStringLiteral("Quake 1"), QStringLiteral("Patch"));
    s.Q1MapsDir = ini.value(QStringLiteral("Quake 1"), QStringLiteral("Maps"));
    s.Q2PatchDir = ini.value(QStringLiteral("Quake 2"), QStringLiteral("Patch"));
    s.Q2MapsDir = ini.value(QStringLiteral("Quake 2"), QStringLiteral("Maps"));
    return s;
}
