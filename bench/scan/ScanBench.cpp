// scan DIR MASK [RUNS]: full searches of DIR for the comma-text masks MASK,
// collecting every reported path the way the main window does. Prints the wall
// time of each run and their median, the files reported, the size of the
// collected results and the process's peak memory (VmHWM).
#include "scanner/TreeScan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: scan DIR MASK [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;

    std::vector<double> seconds;
    std::vector<PathString> found;
    std::size_t folders = 0;
    for (int run = 0; run < runs; ++run) {
        found = {};
        folders = 0;
        TTreeScanner scanner;
        scanner.setInitialDirectory(std::filesystem::path(argv[1]).native());
        scanner.setFileMaskCommaText(QString::fromLocal8Bit(argv[2]));
        scanner.setOnFileFound([&](TTreeScanner* s) { found.push_back(s->FileFound()); });
        scanner.setOnDirectoryDone([&](TTreeScanner*) { ++folders; });
        const auto start = std::chrono::steady_clock::now();
        scanner.StartSearch();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        seconds.push_back(took.count());
        std::printf("run %d: %.3f s\n", run + 1, took.count());
    }

    std::size_t resultBytes = found.capacity() * sizeof(PathString);
    for (const PathString& p : found)
        if (p.capacity() > PathString().capacity()) // beyond the small-string buffer
            resultBytes += p.capacity() + 1;

    std::sort(seconds.begin(), seconds.end());
    std::printf("median wall time: %.3f s over %d run(s)\n", seconds[seconds.size() / 2], runs);
    std::printf("folders: %zu\nfiles reported: %zu\n", folders, found.size());
    std::printf("collected results: %zu KiB\n", resultBytes / 1024);
    std::printf("peak memory (VmHWM): %ld KiB\n", peakMemoryKiB());
    return 0;
}
