// stage [MB]: a MOD of MB megabytes (default 400: four big files and 2,000
// small ones) staged the way the jobs stage it now (StagedTree.h, through
// handles opened below the MOD folder), against copying the same files by
// path with fileops::copyFileNew (how the map job staged before; MOD jobs
// did not stage at all, so their cost before is the archiver's alone). Each
// side runs three times, caches warm; the medians are printed with how the
// copies were made (reflinks or copies) and the file system's free space
// before and after one staging (what the copies cost on disk).
#include "packaging/StagedTree.h"
#include "platform/FileOps.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void writeNoise(const fs::path& file, std::uint64_t bytes, quint32 seed)
{
    fs::create_directories(file.parent_path());
    QRandomGenerator random(seed);
    std::vector<quint32> block(1 << 18);
    std::ofstream out(file, std::ios::binary);
    for (std::uint64_t done = 0; done < bytes;) {
        random.fillRange(block.data(), block.size());
        const std::uint64_t n = std::min<std::uint64_t>(bytes - done, block.size() * 4);
        out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(n));
        done += n;
    }
}

std::uint64_t freeBytes(const fs::path& at) { return fs::space(at).available; }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(8, std::atoi(argv[1])) : 400;
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    const fs::path mod = root / "quake" / "big";
    constexpr int kSmall = 2000;
    const std::uint64_t small = 4096;
    const std::uint64_t big = (std::uint64_t(megabytes) << 20) / 4 - small * kSmall / 4;
    for (int i = 0; i < 4; ++i)
        writeNoise(mod / ("pak" + std::to_string(i) + ".pak"), big, quint32(i));
    std::vector<PathString> relative;
    for (int i = 0; i < kSmall; ++i) {
        const std::string rel = "sound/s" + std::to_string(i / 100) + "/f" + std::to_string(i) + ".wav";
        writeNoise(mod / rel, small, quint32(100 + i));
        relative.push_back(rel);
    }
    for (int i = 0; i < 4; ++i)
        relative.push_back("pak" + std::to_string(i) + ".pak");

    std::vector<double> handles, paths;
    int reflinked = 0;
    std::uint64_t onDisk = 0;
    for (int round = 0; round < 3; ++round) {
        const fs::path into = root / ("staged" + std::to_string(round));
        fs::create_directories(into);
        const std::uint64_t freeBefore = freeBytes(root);
        auto start = Clock::now();
        StagedTree tree;
        const QString refused = stageModTree(mod.native(), {}, {into.native(), {}, {}, {}}, tree);
        handles.push_back(msSince(start));
        if (!refused.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(refused));
            return 1;
        }
        ::sync();
        onDisk = std::max<std::uint64_t>(onDisk, freeBefore - std::min(freeBefore, freeBytes(root)));
        reflinked = tree.reflinked;
        fs::remove_all(into);

        const fs::path byPath = root / ("copied" + std::to_string(round));
        start = Clock::now();
        for (const PathString& rel : relative) {
            fs::create_directories((byPath / rel).parent_path());
            if (const QString failed = fileops::copyFileNew((mod / rel).native(), (byPath / rel).native());
                !failed.isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(failed));
                return 1;
            }
        }
        paths.push_back(msSince(start));
        fs::remove_all(byPath);
    }
    std::printf("MOD of %d MB (%d files): staged through handles %.0f ms (%d of %zu as reflinks, about %.0f MB more "
                "on disk), copied by path %.0f ms; ratio %.2f\n",
                megabytes, kSmall + 4, median(handles), reflinked, relative.size(), double(onDisk) / (1 << 20),
                median(paths), median(handles) / median(paths));
    return 0;
}
