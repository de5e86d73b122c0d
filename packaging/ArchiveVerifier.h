#pragma once
// The check an archive passes before it is delivered: it is a program for its
// target (an executable header; a package is a zip), its data is sound, and
// it holds exactly what the job put into it, file by file, with the same
// sizes and content. Each target's check is its format's (ArchiveFormat.h).
//
// Every target's archives are read in this process, every file's data through,
// so every stored checksum is checked and every byte compared with its
// source: a Linux archive (7-Zip's or a RAR's data after an ELF program) with
// libarchive, a Windows archive (NSIS's solid LZMA installer) by its own
// header and blocks with liblzma, a package (a zip) with libarchive as it
// stands. What neither self-extracting reader knows (an installer
// packed another way, a real RAR's Windows archive) is tested by 7-Zip
// (`7zz t`), started like an archiver: in its own process group, dying with
// Trelvik, stopped when it stalls or when a stop is raised.

#include "core/ArchiveSettings.h"
#include "platform/NativePath.h"

#include <QString>
#include <atomic>
#include <vector>

struct ExpectedFile {
    // Where the archive holds it: "/"-separated, relative to where it
    // unpacks, compared as bytes.
    PathString path;
    // What it must hold there: the file whose size and content it carries, or
    // a folder (a link to a folder is carried as the folder's content), the
    // path then being held as a folder whose files are those below source.
    PathString source;
};

struct ExpectedArchive {
    PathString archive;
    ArchiveTarget target = ArchiveTarget::Windows;
    std::vector<ExpectedFile> files;
};

// What may cut a check short.
struct CheckLimits {
    // When set and raised, the check ends within a second as failed.
    const std::atomic<bool>* stop = nullptr;
    // How long 7-Zip may go without printing and without using a processor.
    int stallMs = 60 * 1000;
    // How often a running 7-Zip is looked at.
    int pollMs = 100;
};

// How a check ended. why (the reader's account, naming the file that is
// missing, of another size or content, or not packed at all) is set for
// Failed and NotChecked; OutcomeWords.h makes the sentence.
enum class CheckCode {
    Sound,
    Failed,     // the archive is not what was packed
    NotChecked, // 7-Zip, which had to judge it, could not
    Stopped,    // a stop was raised while it was being checked
};

struct CheckOutcome {
    CheckCode code = CheckCode::Sound;
    QString why;
};

// Whether the archive passes. An archive that cannot be opened fails; one
// that opens but whose data is packed by a method neither reader has (a real
// RAR can do that) passes on its header alone. 7-Zip is looked for on PATH.
CheckOutcome verifyArchive(const ExpectedArchive& expected, const CheckLimits& limits = {});

// Why the file does not start with the executable header of target; empty
// when it does (Windows: a PE32+ x86-64 program; Linux: an ELF program).
QString executableHeaderProblem(const PathString& file, ArchiveTarget target);
