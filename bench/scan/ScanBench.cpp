// scan [--no-read-ahead] [--cold] DIR MASK [RUNS]: full searches of DIR for
// the comma-text masks MASK, collecting every reported path the way the main
// window does. Prints the wall time of each run and their median, the files
// reported, the size of the collected results and the process's peak memory
// (VmHWM). With --cold the page cache is dropped before every run (needs
// root), which is how read-ahead settings are compared in one process.
//
// The scanner reads ahead as it does by default (when the disk is slow);
// TRELVIK_READ_AHEAD=always or =off in the environment changes that.
//
// scan --compare [--cold] [--load N] DIR [ROUNDS]: the scanner against
// `fdfind --no-ignore -t f -i -g '*.bsp' DIR`, `find` (told to skip hidden
// names, as the scanner and fd do by default) and
// itself without read-ahead, all four in every round, their order turning from round to round so that
// load changes fall on each of them alike. With --cold the page cache is
// dropped before every run (needs root). With --load N, N busy loops (child
// processes) run through all the rounds, so that every side meets the same
// busy machine. Prints each median and the ratios.
#include "scanner/TreeScan.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

long peakMemoryKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

using Clock = std::chrono::steady_clock;

// One search with the scanner; returns the files reported.
std::size_t scanOnce(const char* dir, const char* masks, bool readAhead, std::vector<PathString>& found,
                     std::size_t& folders)
{
    found = {};
    folders = 0;
    TTreeScanner scanner;
    if (!readAhead)
        scanner.setReadAhead(TTreeScanner::ReadAheadMode::Off);
    scanner.setInitialDirectory(std::filesystem::path(dir).native());
    scanner.setFileMaskCommaText(QString::fromLocal8Bit(masks));
    scanner.setOnFileFound([&](TTreeScanner* s) { found.push_back(s->FileFound()); });
    scanner.setOnDirectoryDone([&](TTreeScanner*) { ++folders; });
    scanner.StartSearch();
    return found.size();
}

// Runs argv with its output into a pipe; returns the lines it printed, or -1.
long runCountingLines(const std::vector<std::string>& args)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return -1;
    }
    long lines = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        lines += std::count(buffer, buffer + got, '\n');
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? lines : -1;
}

bool dropPageCache()
{
    ::sync();
    std::ofstream drop("/proc/sys/vm/drop_caches");
    drop << "3\n";
    drop.flush();
    return bool(drop);
}

