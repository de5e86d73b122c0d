// The convert button: batches through fake archivers, then the whole tool end
// to end with the real stand-in archiver and 7-Zip.
#include "MainWindowFixture.h"

#include "core/FoundEntry.h"

#include <QRegularExpression>

#include "ArchiverBin.h"
#include "FakeArchiverPaths.h"
#include "components/CoolButton.h"
#include "ui/Unit2.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTextEdit>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Every case runs twice: with one job at a time and with four at once. What
// the user sees must not differ.
int gJobs = 1;

// A window whose archive jobs find only the fake archiver.
struct ConvertFixture : MainWindowFixture {
    ConvertFixture()
        : bin(box)
    {
        form->setBatchJobs(gJobs);
        form->packEnvironment() = bin.environment();
        // Every text the prompt window shows while the batch runs: its
        // first line in progress, the whole in shown.
        QObject::connect(form->Form2->Memo1, &QTextEdit::textChanged, form.get(), [this] {
            const QString text = form->Form2->promptText();
            shown << text;
            progress << text.section(QLatin1Char('\n'), 0, 0);
        });
        out = box.makeDir("out");
    }
    void select(const std::vector<Entry>& entries)
    {
        for (const Entry& e : entries)
            form->selectedList().add(e);
    }
    // The archive base names the fake archiver was asked for, in the order
    // they started; with jobs at once, sorted, since starts may overtake.
    QStringList archived() const
    {
        QStringList names;
        for (const ArchiverCall& c : bin.calls()) {
            const auto words = c.words;
            QString last = QString::fromUtf8(words.back());
            names << last;
        }
        if (gJobs > 1)
            names.sort();
        return names;
    }
    bool busyEnabled() const
    {
        for (QWidget* w :
             {static_cast<QWidget*>(form->cbmode), static_cast<QWidget*>(form->cbod), static_cast<QWidget*>(form->br),
              static_cast<QWidget*>(form->bl), static_cast<QWidget*>(form->bs), static_cast<QWidget*>(form->bgo)})
            if (!w->isEnabled())
                return false;
        return true;
    }

    ArchiverBin bin;
    PathString out;
    QStringList progress;
    QStringList shown;
};

} // namespace

class TestConvert : public QObject {
    Q_OBJECT
private slots:
    void mapsInDisplayOrder()
    {
        ConvertFixture f;
        const PathString b = f.box.writeFile("maps/b.bsp", "bbb");
        const PathString a = f.box.writeFile("maps/a.bsp", "aaa");
        f.form->foundList().add({"kept.bsp", "/kept.bsp"});
        f.pickMode("Maps");
        f.select({{"b.bsp", b}, {"a.bsp", a}});
        f.form->cbod->setEditText(toDisplay(f.out));
        f.form->bgoClick();
        f.waitForBatch();
        QCOMPARE(f.archived(), (QStringList{"a", "b"}));
        QVERIFY(fs::is_regular_file(fs::path(f.out) / "a.exe"));
        QVERIFY(fs::is_regular_file(fs::path(f.out) / "b.exe"));
        QCOMPARE(f.form->selectedList().count(), 0);
        QCOMPARE(f.displays(f.form->foundList()), QStringList{"kept.bsp"});
        // One message says how many went where.
        QCOMPARE(f.messages.size(), std::size_t(1));
        QCOMPARE(f.messages[0].text, QStringLiteral("2 archives packed into %1.").arg(toDisplay(f.out)));
        QVERIFY(f.busyEnabled());
        QVERIFY(f.form->Form2->isHidden());
        // The user's maps are untouched.
        QCOMPARE(readWholeFile(a), QByteArray("aaa"));
        if (gJobs == 1) {
            QVERIFY(f.progress.contains(QStringLiteral("Packing 1 of 2: a.bsp")));
            QVERIFY(f.progress.contains(QStringLiteral("Packing 2 of 2: b.bsp")));
        } else {
            QVERIFY2(f.progress.contains(QStringLiteral("Packing 1\u20132 of 2: a.bsp, b.bsp")),
                     qPrintable(f.progress.join('|')));
        }
    }

