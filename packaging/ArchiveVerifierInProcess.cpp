// The in-process reader of the check before delivery: a 7-Zip or RAR archive
// after an ELF program, read with libarchive, every entry's data compared
// with its source.
#include "packaging/ArchiveVerifierParts.h"

#include "platform/ThreadLocale.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace verifier {
namespace {

constexpr char k7zSignature[] = {'7', 'z', char(0xBC), char(0xAF), 0x27, 0x1C};
constexpr char kRarSignature[] = {'R', 'a', 'r', '!', 0x1A, 0x07};
// How far past the end of the program the archive's start is looked for.
constexpr qint64 kSearchWindow = 1 << 20;
// Reads of this size stay below the allocator's mmap threshold, so a check
// costs no fresh pages.
constexpr std::size_t kBlock = 64 * 1024;

quint64 littleEndian(const unsigned char* p, int bytes)
{
    quint64 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// Where the ELF program ends: past its section table and every segment it
// loads. A self-extracting archive's data is appended there.
qint64 elfImageEnd(std::ifstream& in, qint64 fileSize)
{
    unsigned char h[64] = {};
    in.seekg(0);
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (in.gcount() < 52)
        return -1;
    const bool wide = h[4] == 2; // ELFCLASS64
    const quint64 phoff = wide ? littleEndian(h + 0x20, 8) : littleEndian(h + 0x1C, 4);
    const quint64 shoff = wide ? littleEndian(h + 0x28, 8) : littleEndian(h + 0x20, 4);
    const quint64 phentsize = littleEndian(h + (wide ? 0x36 : 0x2A), 2);
    const quint64 phnum = littleEndian(h + (wide ? 0x38 : 0x2C), 2);
    const quint64 shentsize = littleEndian(h + (wide ? 0x3A : 0x2E), 2);
    const quint64 shnum = littleEndian(h + (wide ? 0x3C : 0x30), 2);
    quint64 end = shoff + shentsize * shnum;
    if (phoff > quint64(fileSize) || phentsize < (wide ? 0x28u : 0x14u))
        return -1;
    for (quint64 i = 0; i < phnum; ++i) {
        unsigned char ph[0x38] = {};
        in.seekg(std::streamoff(phoff + i * phentsize));
        in.read(reinterpret_cast<char*>(ph), std::streamsize(std::min<quint64>(phentsize, sizeof ph)));
        if (!in)
            return -1;
        const quint64 offset = wide ? littleEndian(ph + 0x08, 8) : littleEndian(ph + 0x04, 4);
        const quint64 size = wide ? littleEndian(ph + 0x20, 8) : littleEndian(ph + 0x10, 4);
        end = std::max(end, offset + size);
    }
    return end > quint64(fileSize) ? -1 : qint64(end);
}

// A 7-Zip signature header carries the checksum of the 20 bytes after it,
// which tells a real start from the same six bytes met by chance.
bool isSevenZipStart(const char* p, std::size_t left)
{
    if (left < 32 || std::memcmp(p, k7zSignature, sizeof k7zSignature) != 0)
        return false;
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(littleEndian(u + 8, 4)) == quint32(::crc32(0, u + 12, 20));
}

// The first offset from from on, before to, where an archive may start; -1
// when there is none.
qint64 nextArchiveStart(std::ifstream& in, qint64 from, qint64 to)
{
    constexpr std::size_t kOverlap = 31; // a signature header cut by a chunk's end is read again whole
    const auto chunk = std::make_unique_for_overwrite<char[]>(kBlock);
    for (qint64 at = from; at < to; at += qint64(kBlock - kOverlap)) {
        in.clear();
        in.seekg(at);
        in.read(chunk.get(), std::streamsize(std::min<qint64>(qint64(kBlock), to - at)));
        const auto got = std::size_t(in.gcount());
        for (std::size_t i = 0; i + sizeof kRarSignature <= got; ++i) {
            const char* p = chunk.get() + i;
            if ((*p == '7' && isSevenZipStart(p, got - i))
                || (*p == 'R' && std::memcmp(p, kRarSignature, sizeof kRarSignature) == 0))
                return at + qint64(i);
        }
        if (got < kBlock)
            break;
    }
    return -1;
}

// The archive file seen from an offset on, for libarchive.
struct Source {
    std::ifstream in;
    qint64 base = 0;
    qint64 size = 0; // of the whole file
    qint64 pos = 0;  // from base
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kBlock);
};

la_ssize_t readCallback(archive*, void* data, const void** block)
{
    auto* s = static_cast<Source*>(data);
    s->in.clear();
    s->in.seekg(s->base + s->pos);
    s->in.read(s->buffer.get(), std::streamsize(kBlock));
    const std::streamsize got = s->in.gcount();
    if (got <= 0 && s->in.bad())
        return -1;
    s->pos += got;
    *block = s->buffer.get();
    return got;
}

la_int64_t seekCallback(archive*, void* data, la_int64_t offset, int whence)
{
    auto* s = static_cast<Source*>(data);
    const qint64 to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? s->pos + offset : s->size - s->base + offset;
    if (to < 0)
        return ARCHIVE_FATAL;
    s->pos = to;
    return to;
}

la_int64_t skipCallback(archive* a, void* data, la_int64_t request)
{
    return seekCallback(a, data, request, SEEK_CUR) < 0 ? 0 : request;
}

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using Reader = std::unique_ptr<archive, ArchiveCloser>;

// What is read: the data after a self-extracting program (7-Zip's or a
// RAR's), or a zip as it stands, its names as the bytes stored.
enum class Kind { selfExtracting, zip };

Reader openAt(Source& source, Kind kind)
{
    Reader a(archive_read_new());
    if (kind == Kind::zip) {
        archive_read_support_format_zip_seekable(a.get());
    } else {
        archive_read_support_format_7zip(a.get());
        archive_read_support_format_rar(a.get());
        archive_read_support_format_rar5(a.get());
    }
    archive_read_set_callback_data(a.get(), &source);
    archive_read_set_read_callback(a.get(), readCallback);
    archive_read_set_seek_callback(a.get(), seekCallback);
    archive_read_set_skip_callback(a.get(), skipCallback);
    if (archive_read_open1(a.get()) != ARCHIVE_OK)
        return {};
    return a;
}

// libarchive's own words; empty when it gave none.
QString errorOf(archive* a)
{
    const char* e = archive_error_string(a);
    return e ? QString::fromUtf8(e) : QString();
}

// What libarchive cannot decode (a method or encryption it lacks) is for
// 7-Zip to judge.
bool isUnsupported(archive* a)
{
    const char* e = archive_error_string(a);
    return e && (std::strstr(e, "nsupported") || std::strstr(e, "not supported") || std::strstr(e, "ncrypt"));
}

// Reads the current entry's data through and compares it with source.
Result compareEntry(archive* a, const std::string& name, archive_entry* entry, const PathString& source,
                    const CheckLimits& limits, std::vector<char>& scratch)
{
    // Only a plain file is opened: a pipe put in its place would never end.
    std::error_code ec;
    const bool plain = std::filesystem::is_regular_file(source, ec);
    const auto sourceSize = plain ? std::filesystem::file_size(source, ec) : 0;
    std::ifstream in;
    if (plain && !ec)
        in.open(source, std::ios::binary);
    if (!plain || ec || !in)
        return sourceUnreadable(source, name);
    const qint64 want = qint64(sourceSize);
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) < want)
        return shorter(name, archive_entry_size(entry), want);
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > want)
        return longer(name, archive_entry_size(entry), want);

    qint64 done = 0;
    bool differs = false;
    for (;;) {
        if (stopRaised(limits))
            return stopped();
        const void* data = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int r = archive_read_data_block(a, &data, &size, &offset);
        if (r == ARCHIVE_EOF)
            break;
        if (r != ARCHIVE_OK) {
            if (isUnsupported(a))
                return {Verdict::CannotRead, {}};
            return failed({CheckProblem::Damaged, heldName(name), {}, 0, 0, errorOf(a)});
        }
        if (offset < done)
            return failed(CheckProblem::OutOfOrder, name);
        while (done < offset) { // a hole: zeros
            const auto n = std::size_t(std::min<qint64>(offset - done, qint64(kBlock)));
            scratch.resize(n);
            in.read(scratch.data(), std::streamsize(n));
            if (std::size_t(in.gcount()) != n)
                return longer(name, offset + qint64(size), want);
            if (std::any_of(scratch.begin(), scratch.end(), [](char c) { return c != 0; }))
                return differsFrom(name);
            done += qint64(n);
        }
        if (done + qint64(size) > want)
            return longer(name, done + qint64(size), want);
        done += qint64(size);
        if (differs)
            continue;
        scratch.resize(size);
        in.read(scratch.data(), std::streamsize(size));
        // Read on: damaged data is told as such by its checksum at the end.
        differs = std::size_t(in.gcount()) != size || std::memcmp(scratch.data(), data, size) != 0;
    }
    if (differs)
        return differsFrom(name);
    if (done < want)
        return shorter(name, done, want);
    return {};
}

