#include "packaging/ArchiverRun.h"

#include "packaging/ArchiveFormat.h"

#include "platform/AppPaths.h"
#include "platform/FileOps.h"
#include "platform/Process.h"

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

} // namespace

ArchiverRun runArchiver(const PathString& program, const std::vector<PathString>& words,
                        const PathString& workingFolder, const PackEnvironment& env,
                        const std::function<bool()>& complete, const ArchiverAwaits& awaited,
                        const PathString& outputFolder, std::uint64_t inputBytes)
{
    ArchiverRun run;
    run.program = program;
    run.awaited = awaited;
    auto endedWith = [&run](ArchiverCode code) {
        run.code = code;
        return run;
    };
    if (stopRaised(env))
        return endedWith(ArchiverCode::StoppedBeforeStart);
    // A target only Trelvik's own archiver makes (Windows) takes no search path.
    const auto searchPath = archiveFormat(env.target).ownArchiverOnly ? std::vector<PathString>{}
        : env.programSearchPath.empty()                          ? systemSearchPath()
                                                                 : env.programSearchPath;
    const PathString fallback = env.standInFolder.empty() ? standInFolder() : env.standInFolder;
    const PathString found = findProgram(program, searchPath, fallback);
    if (found.empty())
        return endedWith(ArchiverCode::NotFound);

    Process process;
    if (!process.start(found, words, workingFolder)) {
        run.startError = process.errorString();
        return endedWith(ArchiverCode::CouldNotStart);
    }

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
            return endedWith(ArchiverCode::Stopped);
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
        if (sincePrint.elapsed() > env.stallMs && sinceGrowth.elapsed() > env.stallMs) {
            process.kill();
            run.limitMs = env.stallMs;
            return endedWith(ArchiverCode::Stalled);
        }
        if (sinceGrowth.elapsed() > printingLimitMs) {
            process.kill();
            run.limitMs = printingLimitMs;
            return endedWith(ArchiverCode::KeptPrinting);
        }
    }

    // The archiver's last line is its own words, in its own language (the
    // stand-in speaks English): quoted as such, never part of a sentence of
    // ours.
    run.said = process.lastOutputLine();
    if (!process.exitedNormally()) {
        run.number = process.exitSignal();
        return endedWith(ArchiverCode::Crashed);
    }
    if (process.exitCode() != 0) {
        run.number = process.exitCode();
        return endedWith(ArchiverCode::Failed);
    }
    if (!complete())
        return endedWith(ArchiverCode::EndedWithout);
    if (env.progress && inputBytes > shownDone)
        env.progress(inputBytes, inputBytes); // it has packed everything
    run.said.clear();
    return endedWith(ArchiverCode::Ran);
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