    // Below what is packed the prompt window says that the archive is being
    // checked (the check is made slow here) and how long the batch has run.
    void promptShowsCheckingAndTime()
    {
        ConvertFixture f;
        f.form->packEnvironment().verifyArchive = [](const ExpectedArchive&) {
            QThread::msleep(400);
            return CheckOutcome();
        };
        f.pickMode("Maps");
        f.select({{"a.bsp", f.box.writeFile("maps/a.bsp", "aaa")}});
        f.form->cbod->setEditText(toDisplay(f.out));
        f.form->bgoClick();
        f.waitForBatch();
        QVERIFY2(f.shown.contains(QStringLiteral("Packing 1 of 1: a.bsp\nchecking\nElapsed: 0:00")),
                 qPrintable(f.shown.join(u'|')));
        QVERIFY(fs::is_regular_file(fs::path(f.out) / "a.exe"));
    }

    // What is missing is said, one line each, and nothing starts. With no
    // mode there is nothing a batch could be.
    void refusals_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("withEntry");
        QTest::addColumn<QString>("message");
        const QString noFolder = QStringLiteral("Enter the output folder the archives go to.");
        const QString nothing = QStringLiteral("Nothing to convert: move entries to the selected list first.");
        QTest::newRow("empty output") << "Maps" << "" << true << noFolder;
        QTest::newRow("only spaces") << "Maps" << "   " << true << noFolder;
        QTest::newRow("nothing selected") << "Maps" << "OUT" << false << nothing;
        QTest::newRow("neither") << "Q1 MODs" << "" << false << noFolder + "\n" + nothing;
        QTest::newRow("no mode") << "" << "OUT" << true << "";
    }
    void refusals()
    {
        QFETCH(QString, mode);
        QFETCH(QString, output);
        QFETCH(bool, withEntry);
        QFETCH(QString, message);
        ConvertFixture f;
        if (!mode.isEmpty())
            f.pickMode(mode);
        if (withEntry)
            f.select({{"a.bsp", f.box.writeFile("a.bsp")}});
        f.form->cbod->setEditText(output == "OUT" ? toDisplay(f.out) : output);
        f.form->bgoClick();
        f.waitForBatch();
        QVERIFY(f.bin.calls().empty());
        QVERIFY(f.busyEnabled());
        QCOMPARE(f.form->selectedList().count(), withEntry ? 1 : 0);
        if (message.isEmpty()) {
            QVERIFY(f.messages.empty());
        } else {
            QCOMPARE(f.messages.size(), std::size_t(1));
            QCOMPARE(f.messages[0].text, message);
        }
    }

    void trailingSeparatorSameTarget_data()
    {
        QTest::addColumn<bool>("trailing");
        QTest::newRow("without") << false;
        QTest::newRow("with") << true;
    }
    void trailingSeparatorSameTarget()
    {
        QFETCH(bool, trailing);
        ConvertFixture f;
        f.pickMode("Maps");
        f.select({{"dm1.bsp", f.box.writeFile("q/dm1.bsp")}});
        f.form->cbod->setEditText(toDisplay(f.out) + (trailing ? "/" : ""));
        f.form->bgoClick();
        f.waitForBatch();
        QVERIFY(fs::is_regular_file(fs::path(f.out) / "dm1.exe"));
    }

    // Each entry is packed by the job of the mode that listed it, whatever
    // the mode box shows when it is converted: a MOD stays a MOD.
    void modModesDispatch_data()
    {
        QTest::addColumn<int>("listedBy");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QList<QByteArray>>("words");
        // What the archiver saw in its working folder: the job's copies of
        // the MOD's contents (Q1) or of the MOD folder (Q2).
        QTest::addColumn<QList<QByteArray>>("seen");
        const QList<QByteArray> q1{"a", "-r", "-sfx", "ctf"};
        const QList<QByteArray> q2{"a", "-r", "-sfx", "ctf", "ctf"};
        const QList<QByteArray> q1Seen{"progs.dat"};
        const QList<QByteArray> q2Seen{"ctf/progs.dat"};
        QTest::newRow("q1") << int(ModeKind::Q1Mods) << "Q1 MODs" << q1 << q1Seen;
        QTest::newRow("q2") << int(ModeKind::Q2Mods) << "Q2 MODs" << q2 << q2Seen;
        QTest::newRow("q1 converted in Maps mode") << int(ModeKind::Q1Mods) << "Maps" << q1 << q1Seen;
        QTest::newRow("q2 converted in Q1 MODs mode") << int(ModeKind::Q2Mods) << "Q1 MODs" << q2 << q2Seen;
    }
    void modModesDispatch()
    {
        QFETCH(int, listedBy);
        QFETCH(QString, mode);
        QFETCH(QList<QByteArray>, words);
        QFETCH(QList<QByteArray>, seen);
        ConvertFixture f;
        f.box.writeFile("quake/ctf/progs.dat", "p");
        f.pickMode(mode);
        f.select({*modEntry(f.box.path("quake/ctf"), ModeKind(listedBy))});
        f.form->cbod->setEditText(toDisplay(f.out));
        f.form->bgoClick();
        f.waitForBatch();
        const auto calls = f.bin.calls();
        QCOMPARE(calls.size(), std::size_t(1));
        // The archive's name is a path into the job's own staging folder.
        QList<QByteArray> actual = calls[0].words;
        QVERIFY(actual.size() > 3 && actual[3].startsWith(f.form->packEnvironment().stagingFolder.c_str()));
        actual[3] = actual[3].mid(actual[3].lastIndexOf('/') + 1);
        QCOMPARE(actual, words);
        QVERIFY2(calls[0].cwd.startsWith(f.form->packEnvironment().stagingFolder.c_str()), calls[0].cwd.constData());
        QCOMPARE(calls[0].files, seen);
        QVERIFY(fs::is_regular_file(fs::path(f.out) / "ctf.exe"));
        QCOMPARE(f.form->selectedList().count(), 0);
    }

    void modNameThatIsNotText()
    {
        // root/quake/caf\xe9/gamex86.dll: a Latin-1 folder name, found by a
        // search, must reach the archiver with its own bytes.
        ConvertFixture f;
        const std::string name = "caf\xe9";
        f.box.writeFile("quake/" + name + "/gamex86.dll", "g");
        f.pickMode("Q2 MODs");
        TBrowseDirectoryDlg::setNextAnswer(f.at("quake"));
        f.form->bsClick();
        f.waitForSearch();
        QCOMPARE(f.form->foundList().count(), 1);
        f.form->lbf->selectAll();
        f.form->brClick();
        f.form->cbod->setEditText(toDisplay(f.out));
        f.form->bgoClick();
        f.waitForBatch();
        const auto calls = f.bin.calls();
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(calls[0].words.back(), QByteArray::fromStdString(name));
        QVERIFY(fs::is_regular_file(fs::path(f.out) / (name + ".exe")));
        QVERIFY(f.complaints().empty());
    }

    void failureInTheMiddle()
    {
        // b.exe is already in the output folder: b must fail without being
        // built, leave the old b.exe alone, and the batch must go on with c.
        ConvertFixture f;
        f.bin.setMode("slow a 200\n"); // with jobs at once, b fails while a runs
        f.box.writeFile("out/b.exe", "older archive");
        f.pickMode("Maps");
        f.select({{"a.bsp", f.box.writeFile("m/a.bsp")},
                  {"b.bsp", f.box.writeFile("m/b.bsp")},
                  {"c.bsp", f.box.writeFile("m/c.bsp")}});
        f.form->cbod->setEditText(toDisplay(f.out));
        f.form->bgoClick();
        f.waitForBatch();
        QCOMPARE(f.archived(), (QStringList{"a", "c"}));
        QCOMPARE(f.displays(f.form->selectedList()), QStringList{"b.bsp"});
        QCOMPARE(readWholeFile(f.box.path("out/b.exe")), QByteArray("older archive"));
        QVERIFY(fs::is_regular_file(fs::path(f.out) / "c.exe"));
        QCOMPARE(f.messages.size(), std::size_t(1));
        QVERIFY2(f.messages[0].text.contains(QStringLiteral("b.bsp")), qPrintable(f.messages[0].text));
        QVERIFY(!f.messages[0].text.contains(QStringLiteral("a.bsp")));
        QVERIFY(f.busyEnabled());
        // Converting again retries exactly the one that failed.
        fs::remove(fs::path(f.out) / "b.exe");
        f.messages.clear();
        f.form->bgoClick();
        f.waitForBatch();
        QCOMPARE(f.form->selectedList().count(), 0);
        QVERIFY(fs::is_regular_file(fs::path(f.out) / "b.exe"));
        QVERIFY(f.complaints().empty());
    }

    void archiverMissing()
    {
        ConvertFixture f;
        f.form->packEnvironment().programSearchPath = {f.box.makeDir("empty bin")};
        f.pickMode("Q1 MODs");
        f.box.writeFile("quake/ctf/progs.dat");
        f.select({*modEntry(f.box.path("quake/ctf"), ModeKind::Q1Mods)});
        f.form->cbod->setEditText(toDisplay(f.out));
        f.form->bgoClick();
        f.waitForBatch();
        QCOMPARE(f.form->selectedList().count(), 1);
        QCOMPARE(f.messages.size(), std::size_t(1));
        QVERIFY(f.messages[0].text.contains(QStringLiteral("ctf")));
    }

    void closeCleansStaging_data()
    {
        QTest::addColumn<bool>("leftover");
        QTest::newRow("empty staging removed") << false;
        QTest::newRow("staging holding a file kept") << true;
    }
    void closeCleansStaging()
    {
        QFETCH(bool, leftover);
        ConvertFixture f;
        f.pickMode("Maps");
        f.select({{"a.bsp", f.box.writeFile("m/a.bsp")}});
        f.form->cbod->setEditText(toDisplay(f.out));
        f.form->bgoClick();
        f.waitForBatch();
        // The batch took its folder in the staging folder with it.
        const fs::path staging = f.form->packEnvironment().stagingFolder;
        QVERIFY(!fs::exists(staging));
        if (leftover)
            f.box.writeFile("staging/job-old/baseq2/maps/b.bsp", "kept");
        f.form->close();
        QCOMPARE(fs::exists(staging), leftover);
        if (leftover)
            QCOMPARE(readWholeFile(f.box.path("staging/job-old/baseq2/maps/b.bsp")), QByteArray("kept"));
    }

    void closingDuringBatch()
    {
        // The window is closed while the first jobs hang: their archivers,
        // and whatever those started, are stopped at once; nothing else
        // starts; every entry stays; no message waits for anyone.
        ConvertFixture f;
        f.bin.setMode("hangkids");
        f.pickMode("Maps");
        f.select({{"a.bsp", f.box.writeFile("m/a.bsp")},
                  {"b.bsp", f.box.writeFile("m/b.bsp")},
                  {"c.bsp", f.box.writeFile("m/c.bsp")},
                  {"d.bsp", f.box.writeFile("m/d.bsp")},
                  {"e.bsp", f.box.writeFile("m/e.bsp")}});
        f.form->cbod->setEditText(toDisplay(f.out));
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        const std::size_t running = std::size_t(std::min(gJobs, 5));
        QElapsedTimer timer;
        timer.start();
        f.form->bgoClick();
        // Close once every job under way has its archiver and child up. The
        // question is answered with its default, Stop and quit.
        QTRY_VERIFY(f.bin.pids().size() == 2 * running);
        f.form->close();
        QCOMPARE(f.messages.size(), std::size_t(1));
        QCOMPARE(f.messages[0].text, QStringLiteral("A conversion is running. Stop it and quit?"));
        f.messages.clear();
        f.waitForBatch();
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(f.bin.calls().size(), running);
        for (int pid : f.bin.pids())
            // A killed child of the archiver is gone a moment after the kill.
            QTRY_VERIFY2_WITH_TIMEOUT(!processAlive(pid), qPrintable(QString::number(pid)), 2000);
        QCOMPARE(f.form->selectedList().count(), 5);
        QVERIFY(f.messages.empty());
        QVERIFY(!f.form->isVisible());
        QVERIFY(fs::is_empty(f.out));
    }

    void stopButtonStopsBatch()
    {
        // bgo pressed again mid-batch stops it: the hanging archivers end,
        // the delivered entry leaves the list, the rest stay, and the
        // message says which were stopped and which never started.
        ConvertFixture f;
        f.bin.setMode("hangon b\nhangon c\nhangon d\nhangon e\nhangon f\n");
        f.pickMode("Maps");
        f.select({{"a.bsp", f.box.writeFile("m/a.bsp")},
                  {"b.bsp", f.box.writeFile("m/b.bsp")},
                  {"c.bsp", f.box.writeFile("m/c.bsp")},
                  {"d.bsp", f.box.writeFile("m/d.bsp")},
                  {"e.bsp", f.box.writeFile("m/e.bsp")},
                  {"f.bsp", f.box.writeFile("m/f.bsp")}});
        f.form->cbod->setEditText(toDisplay(f.out));
        bool pressed = false;
        f.form->bgoClick();
        // Press once every slot holds a hanging archiver.
        QTRY_VERIFY(f.bin.calls().size() >= std::size_t(gJobs == 1 ? 2 : 5));
        QVERIFY(f.form->bgo->isEnabled());
        pressed = true;
        f.form->bgoClick();
        f.waitForBatch();
        QVERIFY(pressed);
        QVERIFY(fs::is_regular_file(fs::path(f.out) / "a.exe"));
        QVERIFY(!fs::exists(fs::path(f.out) / "b.exe"));
        QCOMPARE(f.displays(f.form->selectedList()), (QStringList{"b.bsp", "c.bsp", "d.bsp", "e.bsp", "f.bsp"}));
        for (int pid : f.bin.pids())
            QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 2000);
        QCOMPARE(f.messages.size(), std::size_t(1));
        const QString text = f.messages[0].text;
        // Counts first, then the names grouped under their headings.
        const QRegularExpression summary(
            QStringLiteral("^Stopped: 1 packed, (\\d) stopped, (\\d) not started\\. What was not packed stays in the "
                           "selected list\\.\n\n"));
        const QRegularExpressionMatch m = summary.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        QCOMPARE(m.captured(1).toInt() + m.captured(2).toInt(), 5);
        QVERIFY2(text.contains(QStringLiteral("Stopped while being packed:\n    b.bsp\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Not started:\n")) == (m.captured(2).toInt() > 0), qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral("    f.bsp")));
        QVERIFY(!text.contains(QStringLiteral("a.bsp")));
        QVERIFY(f.busyEnabled());
        QVERIFY(!f.form->isConvertShownAsStop());
    }

    // While a batch runs the handler has returned and the window takes
    // input, but only its stop: the add button, the arrows and the boxes
    // rest until the batch has ended; then they are as before.
    void controlsRestDuringBatch()
    {
        ConvertFixture f;
        f.bin.setMode("hangkids");
        f.box.writeFile("quake/ctf/progs.dat");
        f.pickMode("Q1 MODs");
        QVERIFY(f.form->badd->isEnabled());
        f.select({*modEntry(f.box.path("quake/ctf"), ModeKind::Q1Mods)});
        f.form->cbod->setEditText(toDisplay(f.out));
        f.form->bgoClick();
        QVERIFY(f.form->batchRunning());
        QTRY_VERIFY(!f.bin.calls().empty());
        QVERIFY(!f.form->badd->isEnabled());
        for (QWidget* w :
             {static_cast<QWidget*>(f.form->cbmode), static_cast<QWidget*>(f.form->cbod),
              static_cast<QWidget*>(f.form->br), static_cast<QWidget*>(f.form->bl), static_cast<QWidget*>(f.form->bs)})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(f.form->bgo->isEnabled());
        QVERIFY(!f.form->dropFits(f.at("quake/ctf")));
        f.form->bgoClick(); // stops it
        f.waitForBatch();
        QVERIFY(f.form->badd->isEnabled());
        QVERIFY(f.busyEnabled());
        QCOMPARE(f.form->selectedList().count(), 1);
    }

    void sameNameEarlierWins()
    {
        // m1/dm1.bsp ("first") and m2/dm1.bsp ("second"), the first slow, so
        // that were both packed at once the later would be done first: the
        // earlier in display order gets dm1.exe, the other fails and stays.
        ConvertFixture f;
        f.bin.setMode("slowwith first 1000\n");
        f.pickMode("Maps");
        const PathString first = f.box.writeFile("m1/dm1.bsp", "first");
        const PathString second = f.box.writeFile("m2/dm1.bsp", "second");
        f.select({{"dm1.bsp", first}, {"e1m1.bsp", f.box.writeFile("m1/e1m1.bsp")}, {"dm1.bsp", second}});
        f.form->cbod->setEditText(toDisplay(f.out));
        f.form->bgoClick();
        f.waitForBatch();
        QVERIFY(readWholeFile(f.box.path("out/dm1.exe")).contains("first"));
        QVERIFY(fs::is_regular_file(fs::path(f.out) / "e1m1.exe"));
        QCOMPARE(f.pathsOf(f.form->selectedList()), QStringList{toDisplay(second)});
        QCOMPARE(f.messages.size(), std::size_t(1));
    }

    void outputFolderCheckedFirst_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("says");
        QTest::newRow("relative") << "out"
                                  << "is not a full path";
        QTest::newRow("missing") << "@/nowhere"
                                 << "does not exist";
        QTest::newRow("a file") << "@/file"
                                << "is not a folder";
    }
    void outputFolderCheckedFirst()
    {
        QFETCH(QString, typed);
        QFETCH(QString, says);
        ConvertFixture f;
        f.box.writeFile("file", "x");
        f.pickMode("Maps");
        f.select({{"a.bsp", f.box.writeFile("m/a.bsp")}, {"b.bsp", f.box.writeFile("m/b.bsp")}});
        f.form->cbod->setEditText(typed.replace('@', f.at()));
        f.form->bgoClick();
        f.waitForBatch();
        QVERIFY(f.bin.calls().empty());
        QCOMPARE(f.form->selectedList().count(), 2);
        QCOMPARE(f.messages.size(), std::size_t(1));
        QVERIFY2(f.messages[0].text.contains(says), qPrintable(f.messages[0].text));
        QVERIFY(f.busyEnabled());
    }

    void homeFolderExpanded()
    {
        ConvertFixture f;
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(f.box.rootString()));
        f.pickMode("Maps");
        f.select({{"a.bsp", f.box.writeFile("m/a.bsp")}});
        f.form->cbod->setEditText(QStringLiteral("~/out"));
        f.form->bgoClick();
        f.waitForBatch();
        qputenv("HOME", home);
        QVERIFY(fs::is_regular_file(fs::path(f.out) / "a.exe"));
        QVERIFY(f.complaints().empty());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failed = 0;
    for (int jobs : {1, 4}) {
        gJobs = jobs;
        qInfo("---- %d job(s) at once", jobs);
        TestConvert test;
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}
#include "tst_convert.moc"
