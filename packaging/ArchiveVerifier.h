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

// How a check ended; OutcomeWords.h makes the sentence.
enum class CheckCode {
    Sound,
    Failed,     // the archive is not what was packed
    NotChecked, // 7-Zip, which had to judge it, could not
    Stopped,    // a stop was raised while it was being checked
};

// What a check that failed, or could not be made, found, with what its words
// name: "name" is a file as the archive holds it, "source" the file packed
// that it was compared with.
enum class CheckProblem {
    None,
    // Not an archive of its target:
    NotLinuxProgram, // no ELF header
    NoMzHeader,      // not a Windows program
    NoPeHeader,
    NotWindows64, // a Windows program, not a 64-bit one
    NotAZip,      // no zip header
    UnreadableZip,
    // What it holds, against what was packed:
    NotHeld,           // name was packed, the archive does not hold it
    NotPacked,         // the archive holds name, which nothing packed went into
    Shorter,           // name holds got of the want bytes packed
    ShorterListed,     // as Shorter, in the sizes 7-Zip lists
    Longer,            // name holds got bytes, not want
    Differs,           // name's content is not its source's
    SourceUnreadable,  // source cannot be read to compare name with it
    SourcesUnreadable, // source cannot be read to compare the archive with it
    SizesDiffer,       // its files come to got bytes, not the want bytes packed
    ContentDiffers,    // its files' checksums are not those of the files packed
    // Damaged data, in name when it is known:
    Damaged,     // detail: the reader's words ("" when it gave none)
    OutOfOrder,  // data out of order
    BadChecksum, // a checksum does not match its data
    Undecodable, // compressed data that cannot be decoded
    EndsEarly,   // its data ends early
    // Told by 7-Zip, which judges what no reader here knows:
    SevenZipCannotOpen,
    SevenZipFindsDamaged, // detail: 7-Zip's line ("" when it gave none)
    SevenZipSaidNothing,  // of what it read
    // 7-Zip could not judge it (NotChecked):
    SevenZipMissing,
    NoPlainName,        // no link of a plain name could be made for 7-Zip to read by
    SevenZipNotStarted, // detail: the system's words
    SevenZipStalled,    // for want milliseconds
};

struct CheckFinding {
    CheckProblem problem = CheckProblem::None;
    PathString name = {};
    PathString source = {};
    qint64 got = 0;
    qint64 want = 0;
    QString detail = {}; // words of a library, of 7-Zip or of the system, as they said them
};

struct CheckOutcome {
    CheckCode code = CheckCode::Sound;
    CheckFinding found = {}; // for Failed and NotChecked
};

// Whether the archive passes. An archive that cannot be opened fails; one
// that opens but whose data is packed by a method neither reader has (a real
// RAR can do that) passes on its header alone. 7-Zip is looked for on PATH.
CheckOutcome verifyArchive(const ExpectedArchive& expected, const CheckLimits& limits = {});

// What keeps the file from starting with the executable header of target;
// None when it does (Windows: a PE32+ x86-64 program; Linux: an ELF program).
CheckProblem executableHeaderProblem(const PathString& file, ArchiveTarget target);
