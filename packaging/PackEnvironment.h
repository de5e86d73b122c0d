#pragma once
// What an archive job needs from outside. Every field has a default that is
// right for the program; tests set them to run fake archivers in a sandbox.

#include "core/ArchiveSettings.h"
#include "packaging/ArchiveVerifier.h"
#include "platform/NativePath.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

struct PackEnvironment {
    // Where the archiver is looked for first; empty: the PATH of the process.
    std::vector<PathString> programSearchPath;
    // Where it is looked for next; empty: the stand-in shipped with Trelvik.
    PathString standInFolder;
    // The staging root for maps; empty: the per-user staging folder.
    PathString stagingFolder;
    // How long an archiver may go without printing anything and without its
    // output growing before it is stopped and the job fails.
    int stallMs = 60 * 1000;
    // An archiver that keeps printing while its output does not grow is
    // stopped after this many stall periods.
    int printingStallFactor = 5;
    // When set and raised, the running archiver or check before delivery is
    // stopped at once and no archiver starts; the job ends as a failure
    // ("stopped"). Read from the job's thread while another raises it.
    const std::atomic<bool>* stop = nullptr;
    // How far the archiver has come: done of total bytes of the job's input
    // (the files it packs), from what its processes have read or, where that
    // is more, how much its output has grown; done never goes down and never
    // passes total. Called on the job's thread, at most four times a
    // second while the archiver runs; may be empty.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
    // Called on the job's thread once its archive is written and the check
    // before delivery begins; may be empty.
    std::function<void()> checking;
    // The polling interval: how long each wait lasts at most.
    int pollMs = 100;
    // What the archives are (ArchiveFormat.h). For Windows, Trelvik's own archiver
    // is used even when a RAR is on the search path: a RAR for Linux cannot
    // make Windows archives.
    ArchiveTarget target = ArchiveTarget::Windows;
    // Whether a map's archive also holds its companion files and the loose
    // files it names (MapContents.h); off: the map alone.
    bool companions = true;
    // The check an archive passes before delivery; empty: verifyArchive.
    // Tests of command lines with a fake archiver replace it.
    std::function<CheckOutcome(const ExpectedArchive&)> verifyArchive;
};
