// The reader of the check before delivery for what libarchive cannot read
// (NSIS archives): 7-Zip tests the archive, names every file it holds and
// sums their sizes and checksums, which are compared with the sources'.
#include "packaging/ArchiveVerifierParts.h"
#include "platform/NativeBytes.h"

#include "platform/Process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace verifier {
namespace {

// How often 7-Zip's processor time is measured at most.
constexpr qint64 kMeasureIntervalMs = 1000;

struct SevenZipRun {
    std::optional<Result> ended; // set when 7-Zip did not run to its end
    int exitCode = -1;
    QByteArray output; // standard output, with the errors in it
};

bool isText(const PathString& path)
{
    const QByteArray raw = QByteArray::fromStdString(nativeBytes(path));
    return QFile::encodeName(QFile::decodeName(raw)) == raw;
}

Result notChecked(CheckFinding why) { return {Verdict::NotChecked, std::move(why)}; }

// Runs 7-Zip on the archive with words, through the platform's process seam:
// its own process group, ended with Trelvik, stopped when it stalls (neither
// prints nor uses a processor for limits.stallMs) or when the stop is raised.
// A path that is not text is given to 7-Zip as a link under a plain name.
SevenZipRun runSevenZip(std::vector<PathString> words, const PathString& archive, const CheckLimits& limits)
{
    SevenZipRun run;
    const PathString program = findProgram(TPATH("7zz"), systemSearchPath(), {});
    if (program.empty()) {
        run.ended = notChecked({CheckProblem::SevenZipMissing});
        return run;
    }
    std::optional<QTemporaryDir> plain;
    PathString path = archive;
    if (!isText(archive)) {
        plain.emplace();
        std::error_code ec;
        const PathString link = fromDisplay(plain->path()) + TPATH("/archive.exe");
        std::filesystem::create_symlink(std::filesystem::absolute(archive, ec), link, ec);
        if (!plain->isValid() || ec) {
            run.ended = notChecked({CheckProblem::NoPlainName});
            return run;
        }
        path = link;
    }
    const auto at = path.rfind(kPathSeparator);
    const PathString folder = at == PathString::npos ? PathString(TPATH(".")) : path.substr(0, at + 1);
    words.push_back(TPATH("-bd"));   // no progress lines
    words.push_back(TPATH("-bse1")); // errors among the rest, in order
    words.push_back(TPATH("--"));
    words.push_back(path.substr(at == PathString::npos ? 0 : at + 1));

    Process process;
    process.keepWholeOutput();
    if (!process.start(program, words, folder)) {
        run.ended = notChecked({CheckProblem::SevenZipNotStarted, {}, {}, 0, 0, process.errorString()});
        return run;
    }
    qint64 cpuBefore = -1;
    QElapsedTimer sinceAlive, sinceMeasure;
    sinceAlive.start();
    sinceMeasure.start();
    while (!process.waitForExit(std::clamp(limits.pollMs, 1, 500))) {
        if (stopRaised(limits)) {
            process.kill();
            run.ended = stopped();
            return run;
        }
        if (process.takeActivity())
            sinceAlive.restart();
        if (const qint64 interval = sinceMeasure.elapsed(); interval >= kMeasureIntervalMs) {
            sinceMeasure.restart();
            const qint64 cpu = process.groupCpuMs();
            if (cpu >= 0 && cpuBefore >= 0 && (cpu - cpuBefore) * 4 >= interval)
                sinceAlive.restart();
            cpuBefore = cpu;
        }
        if (sinceAlive.elapsed() > limits.stallMs) {
            process.kill();
            run.ended = notChecked({CheckProblem::SevenZipStalled, {}, {}, 0, limits.stallMs});
            return run;
        }
    }
    run.output = QByteArray::fromStdString(process.standardOutput());
    run.exitCode = process.exitedNormally() ? process.exitCode() : -1;
    return run;
}

bool cannotOpen(const QByteArray& output)
{
    // The summary line; "Cannot open the file as [PE]" alone is only a warning
    // when another format did open it.
    return output.contains("Can't open as archive");
}

bool cannotDecode(const QByteArray& output)
{
    return output.contains("Unsupported Method") || output.contains("Unsupported feature");
}

// The line of 7-Zip's output that says what is wrong; empty when none does.
QString complaint(const QByteArray& output)
{
    const QList<QByteArray> lines = output.split('\n');
    // "ERROR: CRC Failed : <file>" names the cause and the file.
    for (const QByteArray& line : lines)
        if (line.startsWith("ERROR: ") && line.contains(" : "))
            return QString::fromUtf8(line.mid(7).trimmed());
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QByteArray l = it->trimmed();
        if (l.startsWith("ERROR") || l.contains("Error") || l.contains("error"))
            return QString::fromUtf8(l);
    }
    return {};
}

// 7-Zip's name of a file it lists, as the archive holds it.
std::string listedName(QByteArray line, ArchiveTarget target)
{
    if (line.endsWith('\r'))
        line.chop(1);
    if (target == ArchiveTarget::Windows)
        line.replace('\\', '/'); // NSIS's separator, no letter in a Windows name
    return fromSevenZipName(std::string_view(line.constData(), std::size_t(line.size())));
}

struct Digest {
    qint64 size = -1; // -1: the file cannot be read
    quint32 crc = 0;
};