// Reads the archive starting at base; CannotRead when it holds nothing
// libarchive can read there.
Result readFrom(const ExpectedArchive& expected, qint64 base, qint64 fileSize, const CheckLimits& limits,
                Kind kind = Kind::selfExtracting)
{
    const PathString& file = expected.archive;
    Ledger ledger(expected.files);
    Source source;
    source.in.open(file, std::ios::binary);
    source.base = base;
    source.size = fileSize;
    const Reader a = openAt(source, kind);
    if (!a)
        return {Verdict::CannotRead, {}};
    std::vector<char> scratch;
    bool first = true;
    for (;;) {
        if (stopRaised(limits))
            return stopped();
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF)
            break;
        // Not even a first entry: no archive of a kind this reader knows (or
        // a cut-off one), which 7-Zip then names.
        if (r < ARCHIVE_WARN && !first && !isUnsupported(a.get()))
            return failed({CheckProblem::Damaged, {}, {}, 0, 0, errorOf(a.get())});
        if (r < ARCHIVE_WARN || !archive_entry_pathname(entry))
            return {Verdict::CannotRead, {}};
        first = false;
        std::string name = archive_entry_pathname(entry);
        if (kind == Kind::selfExtracting)
            name = fromSevenZipName(name);
        if (archive_entry_filetype(entry) == AE_IFDIR) {
            ledger.hold(name);
            continue;
        }
        const PathString from = ledger.sourceOf(name);
        if (from.empty()) {
            ledger.holdUnexpected(name);
            archive_read_data_skip(a.get());
            continue;
        }
        ledger.hold(name);
        if (Result r = compareEntry(a.get(), name, entry, from, limits, scratch); r.verdict != Verdict::Sound)
            return r;
    }
    return ledger.verdict();
}

} // namespace

