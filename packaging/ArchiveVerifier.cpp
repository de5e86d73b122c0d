/*
 * Checks a finished archive against what was staged and turns the finding into a CheckOutcome.
 * verifyArchive hands the check to the target's format. For the self-extracting programs,
 * checkProgram first tests the file's ELF or PE header, then asks an in-process reader, and asks
 * 7-Zip only when that reader returns CannotRead. Readers report through the Result helpers and a
 * Ledger, which records each name the archive holds and then names the first expected file missing
 * or the first unexpected one.
 */
#include "packaging/ArchiveVerifier.h"

#include "packaging/ArchiveFormat.h"
#include "packaging/ArchiveVerifierParts.h"
#include "platform/NativeBytes.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Reads four bytes least significant first, so bytes 80 00 00 00 give 0x80 on any host.
quint32 littleEndian32(const char* p)
{
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16
        | quint32(quint8(p[3])) << 24;
}

// The UTF-8 sequence of U+EF80..U+EFFF: EE BE/BF xx.
bool isKeptByte(std::string_view s, std::size_t i)
{
    // The i + 2 bound makes sure all three bytes exist before they are read, and the third must be
    // a UTF-8 continuation byte.
    return i + 2 < s.size() && quint8(s[i]) == 0xEE && (quint8(s[i + 1]) == 0xBE || quint8(s[i + 1]) == 0xBF)
        && (quint8(s[i + 2]) & 0xC0) == 0x80;
}

} // namespace

namespace verifier {

Result failed(CheckFinding found) { return {Verdict::Failed, std::move(found)}; }

Result failed(CheckProblem problem, const std::string& name) { return failed({problem, heldName(name)}); }

Result stopped() { return {Verdict::Stopped, {}}; }

PathString heldName(const std::string& name) { return fromNativeBytes(name); }

Result shorter(const std::string& name, qint64 got, qint64 want)
{
    return failed({CheckProblem::Shorter, heldName(name), {}, got, want});
}

Result longer(const std::string& name, qint64 got, qint64 want)
{
    return failed({CheckProblem::Longer, heldName(name), {}, got, want});
}

Result differsFrom(const std::string& name) { return failed(CheckProblem::Differs, name); }

Result sourceUnreadable(const PathString& source, const std::string& name)
{
    return failed({CheckProblem::SourceUnreadable, heldName(name), source});
}

bool stopRaised(const CheckLimits& limits) { return limits.stop && limits.stop->load(); }

std::string fromSevenZipName(std::string_view utf8)
{
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // EE BE 81 becomes 0x80 | 0 << 6 | 0x01 = 0x81, and EE BF 80 becomes 0x80 | 1 << 6 | 0 =
        // 0xC0. Any other byte is copied as it is.
        if (isKeptByte(utf8, i)) {
            // U+EF80 + (b - 0x80): 1110 1110, 1011 111h, 10ll llll.
            bytes.push_back(char(0x80 | (quint8(utf8[i + 1]) & 0x01) << 6 | (quint8(utf8[i + 2]) & 0x3F)));
            i += 2;
            continue;
        }
        bytes.push_back(utf8[i]);
    }
    return bytes;
}

// The keys are the expected paths as native bytes, the same form the readers give names in.
Ledger::Ledger(const std::vector<ExpectedFile>& files)
    : files_(files)
{
    sources_.reserve(files.size());
    for (const ExpectedFile& f : files)
        sources_.emplace(nativeBytes(f.path), f.source);
}

// When a name is not itself expected, its parents are tried from the longest. For
// "mod/maps/dm1.bsp" with "mod" expected as a folder, the result is that folder + separator +
// "maps/dm1.bsp". An expected parent that is not a folder gives empty.
PathString Ledger::sourceOf(const std::string& name) const
{
    if (const auto it = sources_.find(name); it != sources_.end())
        return it->second;
    // A file below a folder that was packed as a whole.
    for (std::size_t at = name.rfind('/'); at != std::string::npos && at > 0; at = name.rfind('/', at - 1))
        if (const auto it = sources_.find(name.substr(0, at)); it != sources_.end()) {
            std::error_code ec;
            if (!std::filesystem::is_directory(it->second, ec))
                return {};
            return it->second + PathString(1, kPathSeparator) + fromNativeBytes(name.substr(at + 1));
        }
    return {};
}

