#pragma once
// The [Archive] section of the settings file: what the archives run on and how
// the batch runs its archivers. Read by the same INI rules as the rest of the
// file; a missing or unusable value keeps its default.

#include "core/ArchiveTargets.h"
#include "core/IniFile.h"
#include "platform/NativePath.h"

#include <QStringList>
#include <vector>

// The keys of the [Archive] section.
enum class ArchiveKey { target, stallSeconds, jobs, companions };

// A value the file gives that cannot be used: the key's default holds. An
// empty value counts as none given, and a number larger than the most that
// is sensible is taken as that most, so neither is unusable.
struct UnusableSetting {
    ArchiveKey key;
    QString value; // as read: trimmed, one pair of quotes taken off
    bool operator==(const UnusableSetting&) const = default;
};

struct ArchiveSettings {
    // Target= one of the targets' settings words (ArchiveTargets.h), without
    // regard to case. Windows by default: the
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
    // Each value that is there but cannot be used, in the order above.
    std::vector<UnusableSetting> unusable;

    static constexpr int kMaxStallSeconds = 24 * 60 * 60;
    static constexpr int kMaxJobs = 64;
};

ArchiveSettings readArchiveSettings(const IniFile& ini);

// Reads settingsFile; the defaults when it is missing or cannot be used
// (then problem, when given, says why: see IniFile::load).
ArchiveSettings readArchiveSettings(const PathString& settingsFile, QString* problem = nullptr);

// One sentence for each of settings.unusable, naming the file and saying
// which default holds instead: "…/Omvard.ini: Target=Solaris is not a
// target; Windows archives are made." Keys in skip are left out (the command
// line gave them).
QStringList unusableSettingsMessages(const PathString& settingsFile, const ArchiveSettings& settings,
                                     const std::vector<ArchiveKey>& skip = {});

// The target's settings word: "Windows", "Linux".
QString archiveTargetName(ArchiveTarget target);
