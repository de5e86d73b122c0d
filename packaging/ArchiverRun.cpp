#include "packaging/ArchiverRun.h"

#include "packaging/ArchiveFormat.h"

#include "platform/AppPaths.h"
#include "platform/FileOps.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <filesystem>

namespace {

// How deep below the watched folder the archiver's output is measured: the
// archive itself and the private temporary folder it is written in.
constexpr int kOutputDepth = 2;
// How often the output is measured at most.
constexpr qint64 kMeasureIntervalMs = 1000;
// How deep a folder packed as a whole is measured for the input's size.
constexpr int kFolderDepth = 64;
// How often progress within the job is measured and told at most.
constexpr qint64 kProgressIntervalMs = 250;

bool stopRaised(const PackEnvironment& env) { return env.stop && env.stop->load(); }

QString seconds(qint64 ms) { return QString::number(double(ms) / 1000.0); }

} // namespace

ArchiverRun runArchiver(const PathString& program, const std::vector<PathString>& words,
                        const PathString& workingFolder, const PackEnvironment& env,
                        const std::function<bool()>& complete, const QString& whatIsMissing,
                        const PathString& outputFolder, std::uint64_t inputBytes)
{
    const QString name = toDisplay(program);
    if (stopRaised(env))
        return {false, QCoreApplication::translate("ArchiverRun", "Stopped before the archiver started.")};
    // A target only Trelvik's own archiver makes (Windows) takes no search path.
    const auto searchPath = archiveFormat(env.target).ownArchiverOnly ? std::vector<PathString>{}
        : env.programSearchPath.empty()                          ? systemSearchPath()
                                                                 : env.programSearchPath;
    const PathString fallback = env.standInFolder.empty() ? standInFolder() : env.standInFolder;
    const PathString found = findProgram(program, searchPath, fallback);
    if (found.empty())
        return {false, QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" was not found.").arg(name)};

    Process process;
    if (!process.start(found, words, workingFolder))
        return {false,
                QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" could not be started: %2")
                    .arg(name, process.errorString())};

    // Alive means printing, or working: its output grows, or its processes
    // keep a core busy (a packer that writes its archive only at the end).
    // Printing alone keeps an archiver going only so long: one that prints
    // forever without working is stuck too.
    const PathString watched = outputFolder.empty() ? workingFolder : outputFolder;
    const qint64 printingLimitMs = qint64(env.stallMs) * std::max(1, env.printingStallFactor);
    qint64 largest = fileops::bytesBelow(watched, kOutputDepth);
    // Measured from the first interval on: most archivers are done before.
    qint64 cpuBefore = -1;
    QElapsedTimer sincePrint, sinceGrowth, sinceMeasure, sinceProgress;
    sincePrint.start();
    sinceGrowth.start();
    sinceMeasure.start();
    sinceProgress.start();
    // How far the archiver has come: what its processes have read (7-Zip and
    // RAR read their input all the while they pack), or what it has written,
    // whichever is more (NSIS maps its input into memory, which reads
    // nothing that can be counted, and writes its archive as it compresses);
    // never more than the input, never going back.
    const qint64 outputBefore = largest;
    std::uint64_t shownDone = 0;
    auto tellProgress = [&] {
        if (!env.progress || inputBytes == 0)
            return;
        const qint64 now
            = std::max(process.groupBytesRead(), fileops::bytesBelow(watched, kOutputDepth) - outputBefore);
        const std::uint64_t done = std::min(inputBytes, std::uint64_t(std::max<qint64>(now, 0)));
        if (done > shownDone) {
            shownDone = done;
            env.progress(done, inputBytes);
        }
    };
    for (;;) {
        // Returns as soon as the archiver ends, so a job never waits out a
        // whole interval after it.
        const bool ended = process.waitForExit(env.pollMs);
        if (env.processEvents)
            env.processEvents();
        if (ended)
            break;
        if (stopRaised(env)) {
            process.kill();
            return {false, QCoreApplication::translate("ArchiverRun", "Stopped.")};
        }
        if (process.takeActivity())
            sincePrint.restart();
        if (sinceProgress.elapsed() >= kProgressIntervalMs) {
            sinceProgress.restart();
            tellProgress();
        }
        if (const qint64 interval = sinceMeasure.elapsed(); interval >= kMeasureIntervalMs) {
            sinceMeasure.restart();
            const qint64 now = fileops::bytesBelow(watched, kOutputDepth);
            const qint64 cpu = process.groupCpuMs();
            const bool busy = cpu >= 0 && cpuBefore >= 0 && (cpu - cpuBefore) * 4 >= interval;
            cpuBefore = cpu;
            if (now > largest || busy)
                sinceGrowth.restart();
            largest = std::max(largest, now);
        }
        QString stalled;
        if (sincePrint.elapsed() > env.stallMs && sinceGrowth.elapsed() > env.stallMs)
            stalled = QCoreApplication::translate("ArchiverRun",
                                                  "The archiver \"%1\" did nothing for %2 seconds and was stopped.")
                          .arg(name, seconds(env.stallMs));
        else if (sinceGrowth.elapsed() > printingLimitMs)
            stalled = QCoreApplication::translate(
                          "ArchiverRun",
                          "The archiver \"%1\" kept printing for %2 seconds without writing its archive "
                          "and was stopped.")
                          .arg(name, seconds(printingLimitMs));
        if (!stalled.isEmpty()) {
            process.kill();
            return {false, stalled};
        }
    }

    // The archiver's last line is its own words, in its own language (the
    // stand-in speaks English): quoted as such, never part of a sentence of
    // ours.
    const QString said = process.lastOutputLine();
    auto sentence = [&](const QString& text) {
        if (said.isEmpty())
            return text + QLatin1Char('.');
        return QCoreApplication::translate("ArchiverRun", "%1; it said: \"%2\"").arg(text, said);
    };
    if (!process.exitedNormally())
        return {false,
                sentence(QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" crashed (signal %2)")
                             .arg(name)
                             .arg(process.exitSignal()))};
    if (process.exitCode() != 0)
        return {false,
                sentence(QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" failed with exit code %2")
                             .arg(name)
                             .arg(process.exitCode()))};
    if (!complete())
        return {false,
                QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" ended without %2.")
                    .arg(name, whatIsMissing)};
    if (env.progress && inputBytes > shownDone)
        env.progress(inputBytes, inputBytes); // it has packed everything
    return {true, {}};
}

std::vector<PathString> withNames(std::vector<PathString> words, const std::vector<PathString>& names)
{
    bool needsEnd = false;
    for (const auto& n : names)
        needsEnd = needsEnd || (!n.empty() && n[0] == PathChar('-'));
    if (needsEnd)
        words.push_back(TPATH("--"));
    words.insert(words.end(), names.begin(), names.end());
    return words;
}

std::uint64_t inputBytesOf(const std::vector<ExpectedFile>& files)
{
    std::uint64_t total = 0;
    for (const ExpectedFile& f : files) {
        std::error_code ec;
        if (fileops::isFolder(f.source))
            total += std::uint64_t(std::max<qint64>(fileops::bytesBelow(f.source, kFolderDepth), 0));
        else if (const auto size = std::filesystem::file_size(f.source, ec); !ec)
            total += size;
    }
    return total;
}
