#pragma once
// The [Archive] section of the settings file: what the archives run on and how
// the batch runs its archivers. Read by the same INI rules as the rest of the
// file; a missing or unusable value keeps its default.

#include "core/IniFile.h"
#include "platform/NativePath.h"

// The system a self-extracting archive is a program for.
enum class ArchiveTarget { Windows, Linux };

struct ArchiveSettings {
    // Target=Windows|Linux, without regard to case. Windows by default: the
    // archives are named ".exe", and most players who receive them use it.
    ArchiveTarget target = ArchiveTarget::Windows;
    // StallSeconds=: an archiver that neither prints nor grows its output for
    // this long is stopped. Positive whole numbers only; more than a day is
    // taken as a day.
    int stallSeconds = 60;
    // Jobs=: how many archivers run at once; 0 means one per processor core.
    // Positive whole numbers only; more than kMaxJobs is taken as kMaxJobs.
    int jobs = 0;
    // Companions=Yes|No, without regard to case: whether a map's archive also
    // holds its companion files and the loose files it names.
    bool companions = true;
    // Whether the file says Target= or Companions= at all (with a value it
    // takes): what it says then wins over what the window remembers.
    bool targetGiven = false;
    bool companionsGiven = false;

    static constexpr int kMaxStallSeconds = 24 * 60 * 60;
    static constexpr int kMaxJobs = 64;
};

ArchiveSettings readArchiveSettings(const IniFile& ini);

// Reads settingsFile; the defaults when it is missing or cannot be used
// (then problem, when given, says why: see IniFile::load).
ArchiveSettings readArchiveSettings(const PathString& settingsFile, QString* problem = nullptr);

// "Windows" or "Linux", as the setting spells it.
QString archiveTargetName(ArchiveTarget target);