// N processes that only spin, ended (by their ids) when this goes.
class BusyLoops {
public:
    explicit BusyLoops(int n)
    {
        for (int i = 0; i < n; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            if (pid > 0)
                pids_.push_back(pid);
        }
    }
    ~BusyLoops()
    {
        for (pid_t pid : pids_)
            ::kill(pid, SIGKILL);
        for (pid_t pid : pids_)
            ::waitpid(pid, nullptr, 0);
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;
    int count() const { return int(pids_.size()); }

private:
    std::vector<pid_t> pids_;
};

int compare(const char* dir, int rounds, bool cold, int load)
{
    if (cold && (::geteuid() != 0 || !dropPageCache())) {
        std::fprintf(stderr,
                     "scan --cold: dropping the page cache (/proc/sys/vm/drop_caches) needs root; "
                     "run it as root, or leave out --cold\n");
        return 2;
    }
    // The pattern, then DIR as fd's only search path.
    const std::vector<std::string> fd = {"fdfind", "--no-ignore", "-t", "f", "-i", "-g", "*.bsp", dir};
    // find is told what the scanner and fd leave out by default: hidden
    // files and folders (and, as the scanner does, it counts links to files;
    // only the names that match are looked up for that).
    const std::vector<std::string> find
        = {"find", dir, "-mindepth", "1", "-name", ".*", "-prune", "-o", "-iname", "*.bsp", "-xtype", "f", "-print"};
    // The scanner without read-ahead runs too, so that one run shows what
    // the read-ahead gains under the same load.
    constexpr int kSides = 4;
    const char* const names[kSides] = {"scanner", "fd", "find", "scanner-without-read-ahead"};
    std::vector<double> seconds[kSides];
    long counts[kSides] = {0, 0, 0, 0};
    std::vector<PathString> found;
    std::size_t folders = 0;
    std::fflush(stdout); // the busy loops must not print what is buffered
    const BusyLoops busy(load);
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < kSides; ++k) {
            const int which = (round + k) % kSides;
            if (cold)
                dropPageCache();
            const auto start = Clock::now();
            long count = 0;
            if (which == 0 || which == 3)
                count = long(scanOnce(dir, "*.bsp", which == 0, found, folders));
            else
                count = runCountingLines(which == 1 ? fd : find);
            const std::chrono::duration<double> took = Clock::now() - start;
            if (count < 0) {
                std::fprintf(stderr, "scan: %s could not be run\n", names[which]);
                return 1;
            }
            counts[which] = count;
            seconds[which].push_back(took.count());
            std::printf("round %d %-26s %.3f s (%ld files)\n", round + 1, names[which], took.count(), count);
        }
    }
    const double m[kSides] = {median(seconds[0]), median(seconds[1]), median(seconds[2]), median(seconds[3])};
    std::printf("\n%s cache, %d busy loop(s), %d rounds, medians: scanner %.3f s, fd %.3f s, find %.3f s, "
                "scanner without read-ahead %.3f s\n",
                cold ? "cold" : "warm", busy.count(), rounds, m[0], m[1], m[2], m[3]);
    if (counts[0] != counts[1] || counts[0] != counts[2] || counts[0] != counts[3])
        std::printf("WARNING: they found different numbers of files (scanner %ld, fd %ld, find %ld, scanner "
                    "without read-ahead %ld): links to files count for the scanner and find, not for fd; a name "
                    "holding a line break counts twice for fd and find\n",
                    counts[0], counts[1], counts[2], counts[3]);
    if (cold) {
        std::printf("scanner / fd   = %.2f  (target at most 0.90)\n", m[0] / m[1]);
        std::printf("scanner / find = %.2f\n", m[0] / m[2]);
    } else {
        std::printf("scanner / fd   = %.2f  (target at most 0.80)\n", m[0] / m[1]);
        std::printf("scanner / find = %.2f  (target at most 0.50)\n", m[0] / m[2]);
    }
    std::printf("scanner / scanner without read-ahead = %.2f  (%s)\n", m[0] / m[3],
                cold ? "what the read-ahead gains" : "target at most 1.00: no worse warm");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    auto takeFlag = [&](const char* flag) {
        const auto it = std::find(args.begin(), args.end(), flag);
        if (it == args.end())
            return false;
        args.erase(it);
        return true;
    };
    const bool compareMode = takeFlag("--compare");
    const bool cold = takeFlag("--cold");
    const bool readAhead = !takeFlag("--no-read-ahead");
    int load = 0;
    bool loadGiven = false;
    if (const auto it = std::find(args.begin(), args.end(), "--load"); it != args.end()) {
        loadGiven = true;
        const bool hasValue = std::next(it) != args.end();
        load = hasValue ? std::atoi(std::next(it)->c_str()) : -1;
        args.erase(it, it + (hasValue ? 2 : 1));
    }
    if (compareMode || loadGiven) {
        if (args.empty() || args.size() > 2 || load < 0) {
            std::fprintf(stderr, "usage: scan --compare [--cold] [--load N] DIR [ROUNDS]\n");
            return 2;
        }
        const int rounds = args.size() > 1 ? std::max(1, std::atoi(args[1].c_str())) : 5;
        return compare(args[0].c_str(), rounds, cold, load);
    }
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr,
                     "usage: scan [--no-read-ahead] [--cold] DIR MASK [RUNS]\n"
                     "       scan --compare [--cold] [--load N] DIR [ROUNDS]\n");
        return 2;
    }
    const int runs = args.size() > 2 ? std::max(1, std::atoi(args[2].c_str())) : 1;
    if (cold && (::geteuid() != 0 || !dropPageCache())) {
        std::fprintf(stderr, "scan --cold: dropping the page cache (/proc/sys/vm/drop_caches) needs root\n");
        return 2;
    }

    std::vector<double> seconds;
    std::vector<PathString> found;
    std::size_t folders = 0;
    for (int run = 0; run < runs; ++run) {
        if (cold)
            dropPageCache();
        const auto start = Clock::now();
        scanOnce(args[0].c_str(), args[1].c_str(), readAhead, found, folders);
        const std::chrono::duration<double> took = Clock::now() - start;
        seconds.push_back(took.count());
        std::printf("run %d: %.3f s\n", run + 1, took.count());
    }

    std::size_t resultBytes = found.capacity() * sizeof(PathString);
    for (const PathString& p : found)
        if (p.capacity() > PathString().capacity()) // beyond the small-string buffer
            resultBytes += p.capacity() + 1;

    std::printf("median wall time: %.3f s over %d %s run(s), read-ahead %s\n", median(seconds), runs,
                cold ? "cold" : "warm", readAhead ? "by default" : "off");
    std::printf("folders: %zu\nfiles reported: %zu\n", folders, found.size());
    std::printf("collected results: %zu KiB\n", resultBytes / 1024);
    std::printf("peak memory (VmHWM): %ld KiB\n", peakMemoryKiB());
    return 0;
}
