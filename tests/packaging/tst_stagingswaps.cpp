// A second program that swaps files and folders of a MOD or of a map's loose
// files for links to outside files, or for named pipes, at random moments
// while the item is packed (Trelvik's own archiver, both targets). However
// the swaps fall, no delivered archive holds a byte from outside (each is
// unpacked by 7-Zip and compared with the item as it was), every item ends
// packed with its original bytes or failed with its reason, and no job runs
// into its stall limit. The seed is printed, so a failing round can be run
// again (TRELVIK_SWAP_SEED).
#include "BspBuilder.h"
#include "FakeArchiverPaths.h"
#include "Sandbox.h"
#include "WineRun.h"
#include "packaging/ArchiveJobs.h"
#include "packaging/OutcomeWords.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

const QByteArray kSecret = "SECRET-OUTSIDE-BYTES";

QByteArray entities(const QByteArray& sky)
{
    return "{\n\"classname\" \"worldspawn\"\n\"sky\" \"" + sky + "\"\n}\n";
}

// One round's tree, below <box>/round-N:
//   quake/mod/progs.dat, pak0.pak, sub/f0.cfg..f59.cfg, sub/deep/c0.wad..c4.wad
//   quake/id1/maps/swap.bsp (sky "mysky"), swap.lit
//   quake/id1/gfx/env/myskyrt.tga .. myskydn.tga
//   secret/...  the same paths, every file holding kSecret: what a
//               followed link would put into the archive
struct Round {
    PathString root;
    FileTree mod; // relative to the MOD folder
    FileTree game; // relative to id1
    std::vector<std::string> modFiles, modFolders, gameFiles, gameFolders;
};

Round makeRound(const Sandbox& box, int n, quint32 seed)
{
    Round r;
    const std::string base = "round-" + std::to_string(n) + "/";
    r.root = box.makeDir(base.substr(0, base.size() - 1));
    auto put = [&](FileTree& tree, const std::string& top, const std::string& rel, const QByteArray& content) {
        box.writeFile(base + "quake/" + top + "/" + rel, content);
        box.writeFile(base + "secret/" + top + "/" + rel, kSecret + content.left(64) + kSecret);
        tree[rel] = content;
    };
    put(r.mod, "mod", "progs.dat", noise(96 << 10, seed));
    put(r.mod, "mod", "pak0.pak", noise(160 << 10, seed + 1));
    r.modFiles = {"progs.dat", "pak0.pak"};
    // Enough small files that walking and copying them takes a few
    // milliseconds, for swaps to fall into.
    for (int i = 0; i < 60; ++i) {
        const std::string rel = "sub/f" + std::to_string(i) + ".cfg";
        put(r.mod, "mod", rel, noise(1000 + i, seed + 100 + quint32(i)));
        r.modFiles.push_back(rel);
    }
    for (int i = 0; i < 5; ++i) {
        const std::string rel = "sub/deep/c" + std::to_string(i) + ".wad";
        put(r.mod, "mod", rel, noise(6000 + i, seed + 20 + quint32(i)));
        r.modFiles.push_back(rel);
    }
    r.modFolders = {"", "sub", "sub/deep"}; // "": the MOD folder itself

    put(r.game, "id1", "maps/swap.bsp",
        BspBuilder{MapGame::Quake1, {{0, entities("mysky")}, {1, noise(40000, seed + 40)}, {8, noise(2000, seed)}}}
            .build());
    put(r.game, "id1", "maps/swap.lit", noise(20000, seed + 41));
    r.gameFiles = {"maps/swap.bsp", "maps/swap.lit"};
    int i = 0;
    for (const char* side : {"rt", "bk", "lf", "ft", "up", "dn"}) {
        const std::string rel = std::string("gfx/env/mysky") + side + ".tga";
        put(r.game, "id1", rel, noise(12000, seed + 50 + quint32(i++)));
        r.gameFiles.push_back(rel);
    }
    r.gameFolders = {"maps", "gfx", "gfx/env"};
    return r;
}

// Puts a link to the outside twin, or a named pipe, in the place of victim
// in one step (folders by exchanging the two names), as a hostile program
// would.
void swapOut(const PathString& victim, const PathString& twin, bool folder, bool pipe)
{
    const PathString temporary = victim + ".swap";
    if (pipe && !folder)
        ::mkfifo(temporary.c_str(), 0600);
    else if (::symlink(twin.c_str(), temporary.c_str()) != 0)
        return; // the victim stays as it is this round
    if (folder)
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, victim.c_str(), RENAME_EXCHANGE);
    else
        ::rename(temporary.c_str(), victim.c_str());
}

quint32 seedOfRun()
{
    bool ok = false;
    const quint32 given = qEnvironmentVariable("TRELVIK_SWAP_SEED").toUInt(&ok);
    return ok ? given : QRandomGenerator::global()->generate();
}

} // namespace

