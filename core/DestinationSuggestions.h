#pragma once
// The output-folder suggestions of the settings file (see settingsFile() in
// platform/AppPaths.h for where that file is looked for).

#include <QString>

class IniFile;

struct DestinationSuggestions {
    QString Q1MapsDir;
    QString Q2MapsDir;
    QString Q1PatchDir;
    QString Q2PatchDir;
};

// The four suggestions of ini ([Quake 1] and [Quake 2], keys Maps and
// Patch); each is empty when its section or key is missing.
DestinationSuggestions readDestinationSuggestions(const IniFile& ini);
