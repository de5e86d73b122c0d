#pragma once
// The output-folder suggestions read from the settings file beside the program.

#include "platform/NativePath.h"

#include <QString>

class IniFile;

inline constexpr const char* kSettingsFileName = "Omvard.ini";

struct DestinationSuggestions {
    QString Q1MapsDir;
    QString Q2MapsDir;
    QString Q1PatchDir;
    QString Q2PatchDir;
};

// Reads the four suggestions from settingsFile; each is empty when the file,
// its section or its key is missing, or the file cannot be read.
DestinationSuggestions readDestinationSuggestions(const PathString& settingsFile);
DestinationSuggestions readDestinationSuggestions(const IniFile& ini);
