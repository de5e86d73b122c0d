// convert [maps [N] | mods | player | parallel]: batches through the real main window
// offscreen, with the stand-in archiver and 7-Zip, against running the
// archiver alone, one run after another, on the same input. "maps": N small
// maps (default 100); "mods": three 10 MB Quake MODs. With no argument, both.
// Prints both wall times and their ratio; the window runs as many jobs at once
// as this process may use processors (or TRELVIK_JOBS).
//
// "player": a player's folder of 30 maps of 0.2 to 2 MB, Quake and Quake 2,
// through the `trelvik pack` command with its default (Windows) target,
// against the stand-in alone on the same maps staged as the jobs stage them;
// then the same command again into the same output folder, which must build
// nothing and leave nothing in the cache.
//
// "parallel": `trelvik pack` against its fair peer, the archiver alone run
// as many at once as there are processors (`xargs -P $(nproc)`) on the same
// maps, staged beforehand as the jobs stage them (not timed): for both
// targets, on the player's 30 maps and on 100 small maps. Both sides run in
// turn, five rounds; prints the medians and their ratio (target <= 1.0).
#include "components/MessageDialog.h"
#include "core/ArchiveSettings.h"
#include "core/EntryListModel.h"
#include "packaging/Batch.h"
#include "packaging/SfxSwitch.h"
#include "platform/AppPaths.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A map-sized file: half noise, half repeated text, so 7-Zip has real work.
void writeMap(const fs::path& file, quint32 seed)
{
    QRandomGenerator gen(seed);
    std::string bytes(24 * 1024, '\0');
    for (std::size_t i = 0; i < bytes.size() / 2; ++i)
        bytes[i] = char(gen.bounded(256));
    for (std::size_t i = bytes.size() / 2; i < bytes.size(); ++i)
        bytes[i] = "worldspawn "[i % 11];
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A MOD folder of about 10 MB: 20 files of 512 KB, half noise, half text.
void writeMod(const fs::path& folder, quint32 seed)
{
    fs::create_directories(folder / "maps");
    writeMap(folder / "progs.dat", seed);
    QRandomGenerator gen(seed);
    for (int f = 0; f < 20; ++f) {
        std::string bytes(512 * 1024, '\0');
        for (std::size_t i = 0; i < bytes.size() / 2; ++i)
            bytes[i] = char(gen.bounded(256));
        for (std::size_t i = bytes.size() / 2; i < bytes.size(); ++i)
            bytes[i] = "textures sounds "[i % 16];
        std::ofstream(folder / (f % 2 ? "maps" : ".") / ("pak" + std::to_string(f) + ".dat"), std::ios::binary)
            << bytes;
    }
}

// Linux archives unless TRELVIK_BENCH_TARGET=windows.
ArchiveTarget benchTarget()
{
    return qgetenv("TRELVIK_BENCH_TARGET") == "windows" ? ArchiveTarget::Windows : ArchiveTarget::Linux;
}

QString sfxWord() { return toDisplay(sfxSwitch(benchTarget())); }

double runAlone(const std::string& program, const QStringList& words, const fs::path& folder)
{
    QProcess p;
    p.setProgram(toDisplay(program));
    p.setArguments(words);
    p.setWorkingDirectory(toDisplay(folder.native()));
    p.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start();
    p.waitForFinished(-1);
    if (p.exitCode() != 0) {
        std::fprintf(stderr, "the archiver failed: %s\n", p.readAllStandardError().constData());
        std::exit(1);
    }
    return double(t.nsecsElapsed()) / 1e6;
}

struct Window {
    explicit Window(const fs::path& root, const QString& mode)
        : form(nullptr, fromDisplay(programFolder.path()) + "/")
    {
        form.setBatchJobs(qEnvironmentVariableIntValue("TRELVIK_JOBS"));
        form.packEnvironment().target = benchTarget(); // the same archives as the archiver alone makes
        // TRELVIK_BENCH_NO_CHECK=1 skips the check before delivery, to show
        // what it costs; never how Trelvik runs.
        if (qEnvironmentVariableIntValue("TRELVIK_BENCH_NO_CHECK") == 1)
            form.packEnvironment().verifyArchive = [](const ExpectedArchive&) { return CheckOutcome(); };
        form.packEnvironment().programSearchPath = {(root / "empty bin").native()};
        form.packEnvironment().stagingFolder = (root / "staging").native();
        form.show();
        form.cbmode->setCurrentIndex(form.cbmode->findText(mode));
        form.cbmodeClick();
        form.cbod->setEditText(toDisplay((root / "out").native()));
    }
    QTemporaryDir programFolder;
    TForm1 form;
};

int delivered(const fs::path& out)
{
    int n = 0;
    for (const auto& e : fs::directory_iterator(out))
        n += e.path().extension() == ".exe";
    return n;
}

int benchMaps(int count)
{
    QTemporaryDir tmp;
    const fs::path root = fromDisplay(tmp.path());
    fs::create_directories(root / "empty bin");
    fs::create_directories(root / "out");
    std::vector<fs::path> maps;
    for (int i = 0; i < count; ++i) {
        maps.push_back(root / "maps" / ("map" + std::to_string(i) + ".bsp"));
        writeMap(maps.back(), quint32(i + 1));
    }
    const std::string winrar = standInFolder() + "/winrar95";

    // The archiver alone on one map: staged as a job would stage it (not
    // timed), then only the archiver's run is timed.
    auto alone = [&](int i) {
        const fs::path job = root / "alone" / std::to_string(i);
        fs::create_directories(job / "baseq2" / "maps");
        fs::copy_file(maps[std::size_t(i)], job / "baseq2" / "maps" / maps[std::size_t(i)].filename());
        return runAlone(winrar, {"m", "-r", sfxWord(), QStringLiteral("map%1").arg(i)}, job);
    };

    Window w(root, QStringLiteral("Maps"));
    // Both sides run in alternating rounds, so that a change in the machine's
    // load falls on both alike.
    constexpr int kRounds = 4;
    double aloneMs = 0;
    double batchMs = 0;
    int left = 0;
    for (int r = 0; r < kRounds; ++r) {
        const int first = r * count / kRounds;
        const int last = (r + 1) * count / kRounds;
        for (int i = first; i < last; ++i)
            aloneMs += alone(i);
        for (int i = first; i < last; ++i)
            w.form.selectedList().add(
                {toDisplay(maps[std::size_t(i)].filename().native()), maps[std::size_t(i)].native()});
        QElapsedTimer t;
        t.start();
        w.form.bgoClick();
        // The batch runs on its worker; the window takes its reports in here.
        while (w.form.batchRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        batchMs += double(t.nsecsElapsed()) / 1e6;
        left += w.form.selectedList().count();
    }
    const int made = delivered(root / "out");
    std::printf("%s archives. ", benchTarget() == ArchiveTarget::Windows ? "Windows" : "Linux");
    std::printf("%d maps, %d jobs at once: batch %.0f ms (%.1f ms a map), archiver alone %.0f ms (%.1f ms a map), "
                "ratio %.3f (target <= 0.6)\n",
                count, batchJobCount(qEnvironmentVariableIntValue("TRELVIK_JOBS")), batchMs, batchMs / count, aloneMs,
                aloneMs / count, batchMs / aloneMs);
    std::printf("delivered %d archives, %d entries left in the selected list\n", made, left);
    return made == count && left == 0 ? 0 : 1;
}

int benchMods()
{
    constexpr int kMods = 3;
    QTemporaryDir tmp;
    const fs::path root = fromDisplay(tmp.path());
    fs::create_directories(root / "empty bin");
    fs::create_directories(root / "out");
    for (int i = 0; i < kMods; ++i) {
        writeMod(root / "quake" / ("mod" + std::to_string(i)), quint32(100 + i));
        fs::create_directories(root / "alone" / std::to_string(i));
        fs::copy(root / "quake" / ("mod" + std::to_string(i)), root / "alone" / std::to_string(i),
                 fs::copy_options::recursive);
    }
    const std::string rar = standInFolder() + "/rar";
    double aloneMs = 0;
    for (int i = 0; i < kMods; ++i)
        aloneMs += runAlone(rar, {"a", "-r", sfxWord(), QStringLiteral("mod%1").arg(i)},
                            root / "alone" / std::to_string(i));

    Window w(root, QStringLiteral("Q1 MODs"));
    for (int i = 0; i < kMods; ++i)
        w.form.selectedList().add({QStringLiteral("mod%1").arg(i), (root / "quake").native() + "/", {}, {},
                                   EntryKind::modFolder, ModeKind::Q1Mods});
    QElapsedTimer t;
    t.start();
    w.form.bgoClick();
    // The batch runs on its worker; the window takes its reports in here.
    while (w.form.batchRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double batchMs = double(t.nsecsElapsed()) / 1e6;
    const int made = delivered(root / "out");
    std::printf(
        "%d MODs of 10 MB, %d jobs at once: batch %.0f ms, archiver alone %.0f ms, ratio %.3f (target <= 1.0)\n", kMods,
        batchJobCount(qEnvironmentVariableIntValue("TRELVIK_JOBS")), batchMs, aloneMs, batchMs / aloneMs);
    std::printf("delivered %d archives, %d entries left in the selected list\n", made, w.form.selectedList().count());
    return made == kMods ? 0 : 1;
}

// A map of about size bytes: a BSP header of its game whose entities lump
// holds a short worldspawn, then half noise, half repeated text.
void writePlayerMap(const fs::path& file, bool quake2, std::size_t size, quint32 seed)
{
    const std::string entities = "{\n\"classname\" \"worldspawn\"\n\"message\" \"A player's map\"\n}\n";
    const std::size_t lumps = quake2 ? 19 : 15;
    const std::size_t header = (quake2 ? 8 : 4) + lumps * 8;
    std::string bytes(std::max(size, header + entities.size()), '\0');
    auto put32 = [&](std::size_t at, quint32 v) { qToLittleEndian(v, bytes.data() + at); };
    std::size_t at = 0;
    if (quake2) {
        bytes.replace(0, 4, "IBSP");
        put32(4, 38);
        at = 8;
    } else {
        put32(0, 29);
        at = 4;
    }
    // The entities lump first, the others share the rest.
    put32(at, quint32(header));
    put32(at + 4, quint32(entities.size()));
    const std::size_t body = header + entities.size();
    const std::size_t share = (bytes.size() - body) / (lumps - 1);
    for (std::size_t l = 1; l < lumps; ++l) {
        put32(at + l * 8, quint32(body + (l - 1) * share));
        put32(at + l * 8 + 4, quint32(share));
    }
    bytes.replace(header, entities.size(), entities);
    QRandomGenerator gen(seed);
    const std::size_t noiseEnd = body + (bytes.size() - body) / 2;
    for (std::size_t i = body; i < noiseEnd; ++i)
        bytes[i] = char(gen.bounded(256));
    for (std::size_t i = noiseEnd; i < bytes.size(); ++i)
        bytes[i] = "brushes faces texinfo "[i % 22];
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs trelvik with words, the cache in cacheHome; returns the wall time in ms.
double runTrelvik(const QStringList& words, const fs::path& cacheHome, int& exitCode)
{
    QProcess p;
    p.setProgram(QStringLiteral(TRELVIK_PROGRAM));
    p.setArguments(words);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), toDisplay(cacheHome.native()));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start();
    p.waitForFinished(-1);
    exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return double(t.nsecsElapsed()) / 1e6;
}

qint64 bytesIn(const fs::path& folder)
{
    qint64 n = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            n += qint64(it->file_size(ec));
    return n;
}

int benchPlayer()
{
    constexpr int kMaps = 30;
    QTemporaryDir tmp;
    const fs::path root = fromDisplay(tmp.path());
    const fs::path player = root / "player";
    const fs::path cache = root / "cache";
    fs::create_directories(root / "out");
    struct Map {
        fs::path path;
        bool quake2;
    };
    std::vector<Map> maps;
    qint64 total = 0;
    for (int i = 0; i < kMaps; ++i) {
        // Sizes spread over 0.2 to 2 MB, in an order that mixes them.
        const std::size_t size = 200 * 1024 + std::size_t((i * 7) % kMaps) * (1800 * 1024) / (kMaps - 1);
        const bool quake2 = i % 2 == 1;
        const fs::path file = quake2 ? player / "quake2" / "baseq2" / "maps" / ("q2map" + std::to_string(i) + ".bsp")
                                     : player / "quake" / "id1" / "maps" / ("q1map" + std::to_string(i) + ".bsp");
        writePlayerMap(file, quake2, size, quint32(1000 + i));
        maps.push_back({file, quake2});
        total += qint64(size);
    }
    const std::string winrar = standInFolder() + "/winrar95";
    const QString sfx = toDisplay(sfxSwitch(ArchiveTarget::Windows));

    auto alone = [&](int i) {
        const Map& m = maps[std::size_t(i)];
        const fs::path job = root / "alone" / std::to_string(i);
        const fs::path staged = job / (m.quake2 ? "baseq2" : "id1") / "maps" / m.path.filename();
        fs::create_directories(staged.parent_path());
        fs::copy_file(m.path, staged);
        fs::last_write_time(staged, fs::last_write_time(m.path));
        return runAlone(winrar, {"m", "-r", sfx, toDisplay(m.path.stem().native())}, job);
    };

    // Alternating rounds, so that a change in the machine's load falls on
    // both sides alike; each round's maps are named on the command line.
    constexpr int kRounds = 3;
    double aloneMs = 0;
    double packMs = 0;
    int failedRuns = 0;
    for (int r = 0; r < kRounds; ++r) {
        const int first = r * kMaps / kRounds;
        const int last = (r + 1) * kMaps / kRounds;
        for (int i = first; i < last; ++i)
            aloneMs += alone(i);
        QStringList words{"pack", "maps", "-q", "-o", toDisplay((root / "out").native())};
        for (int i = first; i < last; ++i)
            words << toDisplay(maps[std::size_t(i)].path.native());
        int rc = 0;
        packMs += runTrelvik(words, cache, rc);
        failedRuns += rc != 0;
    }
    const int made = delivered(root / "out");
    const qint64 cachedAfterFirst = bytesIn(cache);

    // The same player's folder again: every archive is there already.
    int rerunRc = 0;
    const double rerunMs = runTrelvik(
        {"pack", "maps", "-q", "-o", toDisplay((root / "out").native()), "--find", toDisplay(player.native())}, cache,
        rerunRc);
    const qint64 cachedAfterRerun = bytesIn(cache);

    std::printf("Windows archives, trelvik pack. %d maps of 0.2-2 MB (%.1f MB, Quake and Quake 2), %d jobs at once: "
                "trelvik pack %.0f ms, archiver alone %.0f ms, ratio %.3f (target <= 0.6)\n",
                kMaps, double(total) / (1024 * 1024), batchJobCount(0), packMs, aloneMs, packMs / aloneMs);
    std::printf("delivered %d archives, %d run(s) failed, %lld bytes left in the cache\n", made, failedRuns,
                static_cast<long long>(cachedAfterFirst));
    std::printf("again into the same folder: %.0f ms, exit %d (1: every item failed), %lld bytes added to the "
                "cache\n",
                rerunMs, rerunRc, static_cast<long long>(cachedAfterRerun - cachedAfterFirst));
    return made == kMaps && failedRuns == 0 && rerunRc == 1 && cachedAfterRerun == cachedAfterFirst ? 0 : 1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Runs words (a program and its arguments) to its end; its wall time in ms,
// or -1 when it did not exit with 0.
double timedRun(const QStringList& words)
{
    QProcess p;
    p.setProgram(words.first());
    p.setArguments(words.mid(1));
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start();
    p.waitForFinished(-1);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? ms : -1;
}

int benchParallel()
{
    struct Map {
        fs::path path;
        fs::path stagedAs; // below a job's folder, as the job stages it
    };
    QTemporaryDir tmp;
    const fs::path root = fromDisplay(tmp.path());
    // The player's maps, of 0.2 to 2 MB, Quake and Quake 2 in one list, and
    // 100 small maps of 24 KB that no game claims (they unpack in baseq2).
    std::vector<Map> player, small;
    for (int i = 0; i < 30; ++i) {
        const std::size_t size = 200 * 1024 + std::size_t((i * 7) % 30) * (1800 * 1024) / 29;
        const bool quake2 = i % 2 == 1;
        const std::string name = (quake2 ? "q2map" : "q1map") + std::to_string(i) + ".bsp";
        const fs::path file = root / "player" / (quake2 ? "quake2/baseq2/maps" : "quake/id1/maps") / name;
        writePlayerMap(file, quake2, size, quint32(1000 + i));
        player.push_back({file, fs::path(quake2 ? "baseq2" : "id1") / "maps" / name});
    }
    for (int i = 0; i < 100; ++i) {
        const std::string name = "map" + std::to_string(i) + ".bsp";
        writeMap(root / "small" / name, quint32(i + 1));
        small.push_back({root / "small" / name, fs::path("baseq2") / "maps" / name});
    }
    const QString jobs = QString::number(batchJobCount(0));
    int rc = 0;
    for (const ArchiveTarget target : {ArchiveTarget::Windows, ArchiveTarget::Linux}) {
        const bool windows = target == ArchiveTarget::Windows;
        const QString archiver = toDisplay(standInFolder() + (windows ? "/winrar95" : "/rar"));
        const QString sfx = toDisplay(sfxSwitch(target));
        for (const auto* set : {&player, &small}) {
            std::vector<double> peerMs, packMs;
            int failed = 0;
            constexpr int kRounds = 5;
            for (int r = 0; r < kRounds; ++r) {
                // The peer: every map staged in a folder of its own, then the
                // archiver run in each, $(nproc) at once.
                const fs::path peer = root / "peer";
                fs::remove_all(peer);
                QByteArray folders;
                for (const Map& m : *set) {
                    const fs::path job = peer / m.path.stem();
                    fs::create_directories((job / m.stagedAs).parent_path());
                    fs::copy_file(m.path, job / m.stagedAs);
                    folders += QFile::encodeName(toDisplay(job.native())) + '\0';
                }
                const fs::path list = root / "folders";
                std::ofstream(list, std::ios::binary) << folders.toStdString();
                const double peerRun = timedRun(
                    {"xargs", "-0", "-a", toDisplay(list.native()), "-P", jobs, "-n", "1", "sh", "-c",
                     "cd \"$2\" && exec \"$0\" m -r \"$1\" \"$(basename \"$2\")\"", archiver, sfx});
                // Trelvik, into an empty output folder.
                const fs::path out = root / "out";
                fs::remove_all(out);
                fs::create_directories(out);
                QStringList words{QStringLiteral(TRELVIK_PROGRAM), "pack", "maps", "-q", "--target",
                                  windows ? "windows" : "linux", "-o", toDisplay(out.native())};
                for (const Map& m : *set)
                    words << toDisplay(m.path.native());
                const double packRun = timedRun(words);
                if (peerRun < 0 || packRun < 0 || delivered(out) != int(set->size()))
                    ++failed;
                peerMs.push_back(peerRun);
                packMs.push_back(packRun);
            }
            const double peer = median(peerMs), pack = median(packMs);
            std::printf("%s archives, %zu %s, %s at once: trelvik pack %.0f ms, archiver alone %.0f ms, ratio %.3f "
                        "(medians of %d; target <= 1.0)%s\n",
                        windows ? "Windows" : "Linux", set->size(),
                        set == &player ? "player's maps of 0.2-2 MB" : "small maps of 24 KB", qPrintable(jobs), pack,
                        peer, pack / peer, kRounds, failed ? " FAILED RUNS" : "");
            std::fflush(stdout);
            rc |= failed ? 1 : 0;
        }
    }
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window's report of a batch with failures would wait for a click
    // that never comes: it is printed instead, and the count of archives
    // delivered tells the failure.
    MessageDialog::setInterceptor([](const QString&, const QString& text) {
        std::fprintf(stderr, "the window says: %s\n", qPrintable(text));
    });
    if (!fs::exists(standInFolder() + "/winrar95")) {
        std::fprintf(stderr, "stand-in archiver not found in %s\n", standInFolder().c_str());
        return 1;
    }
    const std::string part = argc > 1 ? argv[1] : "";
    int rc = 0;
    if (part.empty() || part == "maps")
        rc |= benchMaps(argc > 2 ? std::max(1, atoi(argv[2])) : 100);
    if (part.empty() || part == "mods")
        rc |= benchMods();
    if (part == "player")
        rc |= benchPlayer();
    if (part == "parallel")
        rc |= benchParallel();
    if (!part.empty() && part != "maps" && part != "mods" && part != "player" && part != "parallel") {
        std::fprintf(stderr, "usage: convert [maps [N] | mods | player | parallel]\n");
        return 2;
    }
    return rc;
}
