// convert [MAPS]: a batch of small maps (default 100) through the real main
// window offscreen, with the stand-in archiver and 7-Zip, against running the
// archiver alone the same number of times on the same maps. Prints both wall
// times and their ratio.
#include "core/EntryListModel.h"
#include "platform/AppPaths.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const std::string winrar = standInFolder() + "/winrar95";
    if (!fs::exists(winrar)) {
        std::fprintf(stderr, "stand-in archiver not found at %s\n", winrar.c_str());
        return 1;
    }

    QTemporaryDir tmp;
    const fs::path root = fromDisplay(tmp.path());
    fs::create_directories(root / "empty bin");
    fs::create_directories(root / "out");
    std::vector<fs::path> maps;
    for (int i = 0; i < count; ++i) {
        maps.push_back(root / "maps" / ("map" + std::to_string(i) + ".bsp"));
        writeMap(maps.back(), quint32(i + 1));
    }

    // The archiver alone on one map: staged as a job would stage it (not
    // timed), then only the archiver's run is timed.
    auto alone = [&](int i) {
        const fs::path job = root / "alone" / std::to_string(i);
        fs::create_directories(job / "baseq2" / "maps");
        fs::copy_file(maps[std::size_t(i)], job / "baseq2" / "maps" / maps[std::size_t(i)].filename());
        QProcess p;
        p.setProgram(toDisplay(winrar));
        p.setArguments({"m", "-r", "-sfx", QStringLiteral("map%1").arg(i)});
        p.setWorkingDirectory(toDisplay(job));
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
    };

    QTemporaryDir programFolder;
    TForm1 form(nullptr, fromDisplay(programFolder.path()) + "/");
    form.packEnvironment().programSearchPath = {(root / "empty bin").native()};
    form.packEnvironment().stagingFolder = (root / "staging").native();
    form.packEnvironment().target = ArchiveTarget::Linux; // the same archives as the archiver alone makes
    form.show();
    form.cbmode->setCurrentIndex(form.cbmode->findText(QStringLiteral("Maps")));
    form.cbmodeClick();
    form.cbod->setEditText(toDisplay((root / "out").native()));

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
            form.selectedList().add(
                {toDisplay(maps[std::size_t(i)].filename().native()), maps[std::size_t(i)].native()});
        QElapsedTimer t;
        t.start();
        form.bgoClick();
        batchMs += double(t.nsecsElapsed()) / 1e6;
        left += form.selectedList().count();
    }
    int delivered = 0;
    for (const auto& e : fs::directory_iterator(root / "out"))
        delivered += e.path().extension() == ".exe";

    std::printf("%d maps: batch %.0f ms (%.1f ms a map), archiver alone %.0f ms (%.1f ms a map), ratio %.3f\n", count,
                batchMs, batchMs / count, aloneMs, aloneMs / count, batchMs / aloneMs);
    std::printf("delivered %d archives, %d entries left in the selected list\n", delivered, left);
    return delivered == count && left == 0 ? 0 : 1;
}
