// The three archive jobs driven against the fake archiver: command words,
// working folders, what gets delivered where, and every way it can go wrong.
#include "ArchiverBin.h"
#include "BspBuilder.h"
#include "FakeArchiverPaths.h"
#include "JobTimeBound.h"
#include "Sandbox.h"
#include "TestMount.h"
#include "packaging/ArchiveJobs.h"
#include "packaging/JobFolder.h"
#include "packaging/OutcomeWords.h"
#include "platform/AppPaths.h"
#include "platform/FileOps.h"
#include "platform/ThreadLocale.h"

#include <QElapsedTimer>
#include <QtTest>
#include <archive.h>
#include <archive_entry.h>
#include <atomic>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Tests the three packing jobs (map, Q1 MOD, Q2 MOD) end to end inside a throwaway sandbox, with a
// fake archiver that records each run it gets. Each slot builds its own tree and a
// PackEnvironment, runs a job through runJob or the Pack functions directly, then checks the
// JobOutcome, the recorded calls (program, words, working folder, files seen) and that the output
// and staging folders hold only what they should. The helpers below turn recorded paths into
// stable forms: sameWords matches "<job>" words against real job folder paths, and stagingFiles
// and jobFolderCount list what a job left behind. For the package target, zipEntries reads a zip
// through libarchive while zipDirectory reads the central directory bytes itself, so what a reader
// shows and what the file records are checked separately.
QByteArray bytes(const PathString& p) { return QByteArray(p.data(), qsizetype(p.size())); }

// Runs the job named kind ("map", "q1", "q2") on input, which is the map's
// path or the MOD folder's path relative to the sandbox.
JobOutcome runJob(const Sandbox& box, const QString& kind, const QByteArray& input, const PathString& out,
                  const PackEnvironment& env)
{
    // The sandbox-relative input becomes absolute here; the map job takes that whole path as it
    // is.
    const PathString full = box.path(input.toStdString());
    if (kind == QLatin1String("map"))
        return PackMap(full, out, env);
    // MOD jobs take the folder name and its parent separately. For "Quake/ctf", full is
    // "<box>/Quake/ctf", so name is "ctf" and parent is "<box>/Quake/", keeping the trailing slash
    // because the cut is at at + 1.
    const auto at = full.rfind('/');
    const PathString name = full.substr(at + 1);
    const PathString parent = full.substr(0, at + 1);
    // Any kind other than "map" or "q1" runs the Q2 job.
    return kind == QLatin1String("q1") ? PackQ1Mod(name, parent, out, env) : PackQ2Mod(name, parent, out, env);
}

// The fixture of the four examples:
//   <box>/Quake2/baseq2/maps/q2dm1.bsp
//   <box>/maps/e1m1.new.bsp
//   <box>/Quake/ctf/progs.dat
//   <box>/Quake2/ctf/gamex86.dll
//   <box>/out/
void makeExampleTree(const Sandbox& box)
{
    // Each file gets short, distinct contents so later checks can tell by bytes whether a file was
    // changed or replaced, e.g. "e1m1 map" in archiverFails and refusedBeforeStart.
    box.writeFile("Quake2/baseq2/maps/q2dm1.bsp", "q2dm1 map");
    box.writeFile("maps/e1m1.new.bsp", "e1m1 map");
    box.writeFile("Quake/ctf/progs.dat", "q1 progs");
    box.writeFile("Quake2/ctf/gamex86.dll", "q2 dll");
    // The output folder exists and is empty, so fs::is_empty on it after a failed job shows that
    // nothing was delivered.
    box.makeDir("out");
}

// Rows shared by nameTakenMeanwhileIsKept and stopDuringCheckDeliversNothing: archive is the file
// name expected in the output folder, the map's base name or the MOD folder's name plus ".exe".
void addJobRows()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("archive");
    QTest::newRow("map") << "map" << QByteArray("Quake2/baseq2/maps/q2dm1.bsp") << QByteArray("q2dm1.exe");
    QTest::newRow("Q1 MOD") << "q1" << QByteArray("Quake/ctf") << QByteArray("ctf.exe");
    QTest::newRow("Q2 MOD") << "q2" << QByteArray("Quake2/ctf") << QByteArray("ctf.exe");
}

// A reason names no job folder: the user knows nothing of them.
bool namesNoJobFolder(const Sandbox& box, const QString& reason)
{
    // Compares against the display form of "<box>/staging/job-", so any job folder path appearing
    // in the reason makes this false.
    return !reason.contains(toDisplay(box.path("staging/job-")));
}

// words with "<job>" in expected standing for the job folder the archiver ran
// for (<box>/staging/job-...).
bool sameWords(const Sandbox& box, const QList<QByteArray>& actual, const QList<QByteArray>& expected)
{
    // Word lists of different lengths never match, so extra or missing words fail before any
    // element is compared.
    if (actual.size() != expected.size())
        return false;
    // Prefix that every job folder path starts with; the part after it is the folder's unknown
    // unique name.
    const QByteArray jobs = bytes(box.path("staging/job-"));
    for (qsizetype i = 0; i < actual.size(); ++i) {
        // Words without the placeholder must be equal byte for byte.
        if (!expected[i].startsWith("<job>")) {
            if (actual[i] != expected[i])
                return false;
            continue;
        }
        // mid(5) drops "<job>", leaving e.g. "/ctf" as the tail the actual word must end with.
        const QByteArray tail = expected[i].mid(5);
        // The word must sit directly inside one job folder. With prefix "<box>/staging/job-", the
        // actual word "<box>/staging/job-k3/ctf" leaves "k3/ctf", which has exactly one '/', so it
        // matches; "k3/x/ctf" has two and fails.
        if (!actual[i].startsWith(jobs) || !actual[i].endsWith(tail) || actual[i].mid(jobs.size()).count('/') != 1)
            return false;
    }
    return true;
}

// The files now below <box>/staging, relative to it, job folder names cut to "job".
QList<QByteArray> stagingFiles(const Sandbox& box)
{
    QList<QByteArray> files;
    const fs::path root = box.path("staging");
    std::error_code ec;
    // Uses the error_code overloads: when staging does not exist, ec is set at once and the loop
    // never runs, giving an empty list rather than throwing.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory())
            continue;
        QByteArray rel = bytes(it->path().lexically_relative(root).native());
        // "job-k3/ctf/progs.dat" becomes "job/ctf/progs.dat", so the list compares the same
        // whatever unique name the job folder got.
        if (rel.startsWith("job-"))
            rel = "job" + rel.mid(rel.indexOf('/'));
        files << rel;
    }
    // Directory iteration order is unspecified, so the list is sorted to compare it stably.
    std::sort(files.begin(), files.end());
    return files;
}

// Counts entries directly in staging whose names start with "job-", of any file type, and not what
// lies below them; a missing staging folder counts 0.
qsizetype jobFolderCount(const Sandbox& box)
{
    qsizetype n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(box.path("staging"), ec), end; !ec && it != end; it.increment(ec))
        n += it->path().filename().native().rfind("job-", 0) == 0;
    return n;
}


