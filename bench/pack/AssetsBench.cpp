// Benchmark of gathering a map's assets: a 5 MB Quake 2 map naming 300
// textures (200 loose, 20 of them in another letter case; 100 only in the game's
// .pak), a sky, sounds and models, in a game folder of 2,000 files. Times
// reading the map and finding its files (what a tooltip, a dry run and the
// job do) against the whole Windows job for that map (target: at most 5 %).
#include "packaging/ArchiveJobs.h"
#include "packaging/MapContents.h"
#include "packaging/OutcomeWords.h"
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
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
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void writeFile(const fs::path& p, const std::string& content)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

// Half random bytes, half repeating: content that packs as game data does.
std::string dataLike(std::size_t n, quint32 seed)
{
    std::string s(n, '\0');
    QRandomGenerator gen(seed);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = i % 64 < 32 ? char(gen.generate() & 0xFF) : char('a' + i % 7);
    return s;
}

std::string le32(quint32 v)
{
    std::string b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A Quake 2 map of about size bytes: entities, texture-info records naming
// textures (three records each), and bulk in the other lumps.
std::string q2Map(const std::string& entities, const std::vector<std::string>& textures, std::size_t size)
{
    std::string texInfo;
    for (int copy = 0; copy < 3; ++copy)
        for (const std::string& t : textures) {
            std::string record(76, '\0');
            record.replace(40, std::min<std::size_t>(t.size(), 32), t.substr(0, 32));
            texInfo += record;
        }
    std::vector<std::string> lumps(19);
    lumps[0] = entities;
    lumps[5] = texInfo;
    const std::size_t bulk = size > entities.size() + texInfo.size() ? size - entities.size() - texInfo.size() : 0;
    for (int i : {1, 2, 4, 6, 7, 8, 11, 12})
        lumps[std::size_t(i)] = dataLike(bulk / 8, quint32(i));
    std::string head = "IBSP" + le32(38), body;
    for (const std::string& l : lumps) {
        head += le32(quint32(8 + 19 * 8 + body.size())) + le32(quint32(l.size()));
        body += l;
    }
    return head + body;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/trelvik-bench-assets-XXXXXX"));
    if (!tmp.isValid())
        return 1;
    const fs::path root(fromDisplay(tmp.path()));
    const fs::path game = root / "quake2" / "baseq2";

    // The game folder: 2,000 files in all.
    int files = 0;
    std::vector<std::string> textures;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "set" + std::to_string(i % 12) + "/tex" + std::to_string(i);
        textures.push_back(name);
        if (i % 3 == 2)
            continue; // only in the .pak
        // Every tenth loose one is spelt in another letter case on disk.
        std::string onDisk = name;
        if (i % 10 == 0)
            std::transform(onDisk.begin() + onDisk.find('/'), onDisk.end(), onDisk.begin() + onDisk.find('/'),
                           ::toupper);
        writeFile(game / "textures" / (onDisk + ".wal"), dataLike(20000 + 97 * std::size_t(i), quint32(i)));
        ++files;
    }
    std::string entities = "{\n\"classname\" \"worldspawn\"\n\"sky\" \"unit1_\"\n}\n";
    for (const char* side : {"rt", "bk", "lf", "ft", "up", "dn"}) {
        writeFile(game / "env" / (std::string("unit1_") + side + ".tga"), dataLike(30000, 7));
        ++files;
    }
    for (int i = 0; i < 20; ++i) {
        entities += "{\n\"classname\" \"target_speaker\"\n\"noise\" \"world/amb" + std::to_string(i) + "\"\n}\n";
        entities += "{\n\"classname\" \"misc_x\"\n\"model\" \"models/m" + std::to_string(i) + "/tris.md2\"\n}\n";
        writeFile(game / "sound" / "world" / ("amb" + std::to_string(i) + ".wav"), dataLike(8000, quint32(i)));
        writeFile(game / "models" / ("m" + std::to_string(i)) / "tris.md2", dataLike(9000, quint32(i)));
        files += 2;
    }
    for (int i = 0; files < 1999; ++i, ++files)
        writeFile(game / "textures" / ("other" + std::to_string(i % 40)) / ("unused" + std::to_string(i) + ".wal"),
                  "x");
    const fs::path map = game / "maps" / "big.bsp";
    writeFile(map, q2Map(entities, textures, 5 * 1000 * 1000));
    fs::create_directories(root / "out");

    PackEnvironment env;
    env.programSearchPath = {(root / "empty bin").native()};
    fs::create_directories(root / "empty bin");
    env.standInFolder = standInFolder();
    env.stagingFolder = (root / "staging").native();
    env.target = ArchiveTarget::Windows;

    std::vector<double> gatherMs, jobMs;
    std::size_t held = 0;
    for (int r = 0; r < rounds; ++r) {
        auto t = Clock::now();
        const MapContents c = mapContents(map.native(), true);
        gatherMs.push_back(msSince(t));
        held = c.files.size();
        fs::remove_all(root / "out");
        fs::create_directories(root / "out");
        t = Clock::now();
        const JobOutcome o = PackMap(map.native(), (root / "out").native(), env);
        jobMs.push_back(msSince(t));
        if (!o.delivered)
            return std::fprintf(stderr, "job failed: %s\n", qPrintable(jobReason(o))), 1;
    }
    const double g = median(gatherMs), j = median(jobMs);
    std::printf("a 5 MB Quake 2 map naming 300 textures, %d files in its game folder, median of %d rounds\n", files + 1,
                rounds);
    std::printf("    archive holds             %8zu files\n", held);
    std::printf("    gathering its assets      %8.2f ms\n", g);
    std::printf("    its Windows job           %8.0f ms\n", j);
    std::printf("    gathering over the job    %8.2f %% (target <= 5 %%)\n", 100.0 * g / j);
    return 0;
}
