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

// Watches a running archiver until it ends, or until it is stopped or has
// stalled and is killed.
//
// Alive means printing, or working: its output grows, or its processes keep
// a core busy (a packer that writes its archive only at the end). Printing
// alone keeps an archiver going only so long: one that prints forever
// without working is stuck too.
//
// How far it has come: what its processes have read (7-Zip and RAR read
// their input all the while they pack), or what it has written, whichever is
// more (NSIS maps its input into memory, which reads nothing that can be
// counted, and writes its archive as it compresses); never more than the
// input, never going back.
class ArchiverWatch {
public:
    ArchiverWatch(Process& process, const PackEnvironment& env, const PathString& watched, std::uint64_t inputBytes)
        : process_(process),
          env_(env),
          watched_(watched),
          inputBytes_(inputBytes),
          printingLimitMs_(qint64(env.stallMs) * std::max(1, env.printingStallFactor)),
          largest_(fileops::bytesBelow(watched, kOutputDepth)),
          outputBefore_(largest_)
    {
        sincePrint_.start();
        sinceGrowth_.start();
        sinceMeasure_.start();
        sinceProgress_.start();
    }

    // Returns once the archiver has ended (true), or once it was killed
    // (false, with run's code and limit saying why).
    bool untilEnded(ArchiverRun& run)
    {
        for (;;) {
            // Returns as soon as the archiver ends, so a job never waits out
            // a whole interval after it.
            if (process_.waitForExit(env_.pollMs))
                return true;
            if (stopRaised(env_)) {
                process_.kill();
                run.code = ArchiverCode::Stopped;
                return false;
            }
            if (process_.takeActivity())
                sincePrint_.restart();
            if (sinceProgress_.elapsed() >= kProgressIntervalMs) {
                sinceProgress_.restart();
                tellProgress();
            }
            measureOutput();
            if (stalled(run)) {
                process_.kill();
                return false;
            }
        }
    }

    // It has packed everything.
    void tellAllDone()
    {
        if (env_.progress && inputBytes_ > shownDone_)
            env_.progress(inputBytes_, inputBytes_);
    }

private:
    void tellProgress()
    {
        if (!env_.progress || inputBytes_ == 0)
            return;
        const qint64 now
            = std::max(process_.groupBytesRead(), fileops::bytesBelow(watched_, kOutputDepth) - outputBefore_);
        const std::uint64_t done = std::min(inputBytes_, std::uint64_t(std::max<qint64>(now, 0)));
        if (done > shownDone_) {
            shownDone_ = done;
            env_.progress(done, inputBytes_);
        }
    }

    void measureOutput()
    {
        const qint64 interval = sinceMeasure_.elapsed();
        if (interval < kMeasureIntervalMs)
            return;
        sinceMeasure_.restart();
        const qint64 now = fileops::bytesBelow(watched_, kOutputDepth);
        const qint64 cpu = process_.groupCpuMs();
        const bool busy = cpu >= 0 && cpuBefore_ >= 0 && (cpu - cpuBefore_) * 4 >= interval;
        cpuBefore_ = cpu;
        if (now > largest_ || busy)
            sinceGrowth_.restart();
        largest_ = std::max(largest_, now);
    }

    // Whether it has stalled as it stands now; if so, run says how.
    bool stalled(ArchiverRun& run) const
    {
        if (sincePrint_.elapsed() > env_.stallMs && sinceGrowth_.elapsed() > env_.stallMs) {
            run.limitMs = env_.stallMs;
            run.code = ArchiverCode::Stalled;
            return true;
        }
        if (sinceGrowth_.elapsed() > printingLimitMs_) {
            run.limitMs = printingLimitMs_;
            run.code = ArchiverCode::KeptPrinting;
            return true;
        }
        return false;
    }

    Process& process_;
    const PackEnvironment& env_;
    const PathString& watched_;
    const std::uint64_t inputBytes_;
    const qint64 printingLimitMs_;
    qint64 largest_;
    const qint64 outputBefore_;
    // Measured from the first interval on: most archivers are done before.
    qint64 cpuBefore_ = -1;
    std::uint64_t shownDone_ = 0;
    QElapsedTimer sincePrint_, sinceGrowth_, sinceMeasure_, sinceProgress_;
};

// How an archiver that has ended by itself did, in run.
void judgeEnded(const Process& process, const std::function<bool()>& complete, ArchiverRun& run)
{
    // The archiver's last line is its own words, in its own language (the
    // stand-in speaks English): quoted as such, never part of a sentence of
    // ours.
    run.said = process.lastOutputLine();
    if (!process.exitedNormally()) {
        run.number = process.exitSignal();
        run.code = ArchiverCode::Crashed;
    } else if (process.exitCode() != 0) {
        run.number = process.exitCode();
        run.code = ArchiverCode::Failed;
    } else if (!complete()) {
        run.code = ArchiverCode::EndedWithout;
    } else {
        run.said.clear();
        run.code = ArchiverCode::Ran;
    }
}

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

    const PathString watched = outputFolder.empty() ? workingFolder : outputFolder;
    ArchiverWatch watch(process, env, watched, inputBytes);
    if (!watch.untilEnded(run))
        return run;
    judgeEnded(process, complete, run);
    if (run.ok())
        watch.tellAllDone();
    return run;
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
        if (fileops::isRealFolder(f.source))
            total += std::uint64_t(std::max<qint64>(fileops::bytesBelow(f.source, kFolderDepth), 0));
        else if (const auto size = std::filesystem::file_size(f.source, ec); !ec)
            total += size;
    }
    return total;
}
