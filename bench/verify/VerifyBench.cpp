// verify [RUNS]: what the check before delivery costs on a small map's
// archive (24 KB, made by the stand-in as a map job makes it), per target,
// against starting `7zz t` on the same archive. Prints median wall times and
// the mean processor time the check takes in this process (for Windows
// archives 7-Zip's own time comes on top).
#include "packaging/ArchiveVerifier.h"
#include "packaging/OutcomeWords.h"
#include "platform/AppPaths.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <time.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A map-sized file: half noise, half repeated text, so 7-Zip has real work.
void writeMap(const fs::path& file)
{
    QRandomGenerator gen(1);
    std::string bytes(24 * 1024, '\0');
    for (std::size_t i = 0; i < bytes.size() / 2; ++i)
        bytes[i] = char(gen.bounded(256));
    for (std::size_t i = bytes.size() / 2; i < bytes.size(); ++i)
        bytes[i] = "worldspawn "[i % 11];
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

bool run(const QString& program, const QStringList& words, const fs::path& folder)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(words);
    p.setWorkingDirectory(toDisplay(folder.native()));
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start();
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

struct Cost {
    double wallMs = 0; // median
    double cpuMs = 0;  // mean processor time of this process
};

double cpuNowMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

template <class F> Cost cost(int runs, F&& f)
{
    std::vector<double> ms;
    const double cpuBefore = cpuNowMs();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double cpu = (cpuNowMs() - cpuBefore) / runs;
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], cpu};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--help"))) {
        std::printf("usage: verify [RUNS]  (default 200)\n");
        return 0;
    }
    const int runs = std::max(1, args.value(1, QStringLiteral("200")).toInt());
    QTemporaryDir tmp;
    const fs::path root = fromDisplay(tmp.path());
    const fs::path map = root / "id1" / "maps" / "e1m1.bsp";
    writeMap(map);
    const QString sevenZip = toDisplay(findProgram("7zz", systemSearchPath(), {}));
    for (const auto target : {ArchiveTarget::Linux, ArchiveTarget::Windows}) {
        const bool windows = target == ArchiveTarget::Windows;
        const QString name = windows ? QStringLiteral("win") : QStringLiteral("linux");
        if (!run(toDisplay(standInFolder() + "/winrar95"),
                 {"a", "-r", windows ? "-sfxwindows.sfx" : "-sfx", name, "id1"}, root)) {
            std::fprintf(stderr, "the stand-in failed\n");
            return 1;
        }
        const ExpectedArchive expected{
            (root / (name + ".exe").toStdString()).native(), target, {{"id1/maps/e1m1.bsp", map.native()}}};
        if (const QString problem = checkReason(verifyArchive(expected)); !problem.isEmpty()) {
            std::fprintf(stderr, "the check failed: %s\n", qPrintable(problem));
            return 1;
        }
        const Cost check = cost(runs, [&] { verifyArchive(expected); });
        const Cost test = cost(std::max(1, runs / 4), [&] { run(sevenZip, {"t", "-bd", "--", name + ".exe"}, root); });
        std::printf("%-5s archive %7lld bytes: check %.3f ms (processor %.3f ms in Trelvik), `7zz t` alone %.3f ms\n",
                    qPrintable(name), (long long)fs::file_size(expected.archive), check.wallMs, check.cpuMs,
                    test.wallMs);
    }
    return 0;
}