// The size and CRC-32 of a source, read through (a stop ends the read: size -1).
Digest digestOf(const PathString& source, const CheckLimits& limits)
{
    // Only a plain file is opened: a pipe put in its place would never end.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec))
        return {};
    std::ifstream in(std::filesystem::path(source), std::ios::binary);
    if (!in)
        return {};
    Digest d{0, quint32(::crc32(0, nullptr, 0))};
    constexpr std::size_t kBlock = 64 * 1024;
    const auto block = std::make_unique_for_overwrite<char[]>(kBlock);
    while (in) {
        if (stopRaised(limits))
            return {};
        in.read(block.get(), std::streamsize(kBlock));
        const auto got = in.gcount();
        d.crc = quint32(::crc32(d.crc, reinterpret_cast<const Bytef*>(block.get()), uInt(got)));
        d.size += got;
    }
    return in.bad() ? Digest{} : d;
}

// "Size:       30000" and "CRC32  for data:   2F33F993" or "CA739899-00000001"
// (the low 32 bits of the sum of every file's CRC-32, then the carry).
std::optional<qint64> totalSize(const QList<QByteArray>& lines)
{
    for (const QByteArray& line : lines)
        if (line.startsWith("Size:")) {
            bool ok = false;
            const qint64 v = line.mid(5).trimmed().toLongLong(&ok);
            if (ok)
                return v;
        }
    return {};
}

std::optional<quint64> crcSum(const QList<QByteArray>& lines)
{
    for (const QByteArray& line : lines)
        if (line.startsWith("CRC32  for data:")) {
            const QList<QByteArray> parts = line.mid(16).trimmed().split('-');
            bool ok = false;
            quint64 v = parts.value(0).toULongLong(&ok, 16);
            if (ok && parts.size() > 1)
                v += parts.value(1).toULongLong(&ok, 16) << 32;
            if (ok)
                return v;
        }
    return {};
}

// Which file 7-Zip lists with another size than its source's, when it lists
// sizes (a solid NSIS archive gives some only).
std::optional<Result> fileOfOtherSize(const ExpectedArchive& expected, const Ledger& ledger, const CheckLimits& limits)
{
    const SevenZipRun list = runSevenZip({TPATH("l"), TPATH("-slt")}, expected.archive, limits);
    if (list.ended)
        return list.ended;
    const QList<QByteArray> lines = list.output.split('\n');
    const auto items = std::find(lines.begin(), lines.end(), QByteArray("----------"));
    std::string name;
    for (auto it = items; it != lines.end(); ++it) {
        if (it->startsWith("Path = ")) {
            name = listedName(it->mid(7), expected.target);
            continue;
        }
        if (!it->startsWith("Size = ") || name.empty())
            continue;
        bool ok = false;
        const qint64 size = it->mid(7).trimmed().toLongLong(&ok);
        const PathString source = ledger.sourceOf(name);
        std::error_code ec;
        const auto want = qint64(std::filesystem::file_size(source, ec));
        if (ok && !source.empty() && !ec && size != want)
            return failed(
                {size < want ? CheckProblem::ShorterListed : CheckProblem::Longer, heldName(name), {}, size, want});
        name.clear();
    }
    return {};
}

} // namespace

Result testWithSevenZip(const ExpectedArchive& expected, const CheckLimits& limits)
{
    // One run tests the archive, names every file it tested ("T <path>") and
    // sums their sizes and checksums.
    const SevenZipRun test = runSevenZip({TPATH("t"), TPATH("-bb1"), TPATH("-scrcCRC32")}, expected.archive, limits);
    if (test.ended)
        return *test.ended;
    // Every archive either target's archiver writes is one 7-Zip opens, so
    // one it cannot open is no archive (or a cut-off one).
    if (test.exitCode != 0 && cannotOpen(test.output))
        return failed(CheckProblem::SevenZipCannotOpen);
    if (test.exitCode != 0 && cannotDecode(test.output))
        return {}; // packed by a method 7-Zip does not have: its header is all that can be checked
    if (test.exitCode != 0)
        return failed({CheckProblem::SevenZipFindsDamaged, {}, {}, 0, 0, complaint(test.output)});

    Ledger ledger(expected.files);
    std::vector<PathString> sources;
    const QList<QByteArray> lines = test.output.split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith("T "))
            continue;
        const std::string name = listedName(line.mid(2), expected.target);
        if (name.ends_with('/')) { // a folder
            ledger.hold(name);
            continue;
        }
        const PathString source = ledger.sourceOf(name);
        if (source.empty()) {
            ledger.holdUnexpected(name);
            continue;
        }
        ledger.hold(name);
        sources.push_back(source);
    }
    if (Result r = ledger.verdict(); r.verdict != Verdict::Sound)
        return r;

    qint64 packedSize = 0;
    quint64 packedCrcs = 0;
    for (const PathString& source : sources) {
        const Digest d = digestOf(source, limits);
        if (stopRaised(limits))
            return stopped();
        if (d.size < 0)
            return failed({CheckProblem::SourcesUnreadable, {}, source});
        packedSize += d.size;
        packedCrcs += d.crc;
    }
    const std::optional<qint64> size = totalSize(lines);
    const std::optional<quint64> crcs = crcSum(lines);
    if (!size || !crcs)
        return failed(CheckProblem::SevenZipSaidNothing);
    if (*size != packedSize) {
        if (std::optional<Result> named = fileOfOtherSize(expected, ledger, limits))
            return *named;
        return failed({CheckProblem::SizesDiffer, {}, {}, *size, packedSize});
    }
    // 7-Zip prints only the low 32 bits with one file, the carry too with more.
    if (*crcs != packedCrcs && *crcs != (packedCrcs & 0xFFFFFFFFu))
        return failed(CheckProblem::ContentDiffers);
    return {};
}

} // namespace verifier