void Ledger::hold(const std::string& name)
{
    // Trailing slashes are dropped so "maps/" and "maps" count as one name. The loop then stops at
    // the first parent already held, so holding "a/b/c" inserts "a/b/c", "a/b" and "a" once.
    std::string path = name;
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    // Once a folder is held, so is everything above it.
    while (!path.empty() && held_.insert(path).second) {
        const std::size_t at = path.rfind('/');
        path.resize(at == std::string::npos ? 0 : at);
    }
}

void Ledger::holdUnexpected(const std::string& name)
{
    // Only the first unexpected name is kept for the message, but every one is still held.
    if (!anyUnexpected_)
        unexpected_ = name;
    anyUnexpected_ = true;
    hold(name);
}

Result Ledger::verdict() const
{
    // Expected files are checked before extras, so a missing file is reported even when an
    // unexpected one was also seen.
    for (const ExpectedFile& f : files_)
        if (!held_.contains(nativeBytes(f.path)))
            return failed(CheckProblem::NotHeld, nativeBytes(f.path));
    if (anyUnexpected_)
        return failed(CheckProblem::NotPacked, unexpected_);
    return {};
}

} // namespace verifier

CheckProblem executableHeaderProblem(const PathString& file, ArchiveTarget target)
{
    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    // An unreadable or short file leaves got small, which then fails the size tests below.
    char head[1024] = {};
    in.read(head, sizeof head);
    const std::streamsize got = in.gcount();
    if (target == ArchiveTarget::Linux) {
        if (got >= 20
            && std::memcmp(head,
                           "\x7f"
                           "ELF",
                           4)
                == 0)
            return CheckProblem::None;
        return CheckProblem::NotLinuxProgram;
    }
    if (got < 64 || head[0] != 'M' || head[1] != 'Z')
        return CheckProblem::NoMzHeader;
    const quint32 pe = littleEndian32(head + 0x3C);
    // Since got is at least 64, the subtraction cannot wrap. The bound keeps the bytes up to pe +
    // 25 inside what was read.
    if (pe > quint32(got) - 26 || std::memcmp(head + pe, "PE\0\0", 4) != 0)
        return CheckProblem::NoPeHeader;
    const unsigned machine = quint8(head[pe + 4]) | unsigned(quint8(head[pe + 5])) << 8;
    const unsigned magic = quint8(head[pe + 24]) | unsigned(quint8(head[pe + 25])) << 8;
    // 0x8664 is the PE machine type for x86-64 and 0x20B the PE32+ optional-header magic.
    if (machine != 0x8664 || magic != 0x20B)
        return CheckProblem::NotWindows64;
    return CheckProblem::None;
}

namespace verifier {

CheckOutcome outcomeOf(const Result& r)
{
    switch (r.verdict) {
    case Verdict::Sound:
    case Verdict::CannotRead: // no reader knew it: it passed on its header
        return {};
    case Verdict::Failed:
        return {CheckCode::Failed, r.found};
    case Verdict::NotChecked:
        return {CheckCode::NotChecked, r.found};
    case Verdict::Stopped:
        return {CheckCode::Stopped, {}};
    }
    // Reached only for a value outside the listed verdicts, which passes.
    return {};
}

CheckOutcome checkProgram(const ExpectedArchive& expected, const CheckLimits& limits,
                          Result (*read)(const ExpectedArchive&, const CheckLimits&))
{
    // A file that is not a program of the target fails here, before any reader or 7-Zip sees it.
    if (const CheckProblem problem = executableHeaderProblem(expected.archive, expected.target);
        problem != CheckProblem::None)
        return {CheckCode::Failed, {problem}};
    if (stopRaised(limits))
        return {CheckCode::Stopped, {}};
    // The archives as Trelvik's archiver writes them are read here; 7-Zip
    // judges the rest (a real RAR's, or an installer of another make).
    const Result result = read(expected, limits);
    if (result.verdict != Verdict::CannotRead)
        return outcomeOf(result);
    return outcomeOf(testWithSevenZip(expected, limits));
}

} // namespace verifier

CheckOutcome verifyArchive(const ExpectedArchive& expected, const CheckLimits& limits)
{
    // archiveFormat falls back to the first format for a target it does not list.
    return archiveFormat(expected.target).check(expected, limits);
}