Result readInProcess(const ExpectedArchive& expected, const CheckLimits& limits)
{
    std::error_code ec;
    const auto fileSize = qint64(std::filesystem::file_size(expected.archive, ec));
    std::ifstream in(expected.archive, std::ios::binary);
    if (ec || !in)
        return {Verdict::CannotRead, {}};
    // Names as the bytes they were made from, whatever the program's locale.
    const Utf8ThreadLocale utf8;
    const qint64 from = elfImageEnd(in, fileSize);
    if (from < 0)
        return {Verdict::CannotRead, {}};
    const qint64 to = std::min(fileSize, from + kSearchWindow);
    for (qint64 start = nextArchiveStart(in, from, to); start >= 0; start = nextArchiveStart(in, start + 1, to)) {
        Result r = readFrom(expected, start, fileSize, limits);
        if (r.verdict != Verdict::CannotRead)
            return r;
    }
    return {Verdict::CannotRead, {}};
}

Result readZip(const ExpectedArchive& expected, const CheckLimits& limits)
{
    std::error_code ec;
    const auto fileSize = qint64(std::filesystem::file_size(expected.archive, ec));
    std::ifstream in(expected.archive, std::ios::binary);
    char head[4] = {};
    in.read(head, sizeof head);
    if (ec || !in || std::memcmp(head, "PK\x03\x04", 4) != 0)
        return failed(CheckProblem::NotAZip);
    // A name flagged UTF-8 comes back as its bytes; one not flagged is its
    // bytes as they stand.
    const Utf8ThreadLocale utf8;
    Result r = readFrom(expected, 0, fileSize, limits, Kind::zip);
    if (r.verdict == Verdict::CannotRead)
        return failed(CheckProblem::UnreadableZip);
    return r;
}

} // namespace verifier