// What a zip holds, read with libarchive: each entry's name as its bytes,
// with its content (a folder's is "<folder>") and its date.
struct ZipEntry {
    QByteArray content;
    qint64 mtime = 0;
    bool operator==(const ZipEntry&) const = default;
};
std::map<QByteArray, ZipEntry> zipEntries(const PathString& zip)
{
    std::map<QByteArray, ZipEntry> entries;
    const Utf8ThreadLocale utf8; // a name flagged UTF-8 comes back as its bytes
    archive* a = archive_read_new();
    // Only the seekable zip reader is enabled, so any other format fails to open or read and the
    // map comes back empty.
    archive_read_support_format_zip_seekable(a);
    // Opens with 64 KiB blocks; when opening fails nothing is read and the empty map is returned.
    if (archive_read_open_filename(a, zip.c_str(), 1 << 16) == ARCHIVE_OK) {
        archive_entry* e = nullptr;
        while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
            // Every entry starts as a folder and only non-folders get real content, so a file with
            // no data still ends up with empty content, not "<folder>".
            ZipEntry entry{"<folder>", archive_entry_mtime(e)};
            if (archive_entry_filetype(e) != AE_IFDIR) {
                entry.content.clear();
                char block[4096];
                // Reads until archive_read_data returns 0 at the end of the entry or a negative
                // value on error; an error just ends the loop with whatever content was read so
                // far.
                for (la_ssize_t n; (n = archive_read_data(a, block, sizeof block)) > 0;)
                    entry.content.append(block, n);
            }
            // Entries are keyed by their path name, so a zip holding the same name twice keeps
            // only the last one.
            entries[archive_entry_pathname(e)] = entry;
        }
    }
    // The reader is freed whether or not the open succeeded.
    archive_read_free(a);
    return entries;
}

// Each entry of a zip's central directory with its general purpose flags
// and method, read by hand: what the zip says, not what a reader makes of it.
struct ZipRecord {
    quint16 flags = 0;
    quint16 method = 0;
};
std::map<QByteArray, ZipRecord> zipDirectory(const PathString& zip)
{
    // The whole zip is read into memory; the lambdas below read little-endian values at byte
    // offsets in it.
    const QByteArray z = readWholeFile(zip);
    auto u16 = [&](qsizetype at) { return quint16(quint8(z[at]) | quint8(z[at + 1]) << 8); };
    // Builds a 32-bit value from two 16-bit halves, low half first, as the zip format stores it.
    auto u32 = [&](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    std::map<QByteArray, ZipRecord> records;
    // Nothing after the end record, whose comment is empty.
    const qsizetype end = z.size() - 22;
    if (end < 0 || z.mid(end, 4) != QByteArray("PK\x05\x06", 4))
        return records;
    // Offset 16 of the end record holds where the central directory starts.
    qsizetype at = qsizetype(u32(end + 16));
    // Offset 10 of the end record holds the total number of entries; the loop also stops at the
    // first spot not starting with the central header signature, so a bad offset ends it early
    // instead of reading garbage.
    for (int i = 0; i < u16(end + 10) && z.mid(at, 4) == QByteArray("PK\x01\x02", 4); ++i) {
        // In a central directory header the name's length is at offset 28 and the name itself
        // starts at offset 46.
        const quint16 nameLength = u16(at + 28);
        // Offset 8 holds the general purpose flags and offset 10 the compression method.
        records[z.mid(at + 46, nameLength)] = {u16(at + 8), u16(at + 10)};
        // Steps to the next header: the 46 fixed bytes, then the name, the extra field (length at
        // 30) and the comment (length at 32).
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    }
    return records;
}

// Bit 11 of the general purpose flags, set when an entry's name is stored as UTF-8.
constexpr quint16 kUtf8NameFlag = 0x0800;
// Compression method 8 is deflate.
constexpr quint16 kDeflated = 8;
} // namespace