class TestStagingSwaps : public QObject {
    Q_OBJECT
private slots:
    void swapsNeverLetOutsideBytesIn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<ArchiveTarget>("target");
        QTest::addColumn<int>("rounds");
        for (const char* kind : {"q1", "q2", "map"}) {
            QTest::addRow("%s, Linux", kind) << QString::fromLatin1(kind) << ArchiveTarget::Linux << 8;
            QTest::addRow("%s, Windows", kind) << QString::fromLatin1(kind) << ArchiveTarget::Windows << 5;
        }
    }
    void swapsNeverLetOutsideBytesIn()
    {
        QFETCH(QString, kind);
        QFETCH(ArchiveTarget, target);
        QFETCH(int, rounds);
        const quint32 seed = seedOfRun();
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        Sandbox box;
        PackEnvironment env;
        env.programSearchPath = {box.makeDir("no rar")};
        env.standInFolder = TRELVIK_STANDIN_DIR;
        env.stagingFolder = box.path("staging");
        env.target = target;
        env.stallMs = 5000;
        int delivered = 0, failed = 0;

        for (int n = 0; n < rounds; ++n) {
            const Round r = makeRound(box, n, seed + quint32(n) * 100);
            const bool isMap = kind == QLatin1String("map");
            const std::string top = isMap ? "id1" : "mod";
            const auto& files = isMap ? r.gameFiles : r.modFiles;
            const auto& folders = isMap ? r.gameFolders : r.modFolders;
            const PathString out = box.makeDir("round-" + std::to_string(n) + "/out");

            // One to three swaps: within the first milliseconds (while the
            // files are staged) or later (while the archiver reads).
            struct Swap {
                int atMicroseconds;
                std::string victim;
                bool folder, pipe;
            };
            std::vector<Swap> swaps;
            const int count = 1 + int(random.bounded(3));
            for (int i = 0; i < count; ++i) {
                const bool early = random.bounded(2) == 0;
                const int at = early ? int(random.bounded(8000)) : int(random.bounded(400000));
                const bool folder = random.bounded(4) == 0;
                const auto& from = folder ? folders : files;
                swaps.push_back({at, from[random.bounded(quint32(from.size()))], folder, random.bounded(3) == 0});
            }
            std::sort(swaps.begin(), swaps.end(), [](const Swap& a, const Swap& b) {
                return a.atMicroseconds < b.atMicroseconds;
            });
            const PathString item = r.root + "/quake/" + top;
            const PathString twin = r.root + "/secret/" + top;
            std::atomic<bool> started{false};
            std::thread swapper([&] {
                while (!started)
                    std::this_thread::yield();
                const auto from = std::chrono::steady_clock::now();
                for (const Swap& s : swaps) {
                    std::this_thread::sleep_until(from + std::chrono::microseconds(s.atMicroseconds));
                    const std::string under = s.victim.empty() ? "" : "/" + s.victim;
                    swapOut(item + under, twin + under, s.folder, s.pipe);
                }
            });

            QElapsedTimer timer;
            timer.start();
            started = true;
            JobOutcome outcome;
            if (isMap)
                // As the batch packs a map its search found below quake/.
                outcome = PackMap(item + "/maps/swap.bsp", out, env, r.root + "/quake");
            else if (kind == QLatin1String("q1"))
                outcome = PackQ1Mod("mod", r.root + "/quake/", out, env);
            else
                outcome = PackQ2Mod("mod", r.root + "/quake/", out, env);
            const qint64 took = timer.elapsed();
            swapper.join();

            QString told;
            for (const Swap& s : swaps)
                told += QStringLiteral(" %1%2@%3ms").arg(s.victim.empty() ? QStringLiteral("(the MOD)") : QString::fromStdString(s.victim), s.pipe && !s.folder ? "|" : "->").arg(s.atMicroseconds / 1000.0);
            const QString round = QStringLiteral("round %1 (%2): ").arg(n).arg(told);
            QVERIFY2(took < env.stallMs, qPrintable(round + QStringLiteral("took %1 ms").arg(took)));
            if (!outcome.delivered) {
                ++failed;
                QVERIFY2(!jobReason(outcome).isEmpty(), qPrintable(round + "failed without a reason"));
                QVERIFY2(fs::is_empty(out), qPrintable(round + "failed, yet left something in the output folder"));
                qInfo().noquote() << round << "failed:" << jobReason(outcome);
                continue;
            }
            ++delivered;
            const PathString unpacked = box.makeDir("round-" + std::to_string(n) + "/unpacked");
            QByteArray said;
            QVERIFY2(run(QStringLiteral("7zz"), {"x", "-y", "--", toDisplay(outcome.archive)}, unpacked,
                         QProcessEnvironment::systemEnvironment(), &said)
                         == 0,
                     said.constData());
            // What the archive holds, by where the item's files lie.
            const std::string inArchive = kind == QLatin1String("q1") ? "" : isMap ? "id1/" : "mod/";
            const FileTree& original = isMap ? r.game : r.mod;
            const FileTree held = treeOf(unpacked);
            for (const auto& [path, content] : held) {
                QVERIFY2(!content.contains(kSecret), qPrintable(round + "outside bytes in " + QString::fromStdString(path)));
                QVERIFY2(path.rfind(inArchive, 0) == 0, qPrintable(round + "unexpected " + QString::fromStdString(path)));
                const auto it = original.find(path.substr(inArchive.size()));
                QVERIFY2(it != original.end(), qPrintable(round + "unexpected " + QString::fromStdString(path)));
                QVERIFY2(it->second == content, qPrintable(round + "other bytes in " + QString::fromStdString(path)));
            }
            // A MOD is packed whole or not at all; a map at least with
            // itself (an asset already swapped when it was looked for is
            // left out, and the job says so).
            if (isMap)
                QVERIFY2(held.count("id1/maps/swap.bsp"), qPrintable(round + "the map is missing"));
            else
                QVERIFY2(held.size() == original.size(), qPrintable(round + "files are missing"));
            qInfo().noquote() << round << "packed with the original bytes";
        }
        qInfo("%d packed, %d failed with their reasons", delivered, failed);
    }
};

QTEST_GUILESS_MAIN(TestStagingSwaps)
#include "tst_stagingswaps.moc"
