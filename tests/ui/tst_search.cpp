// Searching from the main window: the prompt, the path test, the three modes
// on small trees, and adding MOD folders by hand.
#include "MainWindowFixture.h"

#include "components/CoolButton.h"
#include "core/EntryListModel.h"
#include "scanner/TreeScan.h"
#include "ui/Unit2.h"

#include <QSemaphore>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <stdexcept>

namespace {
// Shown for every folder answer that a search or an add refuses. rejectedFolder checks its title
// apart from the text.
const QString kMessage = QStringLiteral("Please choose a drive or directory!");
}

// Each test slot builds its own MainWindowFixture, so every case starts with a fresh window and
// sandbox. bsClick and baddClick both ask for a folder, so the answer is set beforehand with
// setNextAnswer, or with setChooser when the test must also look at the window while it asks.
class TestSearch : public QObject {
    Q_OBJECT
private slots:
    // Masks are compared in sorted order. For Q2 the five library names sort as gameaarch64.so,
    // gamei386.so, gamex86.dll, gamex86_64.dll, gamex86_64.so, so "mask" is the first of these.
    void prompts_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("mask");     // the first mask, in sorted order
        QTest::addColumn<QString>("allMasks"); // every mask, as comma text
        QTest::newRow("maps") << "Maps"
                              << "Please specify a directory where I will start my search for Maps"
                              << "*.bsp"
                              << "*.bsp";
        QTest::newRow("q1") << "Q1 MODs"
                            << "Please specify a directory where I will start my search for Quake 1 MODS"
                            << "progs.dat"
                            << "progs.dat";
        QTest::newRow("q2") << "Q2 MODs"
                            << "Please specify a directory where I will start my search for Quake 2 MODS"
                            << "gameaarch64.so"
                            << "gameaarch64.so,gamei386.so,gamex86.dll,gamex86_64.dll,gamex86_64.so";
    }
    void prompts()
    {
        QFETCH(QString, mode);
        QFETCH(QString, prompt);
        QFETCH(QString, mask);
        QFETCH(QString, allMasks);
        MainWindowFixture f;
        f.pickMode(mode);
        QString shown;
        bool visible = false;
        // The chooser runs while the folder is being asked for. It records the prompt and whether
        // Form2 is up at that moment, then answers with the sandbox root. Nothing is written
        // there, so every mode finds 0.
        TBrowseDirectoryDlg::setChooser([&](QWidget*) {
            shown = f.form->Form2->promptText();
            visible = f.form->Form2->isVisible();
            return f.at();
        });
        f.form->bsClick();
        f.waitForSearch();
        QCOMPARE(shown, prompt);
        QVERIFY(visible);
        // The search ends by saying what it found, for a while.
        QVERIFY(f.form->Form2->isVisible());
        // Maps mode counts "maps"; both MOD modes count "MODs".
        QCOMPARE(f.form->Form2->promptText(),
                 mode == QLatin1String("Maps") ? QStringLiteral("0 maps found") : QStringLiteral("0 MODs found"));
        QVERIFY(f.messages.empty());
        // FileMask gives only the first mask; FileMaskCommaText gives all of them, so both are
        // checked to see that the mode set the whole list.
        QCOMPARE(f.form->TreeScanner1->FileMask(), mask);
        QCOMPARE(f.form->TreeScanner1->FileMaskCommaText(), allMasks);
    }

    // The three refused answers: an empty string (the dialog cancelled), a relative path and a
    // path in network-share form.
    void rejectedFolder_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancelled") << "";
        QTest::newRow("relative path") << "games/quake";
        QTest::newRow("network path") << "\\\\server\\share";
    }
    // Entries are put in both lists first: a refused folder still clears them. It also gives
    // exactly one message and leaves every control enabled again.
    void rejectedFolder()
    {
        QFETCH(QString, answer);
        MainWindowFixture f;
        f.pickMode("Maps");
        f.form->foundList().add({"old.bsp", "/old.bsp"});
        f.form->selectedList().add({"sel.bsp", "/sel.bsp"});
        TBrowseDirectoryDlg::setNextAnswer(answer);
        f.form->bsClick();
        f.waitForSearch();
        QCOMPARE(f.messages.size(), std::size_t(1));
        QCOMPARE(f.messages[0].text, kMessage);
        QCOMPARE(f.messages[0].title, QStringLiteral("Trelvik"));
        QCOMPARE(f.form->foundList().count(), 0);
        QCOMPARE(f.form->selectedList().count(), 0);
        // The casts turn widgets of different types into one initializer list of QWidget pointers.
        for (QWidget* w : {static_cast<QWidget*>(f.form->cbmode), static_cast<QWidget*>(f.form->cbod),
                           static_cast<QWidget*>(f.form->br), static_cast<QWidget*>(f.form->bl),
                           static_cast<QWidget*>(f.form->bs), static_cast<QWidget*>(f.form->bgo)})
            QVERIFY(w->isEnabled());
    }

    // root/
    //   id1/maps/dm1.bsp   (5 bytes)
    //   id1/maps/E1M1.BSP
    //   other/dm1.bsp
    //   readme.txt
    void mapsWithTwoOfTheSameName()
    {
        // The settings file offers /q1/maps as the Maps output folder. The text set later with
        // setEditText comes from code, not the keyboard, so it never joins the offered items.
        MainWindowFixture f("[Quake 1]\nMaps=/q1/maps\n");
        f.box.writeFile("id1/maps/dm1.bsp", "12345");
        f.box.writeFile("id1/maps/E1M1.BSP");
        f.box.writeFile("other/dm1.bsp");
        f.box.writeFile("readme.txt");
        f.pickMode("Maps");
        f.form->cbod->setEditText("/typed/before");
        TBrowseDirectoryDlg::setNextAnswer(f.at());
        f.form->bsClick();
        f.waitForSearch();
        // The sort ignores letter case, since "dm1" comes before "E1M1", though 'E' is below 'd'
        // in ASCII. The two dm1.bsp entries tie on display and fall in path order, id1/maps before
        // other.
        QCOMPARE(f.displays(f.form->foundList()), (QStringList{"dm1.bsp", "dm1.bsp", "E1M1.BSP"}));
        QCOMPARE(f.pathsOf(f.form->foundList()),
                 (QStringList{f.at("id1/maps/dm1.bsp"), f.at("other/dm1.bsp"), f.at("id1/maps/E1M1.BSP")}));
        QCOMPARE(f.form->lbf->model()->rowCount(), 3); // shown, not only held
        // A folder typed before the search gives way to the placeholder.
        QCOMPARE(f.form->cbod->currentText(), QString());
        QCOMPARE(f.outputItems(), QStringList{"/q1/maps"});
        QVERIFY(f.form->bs->isEnabled());
    }

    // root/
    //   baseq2/gamex86.dll
    //   ctf/gamex86.dll, ctf/gamex86_64.dll, ctf/gamei386.so   (listed once)
    //   ctf/maps/q2ctf1.bsp
    //   lithium/gamex86_64.so
    //   rogue/GAMEAARCH64.SO
    //   docs/readme.txt
    void q2Mods()
    {
        MainWindowFixture f;
        f.box.writeFile("baseq2/gamex86.dll");
        f.box.writeFile("ctf/gamex86.dll");
        f.box.writeFile("ctf/gamex86_64.dll");
        f.box.writeFile("ctf/gamei386.so");
        f.box.writeFile("ctf/maps/q2ctf1.bsp");
        f.box.writeFile("lithium/gamex86_64.so");
        f.box.writeFile("rogue/GAMEAARCH64.SO");
        f.box.writeFile("docs/readme.txt");
        f.pickMode("Q2 MODs");
        TBrowseDirectoryDlg::setNextAnswer(f.at());
        f.form->bsClick();
        f.waitForSearch();
        // Each MOD folder is listed once, by its name, with its parent folder plus "/" as its
        // path. Here: ctf has three matching files but one entry, rogue matches despite upper
        // case, docs holds no mask file, and ctf/maps/q2ctf1.bsp is ignored in this mode. That
        // makes four entries, all with the root as path.
        QCOMPARE(f.displays(f.form->foundList()), (QStringList{"baseq2", "ctf", "lithium", "rogue"}));
        QCOMPARE(f.pathsOf(f.form->foundList()), QStringList(4, f.at() + "/"));
    }

    // root/Games/Quake/mymod/PROGS.DAT   (letter case does not matter)
    // root/Games/Quake/id1/progs.dat
    void nestedQ1Mod()
    {
        MainWindowFixture f;
        f.box.writeFile("Games/Quake/mymod/PROGS.DAT");
        f.box.writeFile("Games/Quake/id1/progs.dat");
        f.pickMode("Q1 MODs");
        TBrowseDirectoryDlg::setNextAnswer(f.at());
        f.form->bsClick();
        f.waitForSearch();
        // Two levels below the chosen root still count. Both MODs share Games/Quake/ as their
        // path, and id1 sorts before mymod.
        QCOMPARE(f.displays(f.form->foundList()), (QStringList{"id1", "mymod"}));
        QCOMPARE(f.pathsOf(f.form->foundList()), (QStringList{f.at("Games/Quake") + "/", f.at("Games/Quake") + "/"}));
    }

    void searchClearsBothListsAndRunsLive()
    {
        MainWindowFixture f;
        f.box.writeFile("a/x.bsp");
        f.box.writeFile("b/y.bsp");
        f.pickMode("Maps");
        f.form->foundList().add({"old.bsp", "/old.bsp"});
        f.form->selectedList().add({"sel.bsp", "/sel.bsp"});
        TBrowseDirectoryDlg::setNextAnswer(f.at());
        // Runs while the search is inside its first folder: the search waits
        // there until the checks are done.
        QSemaphore inside;
        QSemaphore checked;
        std::atomic<bool> held{false};
        f.form->TreeScanner1->setOnDirectoryDone([&](TTreeScanner*) {
            if (!held.exchange(true)) {
                inside.release();
                checked.tryAcquire(1, 10000);
            }
        });
        bool ranDuringSearch = false;
        bool busyDisabled = false;
        bool liveAsItShould = false;
        QString progress;
        // A zero-delay timer fires only once the event loop runs, which is when the test is
        // waiting on the search.
        QTimer::singleShot(0, f.form.get(), [&] {
            inside.tryAcquire(1, 10000);
            ranDuringSearch = f.form->TreeScanner1->SearchInProgress();
            busyDisabled = !f.form->cbmode->isEnabled() && !f.form->cbod->isEnabled() && !f.form->bgo->isEnabled();
            // The arrows work on what is found; the search button stops.
            liveAsItShould = f.form->br->isEnabled() && f.form->bl->isEnabled() && f.form->bs->isEnabled()
                && f.form->bs->accessibleName() == QLatin1String("Stop searching");
            // Read only if Form2 is up. An empty string then fails the startsWith check below, and
            // the message shows what was seen.
            progress = f.form->Form2->isVisible() ? f.form->Form2->promptText() : QString();
            checked.release();
        });
        f.form->bsClick();
        f.waitForSearch();
        QVERIFY(ranDuringSearch);
        QVERIFY(busyDisabled);
        QVERIFY(liveAsItShould);
        // Only the first line of the progress text is fixed. Whatever follows the newline is not
        // checked.
        QVERIFY2(progress.startsWith(QLatin1String("Searching: 0 folders, 0 found\n")), qPrintable(progress));
        // Once finished, the prompt holds the count and the button's accessible name returns from
        // "Stop searching" to "Search".
        QCOMPARE(f.form->Form2->promptText(), QStringLiteral("2 maps found"));
        QCOMPARE(f.form->bs->accessibleName(), QStringLiteral("Search"));
        QCOMPARE(f.displays(f.form->foundList()), (QStringList{"x.bsp", "y.bsp"}));
        QCOMPARE(f.form->selectedList().count(), 0);
        QVERIFY(f.form->br->isEnabled());
    }

    // root/{a,b,c,d,e}/N.bsp: the search button, pressed while c is read,
    // stops the search before d; a, b and c stay listed, nothing is said,
    // and the next search runs whole.
    void stoppedSearchKeepsWhatWasFound()
    {
        MainWindowFixture f;
        for (const char* folder : {"a", "b", "c", "d", "e"})
            f.box.writeFile(std::string(folder) + "/" + folder + ".bsp");
        f.pickMode("Maps");
        TBrowseDirectoryDlg::setNextAnswer(f.at());
        // The same scanner runs the next search: the click comes once.
        std::atomic<bool> clicked{false};
        // Runs on the search thread. The click is handed to the window's thread with
        // BlockingQueuedConnection. The search thread therefore waits until the click handler has
        // run, so the stop is requested while c is still being read.
        f.form->TreeScanner1->setOnDirectoryFound([&](TTreeScanner* s) {
            // The handler runs on the search's thread; the click, on the window's.
            if (s->FileFound().find("/c/") != PathString::npos && !clicked.exchange(true))
                QMetaObject::invokeMethod(
                    f.form->bs, [&] { QTest::mouseClick(f.form->bs, Qt::LeftButton); }, Qt::BlockingQueuedConnection);
        });
        f.form->bsClick();
        f.waitForSearch();
        QCOMPARE(f.displays(f.form->foundList()), (QStringList{"a.bsp", "b.bsp", "c.bsp"}));
        QVERIFY(f.messages.empty());
        QVERIFY(!f.form->searchRunning());
        QVERIFY(f.form->cbmode->isEnabled() && f.form->bgo->isEnabled() && f.form->bs->isEnabled());
        QCOMPARE(f.form->bs->accessibleName(), QStringLiteral("Search"));
        // A stopped search hides Form2, whereas a finished one leaves it up with the count.
        QVERIFY(f.form->Form2->isHidden());
        TBrowseDirectoryDlg::setNextAnswer(f.at());
        f.form->bsClick();
        f.waitForSearch();
        // All five are found: the stop from the first search does not carry into this one.
        QCOMPARE(f.form->foundList().count(), 5);
    }

    // root/a/x.bsp, root/b/progs.dat: the search fails on entering b.
    void searchThatFailsMidway()
    {
        MainWindowFixture f;
        f.box.writeFile("a/x.bsp");
        f.box.writeFile("b/progs.dat");
        f.pickMode("Maps");
        TBrowseDirectoryDlg::setNextAnswer(f.at());
        // The same scanner runs the next search: it fails once.
        std::atomic<bool> failed{false};
        // Thrown on the search thread the first time a path under b is reported. The test expects
        // its text in the one message, and expects x.bsp, found before it, to stay listed.
        f.form->TreeScanner1->setOnDirectoryFound([&](TTreeScanner* s) {
            if (s->FileFound().find("/b/") != PathString::npos && !failed.exchange(true))
                throw std::runtime_error("out of memory");
        });
        f.form->bsClick();
        f.waitForSearch();
        QCOMPARE(f.displays(f.form->foundList()), QStringList{"x.bsp"});
        QCOMPARE(f.messages.size(), std::size_t(1));
        QVERIFY(f.messages[0].text.contains(QStringLiteral("out of memory")));
        QVERIFY(f.form->bs->isEnabled());
        // The next search, in another mode, really uses that mode's mask.
        f.messages.clear();
        f.pickMode("Q1 MODs");
        TBrowseDirectoryDlg::setNextAnswer(f.at());
        f.form->bsClick();
        f.waitForSearch();
        // In Maps mode b/progs.dat matched nothing. Now it yields the MOD "b", showing that the Q1
        // mask replaced the Maps mask.
        QCOMPARE(f.displays(f.form->foundList()), QStringList{"b"});
        QVERIFY(f.messages.empty());
    }

    // root/a/x.bsp, root/b/, root/c/, root/d/z.bsp: b and c vanish once the
    // search is inside a, so they cannot be read. The list holds what was
    // found and one message after the search says how many folders could not
    // be read, naming each with why.
    void unreadableFoldersAreTold()
    {
        MainWindowFixture f;
        f.box.writeFile("a/x.bsp");
        f.box.makeDir("b");
        f.box.makeDir("c");
        f.box.writeFile("d/z.bsp");
        f.pickMode("Maps");
        TBrowseDirectoryDlg::setNextAnswer(f.at());
        // FileFound reports a folder with a trailing "/", hence the compare with path("a/").
        // std::filesystem::remove deletes only empty folders, which is why b and c are made
        // without files.
        f.form->TreeScanner1->setOnDirectoryFound([&](TTreeScanner* s) {
            if (s->FileFound() == f.box.path("a/")) {
                std::filesystem::remove(f.box.path("b"));
                std::filesystem::remove(f.box.path("c"));
            }
        });
        f.form->bsClick();
        f.waitForSearch();
        QCOMPARE(f.displays(f.form->foundList()), (QStringList{"x.bsp", "z.bsp"}));
        QCOMPARE(f.messages.size(), std::size_t(1));
        const QString text = f.messages[0].text;
        // Each unreadable folder is named with its error text; ENOENT reads "No such file or
        // directory".
        QVERIFY2(text.startsWith(QStringLiteral("2 folders could not be read.")), qPrintable(text));
        QVERIFY2(text.contains(f.at("b") + QStringLiteral(": No such file or directory")), qPrintable(text));
        QVERIFY2(text.contains(f.at("c") + QStringLiteral(": No such file or directory")), qPrintable(text));
        QVERIFY(f.form->bs->isEnabled());

        // The next search starts counting afresh: nothing to tell.
        f.messages.clear();
        // An empty handler removes the hook, so the second search reads b-less, c-less folders
        // without deleting anything.
        f.form->TreeScanner1->setOnDirectoryFound({});
        TBrowseDirectoryDlg::setNextAnswer(f.at());
        f.form->bsClick();
        f.waitForSearch();
        QVERIFY(f.messages.empty());
    }

    // Names as the file system has them reach the found list whole: on Linux
    // ":" and "\\" are letters, not separators.
    void oddNamesListedWhole()
    {
        MainWindowFixture f;
        // The names hold a colon, a backslash, a leading dash, a newline and a lone 0xE9 byte,
        // which is not valid UTF-8. Each must survive as one file name.
        const QList<QByteArray> names = {"dm:1.bsp", "a\\b.bsp", "-rf.bsp", "new\nline.bsp", "caf\xe9.bsp"};
        for (const QByteArray& n : names)
            f.box.writeFile("maps/" + n.toStdString(), "map");
        f.pickMode("Maps");
        TBrowseDirectoryDlg::setNextAnswer(f.at("maps"));
        f.form->bsClick();
        f.waitForSearch();
        QStringList displays;
        std::vector<PathString> paths;
        for (int i = 0; i < f.form->foundList().count(); ++i) {
            displays << f.form->foundList().at(i).display;
            paths.push_back(f.form->foundList().at(i).path);
        }
        QStringList expected;
        std::vector<PathString> expectedPaths;
        for (const QByteArray& n : names) {
            expected << toDisplay(n.toStdString());
            expectedPaths.push_back(f.box.path("maps/" + n.toStdString()));
        }
        // Order is not checked here. Displays are matched by count and containment, and raw paths
        // are compared as sorted byte strings.
        QCOMPARE(displays.size(), expected.size());
        for (const QString& e : expected)
            QVERIFY2(displays.contains(e), qPrintable(e));
        std::sort(paths.begin(), paths.end());
        std::sort(expectedPaths.begin(), expectedPaths.end());
        QVERIFY(paths == expectedPaths);
    }

    // No mode is picked. bsClick then never asks for a folder, and the found list keeps its entry.
    void noModeNoSearch()
    {
        MainWindowFixture f;
        f.form->foundList().add({"kept.bsp", "/kept.bsp"});
        bool asked = false;
        TBrowseDirectoryDlg::setChooser([&](QWidget*) {
            asked = true;
            return f.at();
        });
        f.form->bsClick();
        f.waitForSearch();
        QVERIFY(!asked);
        QCOMPARE(f.form->foundList().count(), 1);
    }

    // The second add of one MOD, by its path or through a link to its
    // parent, says it is listed and adds nothing; the list is not cleared.
    void addModTwice_data()
    {
        QTest::addColumn<QString>("again");
        QTest::newRow("the same path") << "quake/ctf";
        QTest::newRow("through a linked parent") << "linked/ctf";
    }
    void addModTwice()
    {
        QFETCH(QString, again);
        MainWindowFixture f;
        f.box.writeFile("quake/ctf/progs.dat");
        // "linked" points at "quake", so linked/ctf reaches the same folder by another path.
        std::filesystem::create_directory_symlink(f.box.path("quake"), f.box.path("linked"));
        f.pickMode("Q1 MODs");
        f.form->foundList().add({"aaa", "/x/"});
        QString shown;
        // takeFirst gives the first baddClick the real path and the second the variant under test.
        QStringList answers{f.at("quake/ctf"), f.at(again.toStdString())};
        TBrowseDirectoryDlg::setChooser([&](QWidget*) {
            shown = f.form->Form2->promptText();
            return answers.takeFirst();
        });
        f.form->baddClick();
        f.form->baddClick();
        QCOMPARE(shown, QStringLiteral("Please specify the directory of a(nother) Quake 1 MODS"));
        // "aaa" stays first and is not removed, showing the add neither clears nor reorders.
        // mid(1) skips its made-up path. The one ctf entry keeps the real quake/ parent, even in
        // the linked case.
        QCOMPARE(f.displays(f.form->foundList()), (QStringList{"aaa", "ctf"}));
        QCOMPARE(f.pathsOf(f.form->foundList()).mid(1), (QStringList{f.at("quake") + "/"}));
        QCOMPARE(f.messages.size(), std::size_t(1));
        QVERIFY2(f.messages[0].text.endsWith(QLatin1String("ctf is already listed.")), qPrintable(f.messages[0].text));
    }

    // A folder that holds none of the mode's files is asked about: added
    // only when the answer is yes.
    void addFolderWithoutTheModesFile_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::newRow("q1, no") << "Q1 MODs" << false << "holds no progs.dat. Add it anyway?";
        QTest::newRow("q1, yes") << "Q1 MODs" << true << "holds no progs.dat. Add it anyway?";
        QTest::newRow("q2, no") << "Q2 MODs" << false << "holds no gamex86.dll. Add it anyway?";
    }
    void addFolderWithoutTheModesFile()
    {
        QFETCH(QString, mode);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        MainWindowFixture f;
        f.box.writeFile("quake/id1/pak0.pak");
        f.pickMode(mode);
        QString asked;
        // Replaces the yes/no question. It records the text and answers with the row's choice.
        MessageDialog::setAnswerer([&](const QString&, const QString& text) {
            asked = text;
            return yes;
        });
        TBrowseDirectoryDlg::setNextAnswer(f.at("quake/id1"));
        f.form->baddClick();
        // The question is the folder path, a space, then the sentence. Q2 names gamex86.dll,
        // though its mask list holds five names.
        QCOMPARE(asked, f.at("quake/id1") + " " + question);
        QCOMPARE(f.displays(f.form->foundList()), yes ? QStringList{"id1"} : QStringList());
    }

    void addModCases_data()
    {
        QTest::addColumn<QString>("mode");
        // Answers starting with "quake2/" are made absolute under the sandbox root below. The
        // others are passed on as they stand.
        QTest::addColumn<QString>("answer"); // "quake2/…": below the sandbox
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("messages");
        QTest::newRow("q2 prompt, added") << "Q2 MODs"
                                          << "quake2/rogue" << 1 << 0;
        QTest::newRow("trailing separator") << "Q2 MODs"
                                            << "quake2/rogue/" << 1 << 0;
        // The root has no folder name to list, so nothing is added and, unlike the cancelled and
        // relative cases, nothing is said.
        QTest::newRow("root has no name") << "Q2 MODs"
                                          << "/" << 0 << 0;
        QTest::newRow("cancelled") << "Q1 MODs"
                                   << "" << 0 << 1;
        QTest::newRow("relative") << "Q1 MODs"
                                  << "rogue" << 0 << 1;
    }
    void addModCases()
    {
        QFETCH(QString, mode);
        QFETCH(QString, answer);
        QFETCH(int, entries);
        QFETCH(int, messages);
        MainWindowFixture f;
        f.box.writeFile("quake2/rogue/gamex86.dll");
        f.pickMode(mode);
        // "/" and the empty and relative answers are left as they are.
        if (answer.startsWith(QLatin1String("quake2/")))
            answer = f.at() + "/" + answer;
        TBrowseDirectoryDlg::setNextAnswer(answer);
        f.form->baddClick();
        QCOMPARE(f.form->foundList().count(), entries);
        QCOMPARE(int(f.messages.size()), messages);
        if (entries == 1) {
            QCOMPARE(f.form->foundList().at(0).display, QStringLiteral("rogue"));
            // The path is rogue's parent with a trailing "/", even when the answer itself ended in
            // a separator.
            QCOMPARE(toDisplay(f.form->foundList().at(0).path), f.at("quake2") + "/");
            QCOMPARE(f.form->foundList().at(0).mode, ModeKind::Q2Mods);
        }
    }

    void addInMapsModeShowsEmptyPromptAndAddsNothing()
    {
        MainWindowFixture f;
        f.pickMode("Maps");
        // Starts as "unset" so the check shows the chooser was still called, and that the prompt
        // it saw was empty.
        QString shown = "unset";
        TBrowseDirectoryDlg::setChooser([&](QWidget*) {
            shown = f.form->Form2->promptText();
            return QStringLiteral("/games/x");
        });
        f.form->baddClick();
        QCOMPARE(shown, QString());
        QCOMPARE(f.form->foundList().count(), 0);
    }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