// Every slot makes its own Sandbox and ArchiverBin, so no state passes between slots or rows; the
// _data slots only fill columns for the slot of the same name.
class TestArchiveJobs : public QObject {
    Q_OBJECT
private slots:
    // One row per job kind on the example tree: the archiver words use "<job>" where a path into
    // the job folder is expected, and seenFiles lists what the archiver found relative to its
    // working folder.
    void examples_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("outputFolder");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QList<QByteArray>>("words");
        // Relative to the sandbox; "staging/job-" is a prefix. Every job runs
        // its archiver on copies in its own folder, never in the user's.
        QTest::addColumn<QByteArray>("workingFolder");
        QTest::addColumn<QList<QByteArray>>("seenFiles");
        QTest::addColumn<QByteArray>("result");
        // The map lies under Quake2/baseq2/maps, and the archiver sees it staged as
        // baseq2/maps/q2dm1.bsp in the job folder; the output folder is given without a trailing
        // '/' and the result must still be out/q2dm1.exe.
        QTest::newRow("q2dm1, output folder without separator")
            << "map" << QByteArray("Quake2/baseq2/maps/q2dm1.bsp") << QByteArray("out") << QByteArray("winrar95")
            << QList<QByteArray>{"m", "-r", "-sfx", "q2dm1"} << QByteArray("staging/job-")
            << QList<QByteArray>{"baseq2/maps/q2dm1.bsp"} << QByteArray("out/q2dm1.exe");
        // The base name stops at the first dot, so "e1m1.new.bsp" gives the word "e1m1" and
        // archive e1m1.exe. The map's contents "e1m1 map" are not a recognised header, and it is
        // staged under baseq2/maps, as the "text" row of mapGameFolder also shows.
        QTest::newRow("e1m1.new, base up to the first dot")
            << "map" << QByteArray("maps/e1m1.new.bsp") << QByteArray("out/") << QByteArray("winrar95")
            << QList<QByteArray>{"m", "-r", "-sfx", "e1m1"} << QByteArray("staging/job-")
            << QList<QByteArray>{"baseq2/maps/e1m1.new.bsp"} << QByteArray("out/e1m1.exe");
        // The Q1 job runs in the copied MOD folder, so the archiver sees progs.dat with no folder
        // prefix, and the archive path is "ctf" inside the job folder.
        QTest::newRow("Q1 MOD ctf: its contents, as copies")
            << "q1" << QByteArray("Quake/ctf") << QByteArray("out") << QByteArray("rar")
            << QList<QByteArray>{"a", "-r", "-sfx", "<job>/ctf"} << QByteArray("staging/job-")
            << QList<QByteArray>{"progs.dat"} << QByteArray("out/ctf.exe");
        // The Q2 job runs one level up and names "ctf" as the thing to pack, so the archiver sees
        // ctf/gamex86.dll.
        QTest::newRow("Q2 MOD ctf: the folder itself, as copies")
            << "q2" << QByteArray("Quake2/ctf") << QByteArray("out/") << QByteArray("winrar95")
            << QList<QByteArray>{"a", "-r", "-sfx", "<job>/ctf", "ctf"} << QByteArray("staging/job-")
            << QList<QByteArray>{"ctf/gamex86.dll"} << QByteArray("out/ctf.exe");
    }
    void examples()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, outputFolder);
        QFETCH(QByteArray, program);
        QFETCH(QList<QByteArray>, words);
        QFETCH(QByteArray, workingFolder);
        QFETCH(QList<QByteArray>, seenFiles);
        QFETCH(QByteArray, result);

        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        // Only the map job keeps the input's bytes for the before-and-after compare; MOD inputs
        // are checked by existence further down.
        const QByteArray before = kind == "map" ? readWholeFile(box.path(input.toStdString())) : QByteArray();

        PackEnvironment env = bin.environment();
        const JobOutcome outcome = runJob(box, kind, input, box.path(outputFolder.toStdString()), env);

        // On failure the job's own reason is printed as the test message.
        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QVERIFY(jobReason(outcome).isEmpty());
        // Compared as bytes of the whole path, so "out" and "out/" must both lead to the same
        // "<box>/out/<name>.exe".
        QCOMPARE(bytes(outcome.archive), bytes(box.path(result.toStdString())));
        QVERIFY(fileops::isFile(outcome.archive));
        // The fake archiver's output starts with "FAKE", so this shows the delivered file is what
        // the archiver wrote.
        QVERIFY(readWholeFile(outcome.archive).startsWith("FAKE"));
        QVERIFY(outcome.leftover.empty());

        const auto calls = bin.calls();
        // Exactly one archiver run per job: no retries, no second pass.
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(calls[0].program, program);
        QVERIFY2(sameWords(box, calls[0].words, words), calls[0].words.join(' ').constData());
        // The archiver must have found its standard input empty.
        QVERIFY(calls[0].stdinEmpty);
        const QByteArray cwd = bytes(box.path(workingFolder.toStdString()));
        // Job folder names are unique per run, so only the prefix can be checked; a row naming a
        // full folder would be compared exactly.
        if (workingFolder.endsWith("job-"))
            QVERIFY2(calls[0].cwd.startsWith(cwd), calls[0].cwd.constData());
        else
            QCOMPARE(calls[0].cwd, cwd);
        QList<QByteArray> files = calls[0].files;
        // Sorted because the fake's file list has no fixed order.
        std::sort(files.begin(), files.end());
        QCOMPARE(files, seenFiles);

        // The user's map or MOD is as it was.
        if (kind == "map")
            QCOMPARE(readWholeFile(box.path(input.toStdString())), before);
        // Whatever the kind, neither MOD loses its files, and no archive shows up inside a MOD or
        // beside the Q2 MOD folder.
        QVERIFY(fs::exists(box.path("Quake/ctf/progs.dat")));
        QVERIFY(fs::exists(box.path("Quake2/ctf/gamex86.dll")));
        QVERIFY(!fs::exists(box.path("Quake/ctf/ctf.exe")));
        QVERIFY(!fs::exists(box.path("Quake2/ctf.exe")));
        // Nothing is left in staging but the (empty) root.
        QVERIFY(fs::is_empty(box.path("staging")));
    }

    // A name already taken in the output folder (by a file, or by a link
    // leading nowhere) fails the job before it stages or runs anything: the
    // archive could never be delivered.
    void takenNameFailsAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<bool>("danglingLink");
        // Two loops of three kinds make six rows: each job against a name taken by a file and by a
        // link.
        for (const bool link : {false, true}) {
            const char* by = link ? ", taken by a dangling link" : ", taken by a file";
            QTest::addRow("map%s", by) << "map" << QByteArray("Quake2/baseq2/maps/q2dm1.bsp") << QByteArray("q2dm1.exe")
                                        << link;
            QTest::addRow("Q1 MOD%s", by) << "q1" << QByteArray("Quake/ctf") << QByteArray("ctf.exe") << link;
            QTest::addRow("Q2 MOD%s", by) << "q2" << QByteArray("Quake2/ctf") << QByteArray("ctf.exe") << link;
        }
    }
    void takenNameFailsAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, archive);
        QFETCH(bool, danglingLink);
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        const PathString target = box.path("out/" + archive.toStdString());
        if (danglingLink)
            fs::create_symlink(box.path("nowhere"), target);
        else
            box.writeFile("out/" + archive.toStdString(), "OLD");

        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), bin.environment());

        QVERIFY(!outcome.delivered);
        QVERIFY(outcome.archive.empty());
        QVERIFY(outcome.leftover.empty());
        // The full reason is fixed word for word and names the taken path in its display form.
        QCOMPARE(jobReason(outcome), QStringLiteral("The archive was not delivered (\"%1\" already exists and is not "
                                                "replaced).")
                                     .arg(toDisplay(target)));
        // No archiver run and no job folder: the taken name is found before anything is staged.
        QVERIFY(bin.calls().empty());
        QCOMPARE(jobFolderCount(box), 0);
        QVERIFY(stagingFiles(box).isEmpty());
        // The link stays a link and the file keeps "OLD": the job never replaces what holds the
        // name.
        if (danglingLink)
            QVERIFY(fs::is_symlink(target));
        else
            QCOMPARE(readWholeFile(target), QByteArray("OLD"));
    }

    // A file that takes the name while the job runs is not replaced either,
    // and the job leaves nothing behind.
    void nameTakenMeanwhileIsKept_data() { addJobRows(); }
    void nameTakenMeanwhileIsKept()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, archive);
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        const std::string taken = "out/" + archive.toStdString();
        PackEnvironment env = bin.environment();
        // The check hook runs after the archiver has built the archive and before delivery; it
        // takes the name, then returns a default CheckOutcome, which lets the job go on to
        // delivery.
        env.verifyArchive = [&](const ExpectedArchive&) {
            box.writeFile(taken, "OLD"); // after the build, before delivery
            return CheckOutcome();
        };

        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), env);

        QVERIFY(!outcome.delivered);
        // The archiver did run once, so the name check at delivery, not only the one at the start,
        // must catch this.
        QCOMPARE(bin.calls().size(), std::size_t(1));
        QCOMPARE(readWholeFile(box.path(taken)), QByteArray("OLD"));
        QVERIFY(outcome.archive.empty());
        QVERIFY(jobReason(outcome).contains(QLatin1String("already exists and is not replaced")));
        QVERIFY(jobReason(outcome).contains(toDisplay(box.path(taken))));
        QVERIFY2(namesNoJobFolder(box, jobReason(outcome)), qPrintable(jobReason(outcome)));
        // The built archive and the staged copies are gone, and so is the job folder.
        QVERIFY(stagingFiles(box).isEmpty());
        QCOMPARE(jobFolderCount(box), 0);
    }

    void outputFolderMissing()
    {
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        // The output folder does not exist; the job must refuse without putting an archive
        // anywhere, including beside the Q2 MOD.
        const JobOutcome outcome = runJob(box, "q2", "Quake2/ctf", box.path("no such folder"), bin.environment());
        QVERIFY(!outcome.delivered);
        QVERIFY(jobReason(outcome).contains(QLatin1String("does not exist")));
        QVERIFY2(namesNoJobFolder(box, jobReason(outcome)), qPrintable(jobReason(outcome)));
        QVERIFY(stagingFiles(box).isEmpty());
        QVERIFY(!fs::exists(box.path("Quake2/ctf.exe")));
    }

    void archiverFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("mode");  // "missing": no archiver anywhere
        QTest::addColumn<bool>("archiveWritten"); // the fake wrote its archive before failing
        // Five failure modes for each of map and Q1 MOD make ten rows.
        for (const char* kind : {"map", "q1"}) {
            const QByteArray k(kind);
            QTest::newRow(k + ": not installed") << kind << QByteArray("missing") << false;
            QTest::newRow(k + ": exits 2 after writing") << kind << QByteArray("exit 2") << true;
            QTest::newRow(k + ": ends without an archive") << kind << QByteArray("nowrite") << false;
            QTest::newRow(k + ": crashes") << kind << QByteArray("crash") << false;
            QTest::newRow(k + ": hangs") << kind << QByteArray("hang") << false;
        }
    }
    void archiverFails()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, mode);
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        PackEnvironment env = bin.environment();
        // A short stall limit of 300 ms keeps the "hang" row quick; JobTimeBound below is given
        // the same figure.
        env.stallMs = 300;
        if (mode == "missing")
            env.programSearchPath = {box.makeDir("empty bin")};
        else
            bin.setMode(mode);
        const QByteArray input = kind == "map" ? "maps/e1m1.new.bsp" : "Quake/ctf";

        // The bound watches the fake during the run; the test fails when overran() reports that
        // the job outlasted the stall limit, using the message as its text.
        JobTimeBound bound(bin, QStringLiteral("The stall limit of 0.3 s"), env.stallMs);
        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), env);
        bound.finish();

        QVERIFY2(!bound.overran(), qPrintable(bound.message()));
        QVERIFY(!outcome.delivered);
        QVERIFY(!jobReason(outcome).isEmpty());
        qInfo().noquote() << jobReason(outcome);
        // Even when the fake wrote an archive before exiting 2, nothing of it reaches the output
        // folder.
        QVERIFY(fs::is_empty(box.path("out")));
        QVERIFY(outcome.archive.empty());
        // The user's map keeps its bytes whatever way the archiver failed.
        if (kind == "map")
            QCOMPARE(readWholeFile(box.path("maps/e1m1.new.bsp")), QByteArray("e1m1 map"));
        // Nothing is left, not even what the fake wrote (archiveWritten): no
        // archive, no staged copy of the map, no job folder.
        QVERIFY(outcome.leftover.empty());
        QVERIFY(stagingFiles(box).isEmpty());
        QCOMPARE(jobFolderCount(box), 0);
        QVERIFY2(namesNoJobFolder(box, jobReason(outcome)), qPrintable(jobReason(outcome)));
        // A missing archiver and a hung one each have their own words in the reason.
        if (mode == "missing")
            QVERIFY(jobReason(outcome).contains(QLatin1String("not found")));
        if (mode == "hang")
            QVERIFY(jobReason(outcome).contains(QLatin1String("stopped")));
    }

    // An archiver that stalls, or that a stop reaches, is ended with all it
    // started, and the job says why.
    void stalledOrStopped_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("says");
        // Three rows for each of map and Q2 MOD; says is text the reason must contain.
        for (const QString kind : {"map", "q2"}) {
            const QByteArray k = kind.toLatin1();
            // In "hangkids" the fake starts a child and both stay alive without output; the
            // stopper thread below waits for those two pids.
            QTest::newRow(k + ": silent") << kind << QByteArray("hangkids") << false << "did nothing for 0.3 seconds";
            QTest::newRow(k + ": prints forever") << kind << QByteArray("chatter") << false << "kept printing";
            QTest::newRow(k + ": stopped") << kind << QByteArray("hangkids") << true << "Stopped";
        }
    }
    void stalledOrStopped()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, mode);
        QFETCH(bool, stop);
        QFETCH(QString, says);
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        bin.setMode(mode);
        PackEnvironment env = bin.environment();
        env.stallMs = 300;
        // With a factor of 3 an archiver that keeps printing is ended after 300 * 3 = 900 ms, the
        // "0.9 s" named for the chatter rows.
        env.printingStallFactor = 3;
        std::atomic<bool> stopFlag{false};
        std::atomic<bool> jobEnded{false};
        std::thread stopper;
        if (stop) {
            // With the stall limit raised to a minute, only the stop can end the stop rows in
            // time.
            env.stallMs = 60000;
            env.stop = &stopFlag;
            // As a window's Stop: raised on another thread, once the
            // archiver and its child both run.
            stopper = std::thread([&] {
                // Waits until the fake and its child both have pids, or until the job has already
                // ended, so the thread cannot spin forever when the job returns early.
                while (!jobEnded && bin.pids().size() < 2)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                stopFlag = true;
            });
        }
        QElapsedTimer timer;
        timer.start();
        const QByteArray input = kind == "map" ? "maps/e1m1.new.bsp" : "Quake2/ctf";
        QString limit = QStringLiteral("The stall limit of 0.3 s");
        // Chooses what the bound allows: the 300 ms stall limit, 0 ms after the stop for the stop
        // rows, or 300 * 3 = 900 ms for the chatter rows.
        int limitMs = env.stallMs;
        if (stop) {
            limit = QStringLiteral("The stop");
            limitMs = 0;
        } else if (mode == "chatter") {
            limit = QStringLiteral("The printing limit of 0.9 s");
            limitMs = env.stallMs * env.printingStallFactor;
        }
        JobTimeBound bound(bin, limit, limitMs);
        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), env);
        bound.finish();
        // Set before the join so the stopper's loop ends even if two pids never appeared; the join
        // comes before any QVERIFY, since a failed check returns from the slot and destroying a
        // joinable std::thread terminates the program.
        jobEnded = true;
        if (stopper.joinable())
            stopper.join();
        QVERIFY2(!bound.overran(), qPrintable(bound.message()));
        QVERIFY(!outcome.delivered);
        QVERIFY2(jobReason(outcome).contains(says), qPrintable(jobReason(outcome)));
        // A coarse wall-clock cap on the whole run: 3 s when stopped, 8 s when a limit has to end
        // it.
        QVERIFY(timer.elapsed() < (stop ? 3000 : 8000));
        // Every process the fake recorded, the archiver and its child, must be gone, each within 2
        // s.
        for (int pid : bin.pids())
            // A killed child of the archiver is gone a moment after the kill.
            QTRY_VERIFY2_WITH_TIMEOUT(!processAlive(pid), qPrintable(QString::number(pid)), 2000);
        QVERIFY(fs::is_empty(box.path("out")));
    }

    // A stop that comes while the archive is checked: it is not delivered
    // afterwards, and nothing of the job is left.
    void stopDuringCheckDeliversNothing_data() { addJobRows(); }
    void stopDuringCheckDeliversNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, archive);
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        PackEnvironment env = bin.environment();
        std::atomic<bool> stopFlag{false};
        env.stop = &stopFlag;
        // The stop is raised from inside the check and the check passes, so only the job's look at
        // the stop flag after checking can keep the archive from delivery.
        env.verifyArchive = [&](const ExpectedArchive&) {
            stopFlag = true;
            return CheckOutcome();
        };
        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), env);
        QVERIFY(!outcome.delivered);
        QVERIFY2(jobReason(outcome).contains(QLatin1String("Stopped")), qPrintable(jobReason(outcome)));
        QVERIFY(fs::is_empty(box.path("out")));
        QVERIFY(stagingFiles(box).isEmpty());
        QCOMPARE(jobFolderCount(box), 0);
    }

    // Nothing may run when the job's folder cannot be had:
    //   <box>/staging            a regular file ("staging is a file"), or
    //   <box>/blocked/staging    below a regular file ("under a file")
    void refusedBeforeStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("blocker"); // a file made first, relative to the sandbox
        QTest::addColumn<QByteArray>("staging");
        // The staging path is itself a regular file, so no job folder can be made in it.
        QTest::newRow("staging is a file")
            << "map" << QByteArray("maps/e1m1.new.bsp") << QByteArray("staging") << QByteArray("staging");
        // The staging path lies below a regular file named "blocked".
        QTest::newRow("staging under a file")
            << "map" << QByteArray("maps/e1m1.new.bsp") << QByteArray("blocked") << QByteArray("blocked/staging");
        // The blocker is the map itself: it exists and holds "keep me", but its name starts with a
        // dot, so the name part before the first dot is empty.
        QTest::newRow("map without a base name")
            << "map" << QByteArray("maps/.hidden.bsp") << QByteArray("maps/.hidden.bsp") << QByteArray("staging");
        // An empty blocker means nothing extra is written; here the input itself is missing.
        QTest::newRow("map missing") << "map" << QByteArray("maps/gone.bsp") << QByteArray() << QByteArray("staging");
        QTest::newRow("Q1 MOD folder missing")
            << "q1" << QByteArray("Quake/gone") << QByteArray() << QByteArray("staging");
        QTest::newRow("Q2 MOD folder missing")
            << "q2" << QByteArray("Quake2/gone") << QByteArray() << QByteArray("staging");
        // The MOD path names a file, not a folder.
        QTest::newRow("Q1 MOD is a file")
            << "q1" << QByteArray("Quake/ctf/progs.dat") << QByteArray() << QByteArray("staging");
    }
    void refusedBeforeStart()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, blocker);
        QFETCH(QByteArray, staging);
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        if (!blocker.isEmpty())
            box.writeFile(blocker.toStdString(), "keep me");
        PackEnvironment env = bin.environment();
        // Each row points staging somewhere of its own; the default sandbox staging is not used.
        env.stagingFolder = box.path(staging.toStdString());

        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), env);

        QVERIFY(!outcome.delivered);
        QVERIFY(!jobReason(outcome).isEmpty());
        QVERIFY(outcome.archive.empty());
        // The archiver never ran for any of these refusals.
        QVERIFY(bin.calls().empty());
        QVERIFY(fs::is_empty(box.path("out")));
        // The file standing in the way keeps its contents, so the job did not remove or replace it
        // to make room.
        if (!blocker.isEmpty())
            QCOMPARE(readWholeFile(box.path(blocker.toStdString())), QByteArray("keep me"));
        QCOMPARE(readWholeFile(box.path("maps/e1m1.new.bsp")), QByteArray("e1m1 map"));
        QCOMPARE(readWholeFile(box.path("Quake/ctf/progs.dat")), QByteArray("q1 progs"));
    }

    // A MOD folder that already holds "<name>.exe" packs like any other: the
    // archive is written elsewhere, and the old file goes in with the rest.
    //   <box>/Quake/ctf/{progs.dat, ctf.exe}   <box>/Quake2/ctf.exe
    void staleArchiveInTheModIsPacked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("archive");
        QTest::newRow("Q1 MOD") << "q1" << QByteArray("Quake/ctf") << QByteArray("ctf.exe");
        QTest::newRow("Q2 MOD") << "q2" << QByteArray("Quake2/ctf") << QByteArray("ctf.exe");
    }
    void staleArchiveInTheModIsPacked()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, archive);
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        // For Q1 the stale ctf.exe sits inside the MOD folder; for Q2 it sits beside the MOD
        // folder, in the folder the Q2 job packs from.
        const PathString old = box.writeFile((kind == "q1" ? "Quake/ctf/" : "Quake2/") + archive.toStdString(), "OLD");

        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), bin.environment());

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QVERIFY(readWholeFile(outcome.archive).startsWith("FAKE"));
        // The stale file is not overwritten: the new archive is built in the job folder and
        // delivered to out.
        QCOMPARE(readWholeFile(old), QByteArray("OLD"));
    }

    // The game folder a map is staged under follows its header.
    void mapGameFolder_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("staged");
        // Every header is followed by 32 zero bytes, so only the first bytes differ between rows.
        const QByteArray lumps(32, '\0');
        QTest::newRow("Quake 1, version 29") << QByteArray("\x1d\0\0\0", 4) + lumps << QByteArray("id1/maps/m.bsp");
        QTest::newRow("Quake 1, BSP2") << QByteArray("BSP2") + lumps << QByteArray("id1/maps/m.bsp");
        QTest::newRow("Quake 1, 2PSB") << QByteArray("2PSB") + lumps << QByteArray("id1/maps/m.bsp");
        QTest::newRow("Quake 2, IBSP 38") << QByteArray("IBSP&\0\0\0", 8) + lumps << QByteArray("baseq2/maps/m.bsp");
        QTest::newRow("IBSP of another version")
            << QByteArray("IBSP\x2e\0\0\0", 8) + lumps << QByteArray("baseq2/maps/m.bsp");
        QTest::newRow("Half-Life, version 30")
            << QByteArray("\x1e\0\0\0", 4) + lumps << QByteArray("baseq2/maps/m.bsp");
        // A header too short, empty or unrecognised falls back to the baseq2 folder, like an
        // unknown version.
        QTest::newRow("too short") << QByteArray("\x1d\0", 2) << QByteArray("baseq2/maps/m.bsp");
        QTest::newRow("empty") << QByteArray() << QByteArray("baseq2/maps/m.bsp");
        QTest::newRow("text") << QByteArray("not a map at all") << QByteArray("baseq2/maps/m.bsp");
    }
    void mapGameFolder()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, staged);
        Sandbox box;
        // No example tree: the sandbox holds only the map and the output folder.
        ArchiverBin bin(box);
        box.makeDir("out");
        const PathString map = box.writeFile("maps/m.bsp", header);

        const JobOutcome outcome = PackMap(map, box.path("out"), bin.environment());

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        // The single file the archiver saw, relative to its working folder, shows which game
        // folder the map was staged under.
        QCOMPARE(bin.calls().at(0).files, QList<QByteArray>{staged});
        // Staging copies the map; the user's file keeps its bytes.
        QCOMPARE(readWholeFile(map), header);
    }

    // A failed try leaves nothing in the staging folder, and a try of one
    // item never touches another item's job folder, nor a folder of the same
    // item that another job is working in.
    void triesLeaveNothingAndTouchNoOtherJob()
    {
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        bin.setMode("exit 2"); // writes its archive, then fails
        const PackEnvironment env = bin.environment();
        // Another job's folder of the same item, and of another, under way.
        PathString sameItem, otherItem;
        // makeJobFolder returns an empty string on success and puts the folder's path in its last
        // argument; these two folders stand in for jobs under way, one for the same map and one
        // for the Q1 MOD.
        QVERIFY(makeJobFolder(env.stagingFolder, TPATH("map:") + box.path("maps/e1m1.new.bsp"), sameItem).isEmpty());
        QVERIFY(makeJobFolder(env.stagingFolder, TPATH("q1:") + box.path("Quake/ctf"), otherItem).isEmpty());

        const JobOutcome first = PackMap(box.path("maps/e1m1.new.bsp"), box.path("out"), env);
        const JobOutcome other = PackQ1Mod("ctf", box.path("Quake/"), box.path("out"), env);
        QVERIFY(!first.delivered && !other.delivered);
        QVERIFY(first.archive.empty() && other.archive.empty());
        // Only the two folders made above remain, so both failed tries removed their own job
        // folders and left the others in place.
        QCOMPARE(jobFolderCount(box), 2);
        // The other jobs' folders still exist as folders.
        QVERIFY(fs::is_directory(sameItem) && fs::is_directory(otherItem));

        // An empty mode puts the fake back to its normal run, which writes a valid fake archive.
        bin.setMode("");
        const JobOutcome done = PackMap(box.path("maps/e1m1.new.bsp"), box.path("out"), env);
        QVERIFY2(done.delivered, qPrintable(jobReason(done)));
        QVERIFY(stagingFiles(box).isEmpty());
        // The successful job removed its folder too, and the two others are still there.
        QCOMPARE(jobFolderCount(box), 2);
    }

    // An archiver that exits 0 after writing seven bytes of garbage: the
    // check before delivery catches it, for either target.
    void garbageArchiveIsNotDelivered_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("windows");
        for (const char* kind : {"map", "q1", "q2"})
            for (const bool windows : {false, true})
                QTest::newRow((QByteArray(kind) + (windows ? ", Windows" : ", Linux")).constData()) << kind << windows;
    }
    void garbageArchiveIsNotDelivered()
    {
        QFETCH(QString, kind);
        QFETCH(bool, windows);
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        bin.setMode("garbage");
        PackEnvironment env = bin.environment();
        env.verifyArchive = {}; // the real check
        if (windows) {
            // Windows archives come from Trelvik's own archiver only: the fake
            // stands in for it there.
            env.target = ArchiveTarget::Windows;
            env.standInFolder = bin.folder();
        }
        const QByteArray input = kind == "map" ? "maps/e1m1.new.bsp" : kind == "q1" ? "Quake/ctf" : "Quake2/ctf";

        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), env);

        QVERIFY(!outcome.delivered);
        qInfo().noquote() << jobReason(outcome);
        // Seven bytes of garbage fail the real check, which names the target the archive should
        // run on.
        QVERIFY(jobReason(outcome).contains(windows ? QLatin1String("not a Windows program")
                                                : QLatin1String("not a Linux program")));
        QVERIFY(fs::is_empty(box.path("out")));
        QVERIFY(outcome.archive.empty());
        QVERIFY(stagingFiles(box).isEmpty());
        QVERIFY2(namesNoJobFolder(box, jobReason(outcome)), qPrintable(jobReason(outcome)));
        // The third archiver word differs by target: "-sfxwindows.sfx" for Windows, "-sfx"
        // otherwise.
        QCOMPARE(bin.calls().at(0).words.at(2), windows ? QByteArray("-sfxwindows.sfx") : QByteArray("-sfx"));
    }

    // The Windows target never runs an archiver from the search path.
    void windowsTargetUsesOwnArchiver()
    {
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin onPath(box, "bin");
        ArchiverBin own(box, "own");
        PackEnvironment env = onPath.environment();
        env.target = ArchiveTarget::Windows;
        env.standInFolder = own.folder();

        const JobOutcome outcome = PackQ1Mod("ctf", box.path("Quake/"), box.path("out"), env);

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QVERIFY(onPath.calls().empty());
        QCOMPARE(own.calls().size(), std::size_t(1));
    }

    // Links and special files in a MOD. Fixture, below <box>/Quake/ctf:
    //   progs.dat, sub/a.cfg                 always
    //   <entry>                              the row's link or special file
    //   <box>/secret.txt, <box>/outside/x    what lies outside the MOD
    //   <box>/Quake/ctf2/secret.txt          a sibling whose name starts with the MOD's
    void linksInAMod_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QByteArray>("target"); // empty: a named pipe
        QTest::addColumn<QString>("why");       // empty: it packs
        // The first three rows link within the MOD and must pack; the rest must be refused for the
        // reason word in why.
        QTest::newRow("file link inside") << QByteArray("link.cfg") << QByteArray("sub/a.cfg") << QString();
        QTest::newRow("folder link inside") << QByteArray("lsub") << QByteArray("sub") << QString();
        QTest::newRow("relative link inside, up and down")
            << QByteArray("sub/up.dat") << QByteArray("../progs.dat") << QString();
        QTest::newRow("relative file link out")
            << QByteArray("secret") << QByteArray("../../secret.txt") << QString("outside");
        QTest::newRow("absolute file link out")
            << QByteArray("secret") << QByteArray("<box>/secret.txt") << QString("outside");
        QTest::newRow("folder link out") << QByteArray("sub/out") << QByteArray("../../../outside")
                                         << QString("outside");
        // Targets in "ctf2", whose name starts with the MOD's name "ctf", must still count as
        // outside.
        QTest::newRow("file link into a sibling named like the MOD")
            << QByteArray("leak.txt") << QByteArray("../ctf2/secret.txt") << QString("outside");
        QTest::newRow("folder link into a sibling named like the MOD")
            << QByteArray("sub/leak") << QByteArray("<box>/Quake/ctf2") << QString("outside");
        QTest::newRow("dangling") << QByteArray("dang.txt") << QByteArray("nowhere.txt") << QString("dangling");
        // A link to itself can never be resolved.
        QTest::newRow("loop") << QByteArray("loop") << QByteArray("loop") << QString("loop");
        QTest::newRow("named pipe") << QByteArray("pipe") << QByteArray() << QString("pipe");
        QTest::newRow("link to a pipe outside")
            << QByteArray("lpipe") << QByteArray("<box>/fifo") << QString("outside");
    }
    void linksInAMod()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, target);
        QFETCH(QString, why);
        Sandbox box;
        makeExampleTree(box);
        box.writeFile("Quake/ctf/sub/a.cfg", "a");
        box.writeFile("secret.txt", "secret");
        box.writeFile("outside/x", "x");
        box.writeFile("Quake/ctf2/secret.txt", "secret");
        // A named pipe outside the MOD, made for the last row's link to point at.
        QCOMPARE(::mkfifo(box.path("fifo").c_str(), 0600), 0);
        ArchiverBin bin(box);
        const PathString at = box.path("Quake/ctf/" + entry.toStdString());
        if (target.isEmpty())
            QCOMPARE(::mkfifo(at.c_str(), 0600), 0);
        else
            fs::create_symlink(target.replace("<box>", bytes(box.rootString())).toStdString(), at);

        // Both MOD jobs run on the same folder; each uses a fresh environment from the same fake.
        for (const char* kind : {"q1", "q2"}) {
            const JobOutcome outcome = runJob(box, kind, kind == QLatin1String("q1") ? "Quake/ctf" : "Quake/ctf",
                                              box.path("out"), bin.environment());
            if (why.isEmpty()) {
                QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
                // Both kinds deliver "ctf.exe" to out, so the first archive is removed to keep the
                // second run from meeting a taken name.
                fs::remove(outcome.archive);
                continue;
            }
            qInfo().noquote() << jobReason(outcome);
            QVERIFY(!outcome.delivered);
            QVERIFY(jobReason(outcome).contains(why));
            // The reason names the link or file inside the MOD and, for links, the target it
            // points at.
            QVERIFY(jobReason(outcome).contains(QString::fromUtf8(entry)));
            if (!target.isEmpty())
                QVERIFY(jobReason(outcome).contains(QString::fromUtf8(target)));
            QVERIFY(outcome.archive.empty());
        }
        // For every refused row the archiver was never started by either kind.
        if (!why.isEmpty())
            QVERIFY(bin.calls().empty());
        // Staging may never have been created; if it was, no job folder may remain.
        QVERIFY(!fs::exists(box.path("staging")) || jobFolderCount(box) == 0);
    }

    // A MOD on a disk image whose subfolder "bad" is damaged: the reason
    // names that subfolder, not the MOD, and nothing is started.
    void unreadableFolderInAMod()
    {
        Sandbox box;
        ArchiverBin bin(box);
        box.makeDir("out");
        const PathString mod = box.makeDir("games/mod");
        // Builds a disk image whose "bad" subfolder is damaged and mounts it at the MOD; when it
        // cannot be set up, the object is empty and the test is skipped.
        const auto mount = TestMount::withDamagedFolder(mod, box.path("disk.img"));
        if (!mount)
            QSKIP("needs root, a loop device, mkfs.ext2 and debugfs");
        for (const char* kind : {"q1", "q2"}) {
            const JobOutcome outcome = runJob(box, kind, "games/mod", box.path("out"), bin.environment());
            QVERIFY(!outcome.delivered);
            // The reason must start with these exact words, naming "<mod>/bad" in its display
            // form, for both MOD kinds.
            QVERIFY2(jobReason(outcome).startsWith(QStringLiteral("The folder \"%1/bad\" in the MOD cannot be read: ")
                                                   .arg(toDisplay(mod))),
                     qPrintable(jobReason(outcome)));
        }
        QVERIFY(bin.calls().empty());
    }

    // What earlier jobs left in the staging root stays out of a new job:
    //   <box>/staging/old.exe
    //   <box>/staging/baseq2/maps/other.bsp
    void mapJobTouchesOnlyItsOwnMap()
    {
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        // Leftovers in the staging root, outside any job folder: an old archive and another map
        // under baseq2/maps, where this job's map is also staged.
        const PathString oldArchive = box.writeFile("staging/old.exe", "old archive");
        const PathString otherMap = box.writeFile("staging/baseq2/maps/other.bsp", "other map");

        const JobOutcome outcome = PackMap(box.path("maps/e1m1.new.bsp"), box.path("out"), bin.environment());

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        // The archiver sees only the new map, not the leftover one beside it.
        QCOMPARE(bin.calls().at(0).files, QList<QByteArray>{"baseq2/maps/e1m1.new.bsp"});
        // The leftovers keep their bytes.
        QCOMPARE(readWholeFile(oldArchive), QByteArray("old archive"));
        QCOMPARE(readWholeFile(otherMap), QByteArray("other map"));
    }

    void awkwardNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("endOfSwitches");
        // Names with shell-special characters, non-ASCII UTF-8, a leading dash and a Latin-1 byte
        // that is not valid UTF-8.
        const QList<QPair<const char*, QByteArray>> names = {
            {"space", "two words"},
            {"quotes", "it's \"q\""},
            {"dollar", "$HOME"},
            {"semicolon", "a;rm -rf x"},
            {"non-ASCII", "\xc3\x86r\xc3\xb8 \xe2\x82\xac"},
            {"leading dash", "-sfx"},
            {"Latin-1 byte", "caf\xe9"},
        };
        for (const char* kind : {"map", "q1", "q2"})
            for (const auto& [label, name] : names)
                QTest::newRow((QByteArray(kind) + ": " + label).constData()) << kind << name << name.startsWith('-');
    }
    void awkwardNames()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, name);
        QFETCH(bool, endOfSwitches);
        Sandbox box;
        ArchiverBin bin(box);
        box.makeDir("out");
        const std::string n = name.toStdString();
        QByteArray input;
        if (kind == "map") {
            // The map is "maps/<name>.bsp"; none of the names holds a dot, so the base name is the
            // whole name.
            input = "maps/" + name + ".bsp";
            box.writeFile(input.toStdString(), "map");
        } else {
            input = "games/" + name;
            // Each MOD lives at "games/<name>" and holds one file.
            box.writeFile(input.toStdString() + "/progs.dat", "progs");
        }

        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), bin.environment());

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        // The archive name keeps the awkward name byte for byte, plus ".exe".
        QCOMPARE(bytes(outcome.archive), bytes(box.path("out/" + n + ".exe")));
        // The MOD archive's name is a path into the job folder, which never
        // starts with "-"; only a name among the files needs "--" before it.
        QList<QByteArray> words = {kind == "map" ? "m" : "a", "-r", "-sfx"};
        // For the "-sfx" name the map words are m -r -sfx -- -sfx, and the Q2 words are a -r -sfx
        // -- <job>/-sfx -sfx.
        if (endOfSwitches && kind != "q1")
            words << "--";
        words << (kind == "map" ? name : "<job>/" + name);
        if (kind == "q2")
            words << name;
        QVERIFY2(sameWords(box, bin.calls().at(0).words, words), bin.calls().at(0).words.join(' ').constData());
    }

    // A big MOD packed by Trelvik's own archiver, for either target: the job
    // tells how far it has come while the archiver runs, in bytes of the
    // MOD's files, going up, and all of them at the end.
    //   <box>/Quake/big/progs.dat, pak0.pak (noise, which packs slowly)
    void progressWithinABigItem_data()
    {
        QTest::addColumn<ArchiveTarget>("target");
        QTest::addColumn<int>("megabytes");
        QTest::newRow("Linux, 7-Zip") << ArchiveTarget::Linux << 8;
        QTest::newRow("Windows, NSIS") << ArchiveTarget::Windows << 3;
    }
    void progressWithinABigItem()
    {
        QFETCH(ArchiveTarget, target);
        QFETCH(int, megabytes);
        Sandbox box;
        box.writeFile("Quake/big/progs.dat", noise(1000));
        // megabytes << 20 gives 8 or 3 MiB of noise.
        box.writeFile("Quake/big/pak0.pak", noise(megabytes << 20));
        // The total the job should report: for 8 MB, 1000 + 8 * 1048576 = 8389608 bytes.
        const std::uint64_t input = 1000 + (std::uint64_t(megabytes) << 20);
        PackEnvironment env;
        env.programSearchPath = {box.makeDir("no rar")};
        env.standInFolder = TRELVIK_STANDIN_DIR;
        env.stagingFolder = box.path("staging");
        env.target = target;
        env.verifyArchive = [](const ExpectedArchive&) { return CheckOutcome(); }; // not what is looked at here
        std::vector<std::uint64_t> done;
        bool otherTotal = false;
        // Records every amount reported, and notes whether any report gave a total other than the
        // MOD's byte count.
        env.progress = [&](std::uint64_t d, std::uint64_t total) {
            done.push_back(d);
            otherTotal = otherTotal || total != input;
        };

        const JobOutcome outcome = PackQ1Mod("big", box.path("Quake/"), box.makeDir("out"), env);

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QStringList told;
        for (std::uint64_t d : done)
            told << QString::number(d);
        qInfo().noquote() << "told" << told.join(QLatin1Char(' ')) << "of" << input;
        QVERIFY(!otherTotal);
        QVERIFY(done.size() >= 2);
        // adjacent_find with greater_equal finds the first pair where an amount is not smaller
        // than the next, so finding none means the amounts rise strictly.
        QVERIFY(std::adjacent_find(done.begin(), done.end(), std::greater_equal<>()) == done.end()); // going up
        QCOMPARE(done.back(), input);
        // The first report lies strictly between 0 and the total, so progress was reported while
        // the archiver was still running.
        QVERIFY2(done.front() > 0 && done.front() < input, "nothing was told while the archiver ran");
    }

    // The package target writes a zip in-process, no archiver started, and
    // checks it before delivery. Fixture:
    //   <box>/Quake/ad/progs.dat, maps/dm1.bsp (a map), maps/dm1.lit
    //   <box>/Quake/ctf/progs.dat, sub/caf<C3A9>.cfg (UTF-8), sub/caf<E9>.txt (not), empty/
    //   <box>/Quake2/ctf/gamex86.dll
    // each file dated 2001-02-03 (an odd second).
    void packages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QList<QByteArray>>("entries"); // name, then its file below <box> ("" for a folder)
        // The map's package is a .pk3 holding the map and its .lit beside it, named relative to
        // the MOD folder; progs.dat stays out.
        QTest::newRow("map: a .pk3 for its MOD folder")
            << "map" << QByteArray("Quake/ad/maps/dm1.bsp") << QByteArray("dm1.pk3")
            << QList<QByteArray>{"maps/dm1.bsp", "Quake/ad/maps/dm1.bsp", "maps/dm1.lit", "Quake/ad/maps/dm1.lit"};
        // The Q1 package holds the folder itself, with the empty folder and both subfolders as
        // entries of their own.
        QTest::newRow("Q1 MOD: a .zip of the folder itself")
            << "q1" << QByteArray("Quake/ctf") << QByteArray("ctf.zip")
            << QList<QByteArray>{"ctf/empty/", "", "ctf/progs.dat", "Quake/ctf/progs.dat", "ctf/sub/",
                                 "", "ctf/sub/caf\xc3\xa9.cfg", "Quake/ctf/sub/caf\xc3\xa9.cfg",
                                 "ctf/sub/caf\xe9.txt", "Quake/ctf/sub/caf\xe9.txt"};
        QTest::newRow("Q2 MOD: a .zip of the folder itself")
            << "q2" << QByteArray("Quake2/ctf") << QByteArray("ctf.zip")
            << QList<QByteArray>{"ctf/gamex86.dll", "Quake2/ctf/gamex86.dll"};
    }
    void packages()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, archive);
        QFETCH(QList<QByteArray>, entries);
        Sandbox box;
        ArchiverBin bin(box);
        box.writeFile("Quake/ad/progs.dat", "ad progs");
        // A real Quake 1 map built with one entity lump, so the map job can tell its game.
        box.writeFile("Quake/ad/maps/dm1.bsp", BspBuilder{MapGame::Quake1, {{0, "{ classname worldspawn }"}}}.build());
        box.writeFile("Quake/ad/maps/dm1.lit", noise(5000));
        box.writeFile("Quake/ctf/progs.dat", noise(70000));
        // One file name in UTF-8 and one holding a single Latin-1 byte, to check how names are
        // flagged.
        box.writeFile("Quake/ctf/sub/caf\xc3\xa9.cfg", "bind");
        box.writeFile("Quake/ctf/sub/caf\xe9.txt", "latin-1");
        box.makeDir("Quake/ctf/empty");
        box.writeFile("Quake2/ctf/gamex86.dll", noise(3000));
        box.makeDir("out");
        // The same seconds value is set on every file here and expected as each file entry's mtime
        // below.
        const auto date = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(981172801)));
        // Only regular files are dated; folders keep their own times, which is why folder dates
        // are not compared.
        for (const auto& e : fs::recursive_directory_iterator(box.path("Quake")))
            if (e.is_regular_file())
                fs::last_write_time(e.path(), date);
        fs::last_write_time(box.path("Quake2/ctf/gamex86.dll"), date);
        PackEnvironment env = bin.environment();
        env.target = ArchiveTarget::Package;
        env.verifyArchive = {}; // the real check
        bool checked = false;
        // The checking hook only records that the check ran.
        env.checking = [&] { checked = true; };

        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), env);

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QCOMPARE(bytes(outcome.archive), bytes(box.path("out/" + archive.toStdString())));
        QVERIFY(checked);
        QVERIFY(bin.calls().empty()); // no archiver
        // Only the archive in the output folder, hidden files included.
        QCOMPARE(QDir(toDisplay(box.path("out"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QString::fromUtf8(archive)});
        QVERIFY(stagingFiles(box).isEmpty());
        std::map<QByteArray, ZipEntry> want;
        // Entries come in pairs of name and source file; an empty source means a folder, with its
        // placeholder and date 0.
        for (qsizetype i = 0; i < entries.size(); i += 2)
            want[entries[i]] = entries[i + 1].isEmpty()
                ? ZipEntry{"<folder>", 0}
                : ZipEntry{readWholeFile(box.path(entries[i + 1].toStdString())), 981172801};
        std::map<QByteArray, ZipEntry> got = zipEntries(outcome.archive);
        for (auto& [name, e] : got)
            if (e.content == "<folder>")
                e.mtime = 0; // a folder's date is the staging's
        QCOMPARE(got.size(), want.size());
        QVERIFY(got == want);
        // Bytes as they are; the UTF-8 flag exactly where they are UTF-8
        // beyond ASCII; files deflated.
        const std::map<QByteArray, ZipRecord> directory = zipDirectory(outcome.archive);
        QCOMPARE(directory.size(), want.size());
        for (const auto& [name, record] : directory) {
            // Only names holding the UTF-8 bytes of é must carry the flag; the Latin-1 name must
            // not, since its bytes are not UTF-8.
            const bool utf8 = name.contains("\xc3\xa9");
            QVERIFY2(bool(record.flags & kUtf8NameFlag) == utf8, name.constData());
            // Names ending in '/' are folders and may use any method; every file must be deflated.
            if (!name.endsWith('/'))
                QCOMPARE(record.method, kDeflated);
        }
    }

    // A package is checked before delivery like any archive: one changed
    // after it was written is not delivered, nor one whose copies cannot be
    // read to compare it with (the reason names a copy by its place in the
    // job, not by the job folder), and an archive name already taken fails
    // before anything is written.
    void packageRefusals_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("damaged before its check") << "damaged";
        QTest::newRow("a copy gone before its check") << "copy gone";
        QTest::newRow("its name taken") << "taken";
    }
    void packageRefusals()
    {
        QFETCH(QString, why);
        Sandbox box;
        ArchiverBin bin(box);
        // 200000 bytes of noise, so the package is large enough to damage in the middle.
        box.writeFile("Quake/ctf/progs.dat", noise(200000));
        box.makeDir("out");
        if (why == "taken")
            box.writeFile("out/ctf.zip", "the user's own");
        PackEnvironment env = bin.environment();
        env.target = ArchiveTarget::Package;
        env.verifyArchive = {};
        // The hook runs before the check; it lists all of staging first and changes things only
        // afterwards, so the tree is not altered while the iterator walks it.
        env.checking = [&] {
            std::vector<fs::path> staged;
            for (const auto& e : fs::recursive_directory_iterator(box.path("staging")))
                staged.push_back(e.path());
            for (const fs::path& path : staged)
                if (why == "copy gone" && path.filename() == "progs.dat") {
                    fs::remove(path);
                } else if (why != "copy gone" && path.extension() == ".zip") {
                    QFile zip(toDisplay(path.native()));
                    QVERIFY(zip.open(QIODevice::ReadWrite));
                    zip.seek(zip.size() / 3);
                    zip.write("XXXX");
                }
        };

        const JobOutcome outcome = PackQ1Mod("ctf", box.path("Quake/"), box.path("out"), env);

        QVERIFY(!outcome.delivered);
        qInfo().noquote() << jobReason(outcome);
        if (why == "taken") {
            // A taken name ends with NameTaken before anything is written, and the user's zip
            // keeps its bytes.
            QCOMPARE(outcome.code, JobCode::NameTaken);
            QVERIFY(jobReason(outcome).contains(QLatin1String("already exists")));
            QCOMPARE(readWholeFile(box.path("out/ctf.zip")), QByteArray("the user's own"));
        } else {
            // Both damage cases end in a failed check, with nothing delivered to out.
            QCOMPARE(outcome.code, JobCode::CheckFailed);
            QCOMPARE(outcome.check.code, CheckCode::Failed);
            QVERIFY(jobReason(outcome).startsWith(QLatin1String("The archive failed its check")));
            QVERIFY(fs::is_empty(box.path("out")));
        }
        if (why == "copy gone") {
            QCOMPARE(outcome.check.found.problem, CheckProblem::SourceUnreadable);
            QVERIFY(jobReason(outcome).contains(QLatin1String("cannot be read to compare its \"ctf/progs.dat\"")));
            // The unreadable source is named by its place in the job, starting with "files/", not
            // by the job folder path.
            QVERIFY2(outcome.check.found.source.rfind("files/", 0) == 0, outcome.check.found.source.c_str());
        }
        QVERIFY(stagingFiles(box).isEmpty());
        QVERIFY2(namesNoJobFolder(box, jobReason(outcome)), qPrintable(jobReason(outcome)));
    }

    // The close-time clean-up of the staging tree:
    //   staging/baseq2/maps/        empty
    //   staging/job-a/              empty
    //   staging/job-b/kept.exe      ("holding a file" only)
    void closeTimeCleanUp_data()
    {
        QTest::addColumn<bool>("holdsFile");
        QTest::newRow("empty tree") << false;
        QTest::newRow("holding a file") << true;
    }
    void closeTimeCleanUp()
    {
        QFETCH(bool, holdsFile);
        Sandbox box;
        box.makeDir("staging/baseq2/maps");
        box.makeDir("staging/job-a");
        if (holdsFile)
            box.writeFile("staging/job-b/kept.exe", "archive");
        // The current folder is recorded so the check after the clean-up can show it was not
        // changed.
        const QString before = QDir::currentPath();

        removeStagingFolderIfEmpty(box.path("staging"));

        QCOMPARE(QDir::currentPath(), before);
        // The staging root survives only when a file still lies somewhere below it.
        QCOMPARE(fs::exists(box.path("staging")), holdsFile);
        // Empty subfolders go in both rows, even when the root has to stay.
        QVERIFY(!fs::exists(box.path("staging/baseq2")));
        QVERIFY(!fs::exists(box.path("staging/job-a")));
        if (holdsFile)
            QCOMPARE(readWholeFile(box.path("staging/job-b/kept.exe")), QByteArray("archive"));
    }
};

// Runs the slots with a Qt application that has no GUI.
QTEST_GUILESS_MAIN(TestArchiveJobs)
#include "tst_archivejobs.moc"
