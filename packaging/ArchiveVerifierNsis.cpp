// The in-process reader of the check before delivery for Windows archives:
// NSIS's own blocks after the Windows program. The installer's header (its
// instructions and strings) says which file goes where and where its data
// lies in the solid LZMA stream, which liblzma decodes; every file's data is
// compared byte for byte with its source, and the CRC-32 NSIS keeps over the
// whole installer is checked.
//
// Only what this reader is sure of is read: a 64-bit Unicode installer whose
// files and folders come from plain File and SetOutPath instructions in its
// sections. Anything else (another compressor, a name made of variables it
// cannot know, a file extracted from a function) is CannotRead, for the next
// reader to judge.
#include "packaging/ArchiveVerifierParts.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace verifier {
namespace {

// The first header's signature after its flags: 0xDEADBEEF, "NullsoftInst".
constexpr unsigned char kSignature[]
    = {0xEF, 0xBE, 0xAD, 0xDE, 'N', 'u', 'l', 'l', 's', 'o', 'f', 't', 'I', 'n', 's', 't'};
constexpr qint64 kFirstHeaderSize = 28;
// The first header lies on a 512-byte boundary; the CRC covers everything
// after the first 512 bytes up to itself.
constexpr qint64 kAlignment = 512;
constexpr quint32 kFlagsMask = 0x0F;
constexpr quint32 kFlagNoCrc = 4;
constexpr quint32 kFlagForceCrc = 8;
// A header larger than this is no installer Trelvik made.
constexpr quint32 kMaxHeaderBytes = 64u << 20;
constexpr quint32 kMaxDictionaryBytes = 256u << 20; // the archiver uses up to 64 MB
constexpr std::size_t kBlock = 64 * 1024;

// The header's layout (64-bit Unicode installers): flags, then eight blocks
// of {64-bit offset, 32-bit count}; an entry is an opcode and six words.
constexpr std::size_t kBlockCount = 8;
constexpr std::size_t kBlockRecord = 12;
enum BlockIndex { kPages, kSections, kEntries, kStrings, kLangTables };
constexpr std::size_t kEntrySize = 28;
constexpr std::size_t kSectionHead = 24; // name, install types, flags, code, code size, size in KB
constexpr quint32 kCreateDir = 11;       // CreateDirectory, SetOutPath: path, "update $OUTDIR"
constexpr quint32 kExtractFile = 20;     // File: flags, name, data offset, time, time, ...
// Codes in a string: a language string, a shell folder, a variable, a
// literal next character.
constexpr char16_t kLangCode = 1, kShellCode = 2, kVarCode = 3, kSkipCode = 4;
constexpr int kInstDirVar = 21, kOutDirVar = 22;

quint32 le32(const unsigned char* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint64 le64(const unsigned char* p) { return quint64(le32(p)) | quint64(le32(p + 4)) << 32; }

Result cannotRead() { return {Verdict::CannotRead, {}}; }

Result damaged(CheckProblem how, const std::string& where = {}) { return failed(how, where); }

struct FirstHeader {
    qint64 at = -1;
    quint32 flags = 0;
    quint32 headerLength = 0;
    qint64 end = 0; // past the installer's data, its CRC included
    bool hasCrc() const { return (flags & kFlagForceCrc) || !(flags & kFlagNoCrc); }
};

// The installer's first header, looked for on every 512-byte boundary;
// nullopt when there is none. One that says its data goes on past the end of
// the file is returned too: the installer is cut off.
std::optional<FirstHeader> findFirstHeader(std::ifstream& in, qint64 fileSize)
{
    const auto chunk = std::make_unique_for_overwrite<unsigned char[]>(kBlock);
    for (qint64 from = kAlignment; from + kFirstHeaderSize <= fileSize; from += qint64(kBlock)) {
        in.clear();
        in.seekg(from);
        in.read(reinterpret_cast<char*>(chunk.get()), std::streamsize(kBlock));
        const auto got = qint64(in.gcount());
        for (qint64 at = 0; at + kFirstHeaderSize <= got; at += kAlignment) {
            const unsigned char* h = chunk.get() + at;
            if (std::memcmp(h + 4, kSignature, sizeof kSignature) != 0 || (le32(h) & ~kFlagsMask) != 0)
                continue;
            FirstHeader fh;
            fh.at = from + at;
            fh.flags = le32(h);
            fh.headerLength = le32(h + 20);
            fh.end = fh.at + qint64(le32(h + 24));
            if (fh.end < fh.at + kFirstHeaderSize + (fh.hasCrc() ? 4 : 0))
                continue;
            return fh;
        }
        if (got < qint64(kBlock))
            break;
    }
    return std::nullopt;
}

// The installer's data stream: the raw bytes read from the file (each one
// into the running CRC), decoded by liblzma.
class SolidStream {
public:
    SolidStream(std::ifstream& in, qint64 from, qint64 to, quint32& crc)
        : in_(in),
          left_(to - from),
          crc_(crc),
          raw_(std::make_unique_for_overwrite<unsigned char[]>(kBlock))
    {
        in_.clear();
        in_.seekg(from);
    }
    ~SolidStream() { lzma_end(&stream_); }
    SolidStream(const SolidStream&) = delete;
    SolidStream& operator=(const SolidStream&) = delete;

    // Reads the LZMA properties that start the stream; false when they are
    // not LZMA's (another compressor, or none).
    bool start()
    {
        unsigned char props[5];
        if (!rawRead(props, sizeof props) || props[0] >= 9 * 5 * 5)
            return false;
        const quint32 dictionary = le32(props + 1);
        // A dictionary is at least 4 KB; one far larger than the 64 MB the
        // archiver writes is another maker's, and memory not to be taken.
        if (dictionary < 4096 || dictionary > kMaxDictionaryBytes)
            return false;
        lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
        if (lzma_properties_decode(&filters[0], nullptr, props, sizeof props) != LZMA_OK)
            return false;
        const lzma_ret ret = lzma_raw_decoder(&stream_, filters);
        std::free(filters[0].options);
        return ret == LZMA_OK;
    }

    // Up to n decoded bytes into out: fewer only at the stream's end or on
    // damage (error() then says so).
    std::size_t read(unsigned char* out, std::size_t n)
    {
        stream_.next_out = out;
        stream_.avail_out = n;
        while (stream_.avail_out > 0 && !ended_ && !failed_) {
            if (stream_.avail_in == 0) {
                const auto want = std::size_t(std::min<qint64>(left_, qint64(kBlock)));
                if (want == 0) {
                    ended_ = true; // a stream without an end mark ends with its data
                    break;
                }
                if (!rawRead(raw_.get(), want)) {
                    failed_ = true;
                    break;
                }
                stream_.next_in = raw_.get();
                stream_.avail_in = want;
            }
            const lzma_ret ret = lzma_code(&stream_, LZMA_RUN);
            if (ret == LZMA_STREAM_END)
                ended_ = true;
            else if (ret != LZMA_OK)
                failed_ = undecodable_ = true;
        }
        return n - stream_.avail_out;
    }

    bool exact(unsigned char* out, std::size_t n) { return read(out, n) == n; }

    // Decodes whatever is left (so that damage anywhere is found), then
    // takes the raw bytes the decoder did not need into the CRC; false when
    // the file could not be read to its end.
    bool finish()
    {
        std::vector<unsigned char> sink(kBlock);
        while (!ended_ && !failed_ && read(sink.data(), sink.size()) > 0) {}
        while (left_ > 0)
            if (!rawRead(raw_.get(), std::size_t(std::min<qint64>(left_, qint64(kBlock)))))
                return false;
        return true;
    }

    // The data stopped making sense as LZMA's.
    bool undecodable() const { return undecodable_; }

private:
    bool rawRead(unsigned char* out, std::size_t n)
    {
        if (qint64(n) > left_)
            return false;
        in_.read(reinterpret_cast<char*>(out), std::streamsize(n));
        if (std::size_t(in_.gcount()) != n) {
            left_ = 0;
            return false;
        }
        crc_ = quint32(::crc32(crc_, out, uInt(n)));
        left_ -= qint64(n);
        return true;
    }

    std::ifstream& in_;
    qint64 left_;
    quint32& crc_;
    std::unique_ptr<unsigned char[]> raw_;
    lzma_stream stream_ = LZMA_STREAM_INIT;
    bool ended_ = false;
    bool failed_ = false;
    bool undecodable_ = false;
};

// A path as the installer names it: from where it unpacks ($INSTDIR), from
// the current output folder ($OUTDIR, or a plain relative name), in UTF-8
// with "/" between the parts.
struct InstallerPath {
    bool fromOutDir = true;
    std::string path;
};

class Header {
public:
    explicit Header(std::string bytes)
        : bytes_(std::move(bytes))
    {
    }

    // What the installer unpacks, read from its sections' instructions;
    // false when the header is not of a layout this reader knows.
    bool read()
    {
        if (bytes_.size() < 4 + kBlockCount * kBlockRecord)
            return false;
        quint64 offset[kBlockCount];
        quint32 count[kBlockCount];
        for (std::size_t b = 0; b < kBlockCount; ++b) {
            offset[b] = le64(at(4 + b * kBlockRecord));
            count[b] = le32(at(4 + b * kBlockRecord + 8));
        }
        const quint64 size = bytes_.size();
        // The blocks follow one another: sections, entries, strings, language tables.
        if (offset[kSections] > offset[kEntries] || offset[kEntries] > offset[kStrings]
            || offset[kStrings] > offset[kLangTables] || offset[kLangTables] > size
            || quint64(count[kEntries]) * kEntrySize > offset[kStrings] - offset[kEntries])
            return false;
        const quint64 sectionSize
            = count[kSections] ? (offset[kEntries] - offset[kSections]) / count[kSections] : kSectionHead;
        if (sectionSize < kSectionHead)
            return false;
        strings_ = offset[kStrings];
        stringsEnd_ = offset[kLangTables];
        const quint64 entries = offset[kEntries];
        const quint32 entryCount = count[kEntries];

        quint32 extractsInSections = 0;
        for (quint32 s = 0; s < count[kSections]; ++s) {
            const unsigned char* section = at(std::size_t(offset[kSections] + s * sectionSize));
            const quint32 code = le32(section + 12);
            const quint32 codeSize = le32(section + 16);
            if (code > entryCount || codeSize > entryCount - code)
                return false;
            std::string outDir; // each section starts in $INSTDIR
            for (quint32 e = code; e < code + codeSize; ++e) {
                const unsigned char* entry = at(std::size_t(entries + quint64(e) * kEntrySize));
                const quint32 which = le32(entry);
                if (which == kCreateDir) {
                    const std::optional<std::string> folder = resolved(le32(entry + 4), outDir);
                    if (!folder)
                        return false;
                    folders.push_back(*folder);
                    if (le32(entry + 8) != 0)
                        outDir = *folder;
                } else if (which == kExtractFile) {
                    const std::optional<std::string> name = resolved(le32(entry + 8), outDir);
                    if (!name || name->empty())
                        return false;
                    files.push_back({*name, le32(entry + 12)});
                    ++extractsInSections;
                }
            }
        }
        // A file extracted by a function, outside the sections, would be
        // read here without the output folder it is extracted to.
        quint32 extracts = 0;
        for (quint32 e = 0; e < entryCount; ++e)
            extracts += le32(at(std::size_t(entries + quint64(e) * kEntrySize))) == kExtractFile;
        return extracts == extractsInSections;
    }

    struct File {
        std::string name;
        quint32 dataOffset; // in the data after the header: its length, then its bytes
    };
    std::vector<std::string> folders;
    std::vector<File> files;

private:
    const unsigned char* at(std::size_t offset) const
    {
        return reinterpret_cast<const unsigned char*>(bytes_.data()) + offset;
    }

    // The string at index (in UTF-16 units) as a path below where the
    // installer unpacks; nullopt when it holds a variable other than
    // $INSTDIR or $OUTDIR at its start, or any other code.
    std::optional<std::string> resolved(quint32 index, const std::string& outDir) const
    {
        std::u16string text;
        bool fromOutDir = true;
        bool named = false; // a variable or a character has been read
        for (quint64 p = strings_ + quint64(index) * 2; p + 2 <= stringsEnd_; p += 2) {
            const char16_t c = char16_t(at(std::size_t(p))[0] | at(std::size_t(p))[1] << 8);
            if (c == 0) {
                std::string utf8 = QString::fromUtf16(text.data(), qsizetype(text.size())).toStdString();
                std::string path;
                if (fromOutDir)
                    path = outDir;
                // Windows takes either slash; doubled or trailing ones name nothing.
                std::size_t from = 0;
                while (from <= utf8.size()) {
                    std::size_t to = utf8.find_first_of("\\/", from);
                    if (to == std::string::npos)
                        to = utf8.size();
                    if (to > from)
                        path += (path.empty() ? "" : "/") + utf8.substr(from, to - from);
                    from = to + 1;
                }
                return path;
            }
            if (c == kSkipCode) {
                named = true;
                p += 2;
                if (p + 2 > stringsEnd_)
                    return std::nullopt;
                text += char16_t(at(std::size_t(p))[0] | at(std::size_t(p))[1] << 8);
                continue;
            }
            if (c == kVarCode && !named && p + 4 <= stringsEnd_) {
                named = true;
                const unsigned char* v = at(std::size_t(p + 2));
                const int var = (v[0] & 0x7F) | (v[1] & 0x7F) << 7;
                if (var != kInstDirVar && var != kOutDirVar)
                    return std::nullopt;
                fromOutDir = var == kOutDirVar;
                p += 2;
                continue;
            }
            if (c == kVarCode || c == kLangCode || c == kShellCode)
                return std::nullopt;
            named = true;
            text += c;
        }
        return std::nullopt;
    }

    std::string bytes_;
    quint64 strings_ = 0;
    quint64 stringsEnd_ = 0;
};

// A source whose content one block of the archive must be.
struct Comparison {
    std::string name;
    PathString source;
    std::ifstream in;
    qint64 size = -1; // -1: it cannot be read
    bool differs = false;
};

// The archive's sources by where their block lies in the data, each block
// once with every source it must be (makensis may store one block for equal
// files).
using Blocks = std::map<quint32, std::vector<std::pair<std::string, PathString>>>;

// The CRC's part before the data: the program after its first 512 bytes,
// and the first header. False when the file ends before that.
bool crcBeforeData(std::ifstream& in, const FirstHeader& fh, unsigned char* chunk, quint32& crc)
{
    in.clear();
    in.seekg(kAlignment);
    for (qint64 left = fh.at + kFirstHeaderSize - kAlignment; left > 0;) {
        const auto n = std::size_t(std::min<qint64>(left, qint64(kBlock)));
        in.read(reinterpret_cast<char*>(chunk), std::streamsize(n));
        if (std::size_t(in.gcount()) != n)
            return false;
        crc = quint32(::crc32(crc, chunk, uInt(n)));
        left -= qint64(n);
    }
    return true;
}

// What the header lists, held against what the archive must hold; the
// blocks to compare, or the verdict when the lists differ.
std::optional<Result> blocksToCompare(const Header& header, const ExpectedArchive& expected, Blocks& blocks)
{
    Ledger ledger(expected.files);
    for (const std::string& folder : header.folders)
        ledger.hold(folder);
    for (const Header::File& f : header.files) {
        const PathString source = ledger.sourceOf(f.name);
        if (source.empty()) {
            ledger.holdUnexpected(f.name);
            continue;
        }
        ledger.hold(f.name);
        blocks[f.dataOffset].emplace_back(f.name, source);
    }
    if (Result r = ledger.verdict(); r.verdict != Verdict::Sound)
        return r;
    return std::nullopt;
}

// Reads the data's blocks in the stream's order, comparing each with every
// source it must be. It keeps the first file found wrong, and the file being
// read when the data ended or stopped making sense: the CRC is still checked
// after, and a damaged installer is told as such, naming that file.
class BlockComparison {
public:
    BlockComparison(SolidStream& stream, const CheckLimits& limits, unsigned char* chunk)
        : stream_(stream),
          limits_(limits),
          chunk_(chunk),
          theirs_(std::make_unique_for_overwrite<char[]>(kBlock))
    {
    }

    // A verdict that ends the check at once (a stop, a layout makensis does
    // not write, a source that cannot be read); nothing once every block is
    // compared or the data broke off.
    std::optional<Result> run(const Blocks& blocks)
    {
        quint64 at = 0; // in the data after the header
        unsigned char word[4];
        for (const auto& [offset, names] : blocks) {
            if (stopRaised(limits_))
                return stopped();
            if (offset < at)
                return cannotRead(); // blocks that overlap: not what makensis writes
            const std::string& name = names.front().first;
            for (quint64 skip = offset - at; skip > 0 && !brokenOff_;) {
                if (stopRaised(limits_))
                    return stopped();
                const auto n = std::size_t(std::min<quint64>(skip, kBlock));
                brokenOff_ = !stream_.exact(chunk_, n);
                skip -= n;
            }
            if (brokenOff_ || !stream_.exact(word, 4)) {
                brokenOff_ = true;
                where_ = name;
                return std::nullopt;
            }
            const quint32 length = le32(word);
            if (length & 0x80000000u)
                return cannotRead(); // a block compressed on its own: not a solid installer
            std::vector<Comparison> sources(names.size());
            if (std::optional<Result> r = openSources(names, length, sources))
                return r;
            if (std::optional<Result> r = compareData(name, length, sources))
                return r;
            if (brokenOff_)
                return std::nullopt;
            at = quint64(offset) + 4 + length;
        }
        return std::nullopt;
    }

    const std::optional<Result>& problem() const { return problem_; }
    const std::string& where() const { return where_; }
    bool brokenOff() const { return brokenOff_; }

private:
    std::optional<Result> openSources(const Blocks::mapped_type& names, quint32 length,
                                      std::vector<Comparison>& sources)
    {
        std::error_code ec;
        for (std::size_t i = 0; i < names.size(); ++i) {
            Comparison& c = sources[i];
            c.name = names[i].first;
            c.source = names[i].second;
            // Only a plain file is opened: a pipe put in its place would never end.
            if (std::filesystem::is_regular_file(c.source, ec)) {
                const auto size = std::filesystem::file_size(c.source, ec);
                c.in.open(std::filesystem::path(c.source), std::ios::binary);
                if (!ec && c.in)
                    c.size = qint64(size);
            }
            if (c.size < 0)
                return sourceUnreadable(c.source, c.name);
            if (!problem_ && qint64(length) < c.size)
                problem_ = shorter(c.name, length, c.size);
            if (!problem_ && qint64(length) > c.size)
                problem_ = longer(c.name, length, c.size);
        }
        return std::nullopt;
    }

    std::optional<Result> compareData(const std::string& name, quint32 length, std::vector<Comparison>& sources)
    {
        for (quint32 left = length; left > 0;) {
            if (stopRaised(limits_))
                return stopped();
            const auto n = std::size_t(std::min<quint32>(left, kBlock));
            if (!stream_.exact(chunk_, n)) {
                brokenOff_ = true;
                where_ = name;
                return std::nullopt;
            }
            left -= quint32(n);
            for (Comparison& c : sources) {
                if (c.differs)
                    continue;
                c.in.read(theirs_.get(), std::streamsize(n));
                c.differs = std::size_t(c.in.gcount()) != n || std::memcmp(theirs_.get(), chunk_, n) != 0;
                if (c.differs && !problem_ && qint64(length) == c.size) {
                    problem_ = differsFrom(c.name);
                    where_ = c.name;
                }
            }
        }
        return std::nullopt;
    }

    SolidStream& stream_;
    const CheckLimits& limits_;
    unsigned char* chunk_;
    const std::unique_ptr<char[]> theirs_;
    std::optional<Result> problem_;
    std::string where_;
    bool brokenOff_ = false;
};

// The verdict once the blocks are compared: the data read to its end, its
// CRC (crc, as the stream has it then) against the one stored after it.
Result verdictAfterData(std::ifstream& in, SolidStream& stream, const FirstHeader& fh, qint64 dataEnd,
                        const quint32& crc, const BlockComparison& comparison)
{
    const bool readThrough = stream.finish();
    quint32 stored = 0;
    if (readThrough && fh.hasCrc()) {
        unsigned char word[4];
        in.clear();
        in.seekg(dataEnd);
        in.read(reinterpret_cast<char*>(word), 4);
        stored = in.gcount() == 4 ? le32(word) : ~crc;
    }
    CheckProblem damage = CheckProblem::None;
    if (!readThrough)
        damage = CheckProblem::EndsEarly;
    else if (fh.hasCrc() && stored != crc)
        damage = CheckProblem::BadChecksum;
    else if (stream.undecodable() || comparison.brokenOff())
        damage = CheckProblem::Undecodable;
    if (damage != CheckProblem::None)
        return damaged(damage, comparison.where());
    if (comparison.problem())
        return *comparison.problem();
    return {};
}

} // namespace

Result readNsis(const ExpectedArchive& expected, const CheckLimits& limits)
{
    std::error_code ec;
    const auto fileSize = qint64(std::filesystem::file_size(expected.archive, ec));
    std::ifstream in(std::filesystem::path(expected.archive), std::ios::binary);
    if (ec || !in)
        return cannotRead();
    const std::optional<FirstHeader> fh = findFirstHeader(in, fileSize);
    if (!fh)
        return cannotRead();
    if (fh->end > fileSize)
        return damaged(CheckProblem::EndsEarly);

    quint32 crc = quint32(::crc32(0, nullptr, 0));
    const auto chunk = std::make_unique_for_overwrite<unsigned char[]>(kBlock);
    if (!crcBeforeData(in, *fh, chunk.get(), crc))
        return damaged(CheckProblem::EndsEarly);
    const qint64 dataEnd = fh->end - (fh->hasCrc() ? 4 : 0);
    SolidStream stream(in, fh->at + kFirstHeaderSize, dataEnd, crc);
    if (!stream.start())
        return cannotRead();

    unsigned char word[4];
    if (!stream.exact(word, 4) || le32(word) != fh->headerLength || fh->headerLength > kMaxHeaderBytes)
        return cannotRead();
    std::string headerBytes(fh->headerLength, '\0');
    if (!stream.exact(reinterpret_cast<unsigned char*>(headerBytes.data()), headerBytes.size()))
        return cannotRead();
    Header header(std::move(headerBytes));
    if (!header.read())
        return cannotRead();

    Blocks blocks;
    if (std::optional<Result> r = blocksToCompare(header, expected, blocks))
        return *r;
    BlockComparison comparison(stream, limits, chunk.get());
    if (std::optional<Result> r = comparison.run(blocks))
        return *r;
    if (stopRaised(limits))
        return stopped();
    return verdictAfterData(in, stream, *fh, dataEnd, crc, comparison);
}

} // namespace verifier
