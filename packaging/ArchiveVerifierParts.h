#pragma once
// What the readers of the check before delivery (ArchiveVerifier.h) share:
// the ledger of what the archive must hold, and their findings.

#include "packaging/ArchiveVerifier.h"

#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace verifier {

enum class Verdict {
    Sound,      // everything read and matching
    Failed,     // found says why
    NotChecked, // 7-Zip could not judge it; found says why
    Stopped,
    CannotRead, // this reader cannot read the archive: let the next one try
};

struct Result {
    Verdict verdict = Verdict::Sound;
    CheckFinding found;
};

Result failed(CheckFinding found);
Result failed(CheckProblem problem, const std::string& name = {});
Result stopped();
// A name as the archive holds it (bytes) as the finding names it.
PathString heldName(const std::string& name);
// The archive's file name does not match the file packed: got bytes where
// want were packed, or other content.
Result shorter(const std::string& name, qint64 got, qint64 want);
Result longer(const std::string& name, qint64 got, qint64 want);
Result differsFrom(const std::string& name);
Result sourceUnreadable(const PathString& source, const std::string& name);

// The expected files by name, and what the archive was found to hold.
class Ledger {
public:
    explicit Ledger(const std::vector<ExpectedFile>& files);

    // The file (or, through a folder, the file below it) whose content the
    // archive must hold as name; empty when nothing of that name was packed.
    PathString sourceOf(const std::string& name) const;

    // Notes name, a file or folder the archive holds, and the folders above it.
    void hold(const std::string& name);
    // Notes a file held that nothing packed went into; the first is told.
    void holdUnexpected(const std::string& name);

    // Once everything is read: the first expected path not held, else the
    // first file held that was not packed, as a failure; else sound.
    Result verdict() const;

private:
    const std::vector<ExpectedFile>& files_;
    std::unordered_map<std::string, PathString> sources_;
    std::unordered_set<std::string> held_;
    std::string unexpected_;
    bool anyUnexpected_ = false;
};

// A name as 7-Zip stores it back as the bytes it was made from: on Linux
// 7-Zip keeps a byte that is not UTF-8 text as the character U+EF00 + byte.
// (A name truly holding one of those private-use characters then reads as
// another name, and its archive fails the check rather than passing wrongly.)
std::string fromSevenZipName(std::string_view utf8);

bool stopRaised(const CheckLimits& limits);

// The readers, each on an archive that passed its header check.
Result readInProcess(const ExpectedArchive& expected, const CheckLimits& limits);
// A Windows archive (NSIS's, solid LZMA), read here: its header names what
// it unpacks where, and each file's data is compared with its source.
Result readNsis(const ExpectedArchive& expected, const CheckLimits& limits);
Result testWithSevenZip(const ExpectedArchive& expected, const CheckLimits& limits);
// A zip (the package target's), read here as it stands, every entry's data
// compared with its source; nothing else judges it.
Result readZip(const ExpectedArchive& expected, const CheckLimits& limits);

// The check of a self-extracting archive: its program header for its
// target, then read by read, or by 7-Zip where read cannot.
CheckOutcome checkProgram(const ExpectedArchive& expected, const CheckLimits& limits,
                          Result (*read)(const ExpectedArchive&, const CheckLimits&));

// A reader's verdict as the check's outcome.
CheckOutcome outcomeOf(const Result& result);

} // namespace verifier
