// Trelvik as a person uses it: the built program on a real X server with a
// reparenting window manager (openbox), driven by real pointer and key events.
// Each test has a desktop of its own (see Desktop.h). Results are read from
// the files on disk and from where the window system has put the windows.
//
// Fixture tree, built in code (noise of fixed seeds):
//   games/quake/id1/maps/dm1.bsp, games/quake/id1/maps/e1m1.new.bsp
//   games/quake/ctf/progs.dat, ctf/maps/ctf1.bsp, ctf/docs/readme.txt
//   games/quake2/baseq2/gamex86.dll
//   games/quake2/ctf/gamex86.dll, ctf/pak0.pak
//   out/

#include "Desktop.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QUrl>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

// Like QVERIFY2, but the screenshot (the costly part of the message) is only
// taken when the check fails.
#define USER_VERIFY(condition, what)                                                                                   \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            QFAIL(qPrintable(d->failure(what)));                                                                       \
    } while (false)

// Runs a helper that checks as it goes and ends the test when it failed.
#define STEP(call)                                                                                                     \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

namespace {

using Tree = std::map<QString, QByteArray>; // relative path -> content

// Places in the main window's client area.
const QPoint kFoundRow0(60, 62); // rows are 13 pixels high
const QPoint kSelectedRow0(292, 62);
const int kRowHeight = 13;
const QPoint kRightButton(212, 117);
const QPoint kLeftButton(212, 153);
const QPoint kSearchButton(36, 292);
const QPoint kConvertButton(388, 292);
const QRect kModeBox(56, 272, 113, 27);
const QPoint kOutputText(260, 285);
const QPoint kLeftEar(90, 20);
const QPoint kRightEar(380, 4);
const QPoint kMinimise(364, 20);
const QPoint kClose(396, 20);
const QString kPrompt = QStringLiteral("Prompt — Trelvik");

QByteArray noise(int size, quint32 seed)
{
    QByteArray b(size, '\0');
    QRandomGenerator gen(seed);
    for (auto& c : b)
        c = char(gen.bounded(256));
    return b;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

Tree treeOf(const QString& root)
{
    Tree t;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        t[QDir(root).relativeFilePath(file)] = f.readAll();
    }
    return t;
}

// What 7-Zip unpacks from `archive` (either kind of self-extracting archive).
Tree unpack(const QString& archive, const QString& into)
{
    QDir().mkpath(into);
    QProcess p;
    p.start(QStringLiteral("7zz"), {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-o") + into, archive});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {{QStringLiteral("<7zz x failed>"), p.readAllStandardOutput() + p.readAllStandardError()}};
    return treeOf(into);
}

QString describe(const Tree& t)
{
    QStringList names;
    for (const auto& [name, content] : t)
        names << QStringLiteral("%1 (%2 bytes)").arg(name).arg(content.size());
    return names.join(QLatin1String(", "));
}

} // namespace

class TestUser : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Desktop> d;
    Tree games_;
    QPoint origin_; // the main window's client origin on the screen
    int scale_ = 1;

    QPoint at(const QPoint& inWindow) const { return origin_ + inWindow; }

    bool refreshOrigin()
    {
        const auto main = d->mainWindow();
        if (main)
            origin_ = main->geometry.topLeft();
        return main.has_value();
    }

    // Opens the mode box's list with the mouse, checks that it opens at the
    // box, and clicks the item.
    void pickModeByMouse(const QString& mode)
    {
        const QStringList modes{QStringLiteral("Maps"), QStringLiteral("Q1 MODs"), QStringLiteral("Q2 MODs")};
        const int item = int(modes.indexOf(mode));
        QVERIFY(item >= 0);
        const QRect box = kModeBox.translated(origin_);
        d->click(QPoint(box.right() - 6, box.center().y())); // the arrow
        std::optional<Desktop::Window> list;
        const bool open = waitFor(
            [&] {
                for (const Desktop::Window& w : d->windows())
                    if (w.geometry.size() != QSize(424, 324) && w.geometry.size() != QSize(315, 76)
                        && w.geometry.height() < 120) {
                        list = w;
                        return true;
                    }
                return false;
            },
            20000);
        USER_VERIFY(open, QStringLiteral("the mode list did not open"));
        const QRect popup = list->geometry;
        // Below the box (or above it, where the screen ends), left edges lined up.
        const bool below = std::abs(popup.top() - (box.bottom() + 1)) <= 3;
        const bool above = std::abs(popup.bottom() - box.top()) <= 3;
        USER_VERIFY(std::abs(popup.left() - box.left()) <= 3 && (below || above),
                    QStringLiteral("the mode list opened at %1,%2, its box is at %3,%4")
                        .arg(popup.x())
                        .arg(popup.y())
                        .arg(box.x())
                        .arg(box.y()));
        d->click(QPoint(popup.center().x(), popup.top() + (2 * item + 1) * popup.height() / 6));
        USER_VERIFY(d->waitUntilGone(list->name, list->geometry.size()), QStringLiteral("the mode list stayed open"));
    }

    // With the folder dialog open: types the folder and accepts it.
    void chooseFolderInDialog(const QString& folder)
    {
        const auto dialog = d->waitForWindow(QStringLiteral("Browse for Folder — Trelvik"));
        USER_VERIFY(dialog, QStringLiteral("the folder dialog did not open"));
        d->type(folder);
        d->key(QStringLiteral("Return"));
        // A completion list may take the first Return; a second one then
        // accepts the folder.
        if (!d->waitUntilGone(dialog->name, {}, 5000))
            d->key(QStringLiteral("Return"));
        USER_VERIFY(d->waitUntilGone(dialog->name), QStringLiteral("the folder dialog did not take %1").arg(folder));
    }

    void setOutputFolder(const QString& folder)
    {
        d->click(at(kOutputText));
        d->key(QStringLiteral("ctrl+a"));
        d->type(folder);
    }

    // Converts and waits until the batch is over (its prompt window gone)
    // and `expected` archives lie in out/.
    void convertAndWait(const QStringList& expected)
    {
        d->click(at(kConvertButton));
        const QString out = d->path(QStringLiteral("out"));
        const bool done = waitFor(
            [&] {
                for (const QString& name : expected)
                    if (!QFileInfo::exists(out + QLatin1Char('/') + name))
                        return false;
                return !d->window(kPrompt);
            },
            120000);
        USER_VERIFY(
            done,
            QStringLiteral("converting did not deliver %1; out/ holds %2")
                .arg(expected.join(QLatin1String(", ")), QDir(out).entryList(QDir::Files).join(QLatin1String(", "))));
        STEP(closePackedMessage());
    }

    // The message that ends a batch that packed everything; Return takes its
    // default answer (OK, not opening the folder).
    void closePackedMessage() { answerMessage(QStringLiteral("the batch ended without a word")); }

    // Waits for a message box (failing with `missing` when none comes),
    // saves a screenshot as `shot` when one is named, and answers it with
    // Return, its default; the box must then go.
    void answerMessage(const QString& missing, const QString& shot = {})
    {
        std::optional<Desktop::Window> message;
        USER_VERIFY(waitFor([&] { return (message = d->messageBox()).has_value(); }, 20000), missing);
        if (!shot.isEmpty())
            d->screenshot(shot);
        d->activate(message->id);
        d->key(QStringLiteral("Return"));
        USER_VERIFY(waitFor([&] { return !d->messageBox(); }, 20000), QStringLiteral("Return did not close the message"));
    }

    // Chooses `folder` with the add button's key; the chooser must open.
    void addByKey(const QString& folder)
    {
        d->key(QStringLiteral("ctrl+d"));
        STEP(chooseFolderInDialog(d->path(folder)));
    }

    // The archive unpacks, byte for byte, to `want`.
    void verifyArchive(const QString& name, const Tree& want)
    {
        const QString archive = d->path(QStringLiteral("out/") + name);
        const Tree got = unpack(archive, d->path(QStringLiteral("unpacked/") + name));
        QVERIFY2(got == want,
                 qPrintable(QStringLiteral("%1 holds %2; expected %3").arg(name, describe(got), describe(want))));
    }

    QByteArray source(const QString& relative) const { return games_.at(relative); }

    void waitForSearchToEnd()
    {
        // The search runs after the dialog has gone: wait, as a user does,
        // until the found list shows its first entry and the search button
        // is live again, so that what follows is not lost on a busy window.
        USER_VERIFY(
            waitFor([&] { return d->brightestIn(QRect(at(kFoundRow0) - QPoint(40, 5), QSize(150, 10))) > 0.5; }, 60000),
            QStringLiteral("the found list did not fill"));
        USER_VERIFY(
            waitFor([&] { return d->brightestIn(QRect(at(kSearchButton) - QPoint(10, 10), QSize(20, 20))) > 0.6; },
                    60000),
            QStringLiteral("the search did not end"));
    }

    void searchIn(const QString& folder)
    {
        d->click(at(kSearchButton));
        chooseFolderInDialog(d->path(folder));
        waitForSearchToEnd();
    }

    void minimiseAndRestore()
    {
        const auto main = d->mainWindow();
        QVERIFY(main);
        d->click(at(kMinimise));
        USER_VERIFY(waitFor([&] { return !d->isViewable(main->id); }, 20000),
                    QStringLiteral("the window did not minimise"));
        d->activate(main->id);
        USER_VERIFY(waitFor([&] { return d->isViewable(main->id); }, 20000),
                    QStringLiteral("the window did not come back"));
        QVERIFY(refreshOrigin());
    }

    void moveByEar(const QPoint& ear, const QPoint& by)
    {
        const QPoint before = origin_;
        d->drag(at(ear), at(ear) + by);
        const bool moved = waitFor([&] { return refreshOrigin() && origin_ == before + by; }, 10000);
        USER_VERIFY(moved,
                    QStringLiteral("dragging the ear by %1,%2 moved the window from %3,%4 to %5,%6")
                        .arg(by.x())
                        .arg(by.y())
                        .arg(before.x())
                        .arg(before.y())
                        .arg(origin_.x())
                        .arg(origin_.y()));
    }

    static bool centred(const QRect& r, int slack)
    {
        const QPoint screenCentre(Desktop::kScreenWidth / 2, Desktop::kScreenHeight / 2);
        const QPoint delta = r.center() - screenCentre;
        return std::abs(delta.x()) <= slack && std::abs(delta.y()) <= slack;
    }

private slots:
    void init()
    {
        d = std::make_unique<Desktop>(
            QString::fromLatin1(QTest::currentTestFunction())
            + (QTest::currentDataTag() ? QStringLiteral("-")
                       + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))
                                       : QString()));
        QVERIFY2(d->start(), qPrintable(d->error()));
        const Tree files{
            {QStringLiteral("quake/id1/maps/dm1.bsp"), noise(30000, 1)},
            {QStringLiteral("quake/id1/maps/e1m1.new.bsp"), noise(5000, 2)},
            {QStringLiteral("quake/ctf/progs.dat"), noise(20000, 3)},
            {QStringLiteral("quake/ctf/maps/ctf1.bsp"), noise(7000, 4)},
            {QStringLiteral("quake/ctf/docs/readme.txt"), QByteArray(4000, 'r')},
            {QStringLiteral("quake2/baseq2/gamex86.dll"), noise(9000, 5)},
            {QStringLiteral("quake2/ctf/gamex86.dll"), noise(8000, 6)},
            {QStringLiteral("quake2/ctf/pak0.pak"), QByteArray(50000, 'p')},
        };
        for (const auto& [name, content] : files)
            QVERIFY(writeFile(d->path(QStringLiteral("games/") + name), content));
        QVERIFY(QDir().mkpath(d->path(QStringLiteral("out"))));
        games_ = treeOf(d->path(QStringLiteral("games")));
        // A test whose name ends in "Scaled" sees trelvik at scale factor 2.
        scale_ = QByteArray(QTest::currentTestFunction()).endsWith("Scaled") ? 2 : 1;
        QVERIFY2(d->startTrelvik(scale_), qPrintable(d->error()));
        if (scale_ == 1)
            QVERIFY(refreshOrigin());
    }

    void cleanup()
    {
        // Whatever happened, the user's files are as they were.
        if (d && !games_.empty())
            QVERIFY(treeOf(d->path(QStringLiteral("games"))) == games_);
        d.reset();
        games_.clear();
    }

    // The prompt window beside the main window, wholly on the screen and
    // clear of the window (so of its selected list).
    void checkPromptBeside(const QString& when)
    {
        const auto prompt = d->waitForWindow(kPrompt, QSize(315, 76));
        USER_VERIFY(prompt, QStringLiteral("the prompt window did not show (%1)").arg(when));
        const QRect main = d->mainWindow()->geometry;
        const QRect screen(0, 0, Desktop::kScreenWidth, Desktop::kScreenHeight);
        USER_VERIFY(screen.contains(prompt->geometry) && !prompt->geometry.intersects(main),
                    QStringLiteral("%1: the prompt window is at %2,%3, the main window at %4,%5")
                        .arg(when)
                        .arg(prompt->geometry.x())
                        .arg(prompt->geometry.y())
                        .arg(main.x())
                        .arg(main.y()));
    }

    // The main window centred, the prompt window beside it (also after the
    // window was dragged), the folder dialog and the message box centred on
    // the window; the message box goes with Return.
    void placement()
    {
        const auto main = d->mainWindow();
        USER_VERIFY(centred(main->geometry, 1), QStringLiteral("the main window is not centred"));
        STEP(pickModeByMouse(QStringLiteral("Maps")));
        d->click(at(kSearchButton));
        STEP(checkPromptBeside(QStringLiteral("first search")));
        const auto dialog = d->waitForWindow(QStringLiteral("Browse for Folder — Trelvik"));
        USER_VERIFY(dialog, QStringLiteral("the folder dialog did not open"));
        // Centred as placed before it showed: the frame's title bar, unknown
        // until then, may shift it by its own height.
        USER_VERIFY(centred(dialog->geometry, 32), QStringLiteral("the folder dialog is not centred"));
        d->key(QStringLiteral("Escape"));
        QVERIFY(d->waitUntilGone(dialog->name));
        QVERIFY(waitFor([&] { return d->messageBox().has_value(); }, 20000));
        d->key(QStringLiteral("Return"));
        QVERIFY(waitFor([&] { return !d->messageBox(); }, 20000));

        // Dragged to the top left corner: the prompt goes along, below it
        // now, and the dialogs open on the window, not on the screen.
        STEP(moveByEar(kLeftEar, QPoint(-400, -330)));
        d->click(at(kSearchButton));
        STEP(checkPromptBeside(QStringLiteral("after a move")));
        const auto moved = d->waitForWindow(QStringLiteral("Browse for Folder — Trelvik"));
        USER_VERIFY(moved, QStringLiteral("the folder dialog did not open"));
        USER_VERIFY(!centred(moved->geometry, 32), QStringLiteral("the folder dialog stayed centred on the screen"));
        d->key(QStringLiteral("Escape")); // cancelled: the path test's message
        QVERIFY(d->waitUntilGone(moved->name));
        std::optional<Desktop::Window> message;
        const bool shown = waitFor([&] { return (message = d->messageBox()).has_value(); }, 20000);
        USER_VERIFY(shown, QStringLiteral("no message after cancelling"));
        const QPoint off = message->geometry.center() - d->mainWindow()->geometry.center();
        USER_VERIFY(std::abs(off.x()) <= 32 && std::abs(off.y()) <= 32,
                    QStringLiteral("the message is not centred on the window"));
        d->key(QStringLiteral("Return"));
        USER_VERIFY(waitFor([&] { return !d->messageBox(); }, 20000),
                    QStringLiteral("Return did not close the message"));
        QVERIFY(d->mainWindow());
    }

    void pickModeSearchConvert_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("start");
        QTest::newRow("Maps") << "Maps"
                              << "games/quake";
        QTest::newRow("Q1 MODs") << "Q1 MODs"
                                 << "games/quake";
        QTest::newRow("Q2 MODs") << "Q2 MODs"
                                 << "games/quake2";
    }
    // Each mode picked from the list by mouse, a search through the real
    // folder dialog, everything moved with the arrow button, converted.
    void pickModeSearchConvert()
    {
        QFETCH(QString, mode);
        QFETCH(QString, start);
        STEP(pickModeByMouse(mode));
        STEP(searchIn(start));
        d->click(at(kFoundRow0));
        d->key(QStringLiteral("ctrl+a"));
        d->click(at(kRightButton));
        setOutputFolder(d->path(QStringLiteral("out")));
        if (mode == QLatin1String("Maps")) {
            STEP(convertAndWait({QStringLiteral("dm1.exe"), QStringLiteral("e1m1.exe"), QStringLiteral("ctf1.exe")}));
            STEP(verifyArchive(
                QStringLiteral("dm1.exe"),
                {{QStringLiteral("id1/maps/dm1.bsp"), source(QStringLiteral("quake/id1/maps/dm1.bsp"))}}));
            STEP(verifyArchive(
                QStringLiteral("e1m1.exe"),
                {{QStringLiteral("id1/maps/e1m1.new.bsp"), source(QStringLiteral("quake/id1/maps/e1m1.new.bsp"))}}));
            STEP(verifyArchive(
                QStringLiteral("ctf1.exe"),
                {{QStringLiteral("ctf/maps/ctf1.bsp"), source(QStringLiteral("quake/ctf/maps/ctf1.bsp"))}}));
        } else if (mode == QLatin1String("Q1 MODs")) {
            STEP(convertAndWait({QStringLiteral("ctf.exe")}));
            STEP(verifyArchive(
                QStringLiteral("ctf.exe"),
                {{QStringLiteral("progs.dat"), source(QStringLiteral("quake/ctf/progs.dat"))},
                 {QStringLiteral("maps/ctf1.bsp"), source(QStringLiteral("quake/ctf/maps/ctf1.bsp"))},
                 {QStringLiteral("docs/readme.txt"), source(QStringLiteral("quake/ctf/docs/readme.txt"))}}));
        } else {
            STEP(convertAndWait({QStringLiteral("baseq2.exe"), QStringLiteral("ctf.exe")}));
            STEP(verifyArchive(QStringLiteral("ctf.exe"),
                               {{QStringLiteral("ctf/gamex86.dll"), source(QStringLiteral("quake2/ctf/gamex86.dll"))},
                                {QStringLiteral("ctf/pak0.pak"), source(QStringLiteral("quake2/ctf/pak0.pak"))}}));
        }
    }

    // A big MOD is being packed when the user closes the window (or the
    // desktop's session asks trelvik to end): trelvik is gone within two
    // seconds, no archiver or 7-Zip is left running, nothing is delivered,
    // and the MOD is as it was.
    void stopMidBatch_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("closed by its hot spot") << "close";
        QTest::newRow("SIGTERM") << "sigterm";
    }
    void stopMidBatch()
    {
        QFETCH(QString, how);
        for (int i = 0; i < 12; ++i)
            QVERIFY(writeFile(d->path(QStringLiteral("games/big/pak%1.pak").arg(i)), noise(4 * 1024 * 1024, 100 + i)));
        QVERIFY(writeFile(d->path(QStringLiteral("games/big/progs.dat")), noise(1000, 99)));
        games_ = treeOf(d->path(QStringLiteral("games")));
        STEP(pickModeByMouse(QStringLiteral("Q1 MODs")));
        STEP(searchIn(QStringLiteral("games")));
        d->click(at(kFoundRow0)); // "big" comes first
        d->click(at(kRightButton));
        setOutputFolder(d->path(QStringLiteral("out")));
        d->click(at(kConvertButton));
        USER_VERIFY(waitFor([&] { return d->processesStartedByTrelvik().size() >= 2; }, 60000),
                    QStringLiteral("no archiver started"));
        if (how == QLatin1String("close")) {
            // Asked first; the default answer stops and quits.
            d->click(at(kClose));
            std::optional<Desktop::Window> question;
            USER_VERIFY(waitFor([&] { return (question = d->messageBox()).has_value(); }, 20000),
                        QStringLiteral("closing mid-batch did not ask"));
            d->screenshot(QStringLiteral("stop-and-quit"));
            d->activate(question->id);
            d->key(QStringLiteral("Return"));
        } else {
            ::kill(pid_t(d->trelvikPid()), SIGTERM);
        }
        const qint64 took = d->waitForTrelvikExit(10000);
        USER_VERIFY(took >= 0 && took <= 2000, QStringLiteral("trelvik took %1 ms to end").arg(took));
        USER_VERIFY(waitFor([&] { return d->processesStartedByTrelvik().empty(); }, 2000),
                    QStringLiteral("processes left running: %1").arg(d->processesStartedByTrelvik().size()));
        QVERIFY(QDir(d->path(QStringLiteral("out"))).isEmpty());
    }

    // A window converts the maps while `trelvik pack` packs the same maps
    // three times over beside it, with the same cache folder: each gets
    // exactly what it would alone, and the cache is empty afterwards.
    void windowBesidePackRuns()
    {
        STEP(pickModeByMouse(QStringLiteral("Maps")));
        STEP(searchIn(QStringLiteral("games/quake")));
        d->click(at(kFoundRow0));
        d->key(QStringLiteral("ctrl+a"));
        d->click(at(kRightButton));
        setOutputFolder(d->path(QStringLiteral("out")));
        const QString script = QStringLiteral(
            "for i in 1 2 3; do mkdir -p '%1/out2/'$i; '%2' pack maps --target linux -o '%1/out2/'$i --find '%1/games'"
            " </dev/null >>'%1/pack.log' 2>&1; echo $? >>'%1/pack.status'; done &")
                                   .arg(d->root(), QStringLiteral(TRELVIK_PROGRAM));
        d->run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        STEP(convertAndWait({QStringLiteral("dm1.exe"), QStringLiteral("e1m1.exe"), QStringLiteral("ctf1.exe")}));
        USER_VERIFY(!d->messageBox(), QStringLiteral("the window reported a failure"));
        auto contentOf = [&](const QString& name) {
            QFile file(d->path(name));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        USER_VERIFY(waitFor([&] { return contentOf(QStringLiteral("pack.status")).count(QLatin1Char('\n')) == 3; },
                            120000),
                    QStringLiteral("the pack runs did not end"));
        const QString said = contentOf(QStringLiteral("pack.log"));
        QVERIFY2(contentOf(QStringLiteral("pack.status")) == QStringLiteral("0\n0\n0\n"), qPrintable(said));
        QCOMPARE(said.count(QStringLiteral("3 archives written, 0 failed.")), 3);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(QDir(d->path(QStringLiteral("out2/%1").arg(i))).entryList(QDir::Files).size(), qsizetype(3));
        QCOMPARE(QDir(d->path(QStringLiteral("out"))).entryList(QDir::Files).size(), qsizetype(3));
        const QString left = d->run(QStringLiteral("/bin/sh"),
                                    {QStringLiteral("-c"), QStringLiteral("ls -A \"$XDG_CACHE_HOME/trelvik\" 2>&1")});
        USER_VERIFY(left.contains(QLatin1String("No such file")), QStringLiteral("left in the cache: ") + left);
    }

    void dragsAndArrows_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("first show") << "";
        QTest::newRow("after moving by an ear") << "ear";
        QTest::newRow("after minimise and restore") << "minimise";
    }
    // Found ctf1, dm1, e1m1.new. Drags: ctf1 and dm1 across, ctf1 back;
    // arrows: e1m1.new across, dm1 back. Only e1m1.new is left to convert.
    void dragsAndArrows()
    {
        QFETCH(QString, before);
        if (before == QLatin1String("ear"))
            STEP(moveByEar(kLeftEar, QPoint(-180, -120)));
        else if (before == QLatin1String("minimise"))
            STEP(minimiseAndRestore());
        STEP(pickModeByMouse(QStringLiteral("Maps")));
        STEP(searchIn(QStringLiteral("games/quake")));
        const QPoint foundList = at(QPoint(96, 200)); // below the rows
        const QPoint selectedList = at(QPoint(328, 200));
        d->drag(at(kFoundRow0), selectedList);            // ctf1 ->
        d->drag(at(kFoundRow0), selectedList);            // dm1 ->
        d->drag(at(kSelectedRow0), foundList);            // <- ctf1
        d->click(at(kFoundRow0 + QPoint(0, kRowHeight))); // e1m1.new
        d->click(at(kRightButton));                       // ->
        d->click(at(kSelectedRow0));                      // dm1
        d->click(at(kLeftButton));                        // <-
        setOutputFolder(d->path(QStringLiteral("out")));
        STEP(convertAndWait({QStringLiteral("e1m1.exe")}));
        const QStringList out = QDir(d->path(QStringLiteral("out"))).entryList(QDir::Files);
        USER_VERIFY(out == QStringList{QStringLiteral("e1m1.exe")},
                    QStringLiteral("out/ holds %1").arg(out.join(QLatin1String(", "))));
        STEP(verifyArchive(
            QStringLiteral("e1m1.exe"),
            {{QStringLiteral("id1/maps/e1m1.new.bsp"), source(QStringLiteral("quake/id1/maps/e1m1.new.bsp"))}}));
    }

    // No mouse at all: the mode from the list by keys, Ctrl+F to search,
    // Tab to the lists, Enter to move, Ctrl+Return to convert.
    void keyboardOnly()
    {
        const auto main = d->mainWindow();
        d->activate(main->id);
        // The first control in the Tab order has the focus: the found list.
        // To the mode box: found, br, bl, selected, bs, mode (badd is off).
        // With the focus its edge is drawn brighter.
        const QRect modeEdge(at(kModeBox.topLeft() + QPoint(-1, 8)), QSize(3, 10));
        const double edgeBefore = d->brightestIn(modeEdge);
        d->key(QStringLiteral("Tab Tab Tab Tab Tab"));
        USER_VERIFY(waitFor([&] { return d->brightestIn(modeEdge) > edgeBefore + 0.1; }, 5000),
                    QStringLiteral("the mode box does not show that it has the focus"));
        d->screenshot(QStringLiteral("focus-on-mode-box"));
        d->key(QStringLiteral("alt+Down"));
        QVERIFY(waitFor([&] { return d->windows().size() >= 2; }, 20000));
        d->key(QStringLiteral("Home Down Return")); // Q1 MODs
        // On to the found list (output box, convert, found), which keeps the
        // focus while the search runs.
        d->key(QStringLiteral("Tab Tab Tab"));
        d->key(QStringLiteral("ctrl+f"));
        STEP(chooseFolderInDialog(d->path(QStringLiteral("games/quake"))));
        STEP(waitForSearchToEnd());
        d->screenshot(QStringLiteral("focus-on-found-list"));
        d->key(QStringLiteral("ctrl+a Return"));
        // On to the output box: br, bl, add, selected, bs, mode, output.
        d->key(QStringLiteral("Tab"));
        d->screenshot(QStringLiteral("focus-on-button"));
        d->key(QStringLiteral("Tab Tab Tab Tab Tab Tab"));
        d->key(QStringLiteral("ctrl+a"));
        d->type(d->path(QStringLiteral("out")));
        d->key(QStringLiteral("ctrl+Return"));
        const QString archive = d->path(QStringLiteral("out/ctf.exe"));
        USER_VERIFY(waitFor([&] { return QFileInfo::exists(archive) && !d->window(kPrompt); },
                            120000),
                    QStringLiteral("the keyboard did not get ctf.exe made"));
        STEP(verifyArchive(QStringLiteral("ctf.exe"),
                           {{QStringLiteral("progs.dat"), source(QStringLiteral("quake/ctf/progs.dat"))},
                            {QStringLiteral("maps/ctf1.bsp"), source(QStringLiteral("quake/ctf/maps/ctf1.bsp"))},
                            {QStringLiteral("docs/readme.txt"), source(QStringLiteral("quake/ctf/docs/readme.txt"))}}));
    }

    void failureMessageByKeyboard_data()
    {
        QTest::addColumn<int>("failures");
        QTest::newRow("one failure") << 1;
        QTest::newRow("40 failures") << 40;
    }
    // The archives of the failing maps already lie in out/: those maps fail,
    // the others are delivered, and one message, which fits the screen
    // however many failed, says so and goes with a key. The files that were
    // in out/ are untouched.
    //   one failure: games/quake (dm1 fails, e1m1 and ctf1 delivered)
    //   40 failures: many/m01.bsp ... many/m40.bsp, all failing
    void failureMessageByKeyboard()
    {
        QFETCH(int, failures);
        const QByteArray old("an archive of the user's own");
        Tree want;
        QString start = QStringLiteral("games/quake");
        if (failures == 1) {
            want[QStringLiteral("dm1.exe")] = old;
        } else {
            start = QStringLiteral("many");
            for (int i = 1; i <= failures; ++i) {
                const QString name = QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0'));
                QVERIFY(writeFile(d->path(QStringLiteral("many/%1.bsp").arg(name)), noise(600, quint32(100 + i))));
                want[name + QStringLiteral(".exe")] = old;
            }
        }
        for (const auto& [name, content] : want)
            QVERIFY(writeFile(d->path(QStringLiteral("out/") + name), content));
        STEP(pickModeByMouse(QStringLiteral("Maps")));
        STEP(searchIn(start));
        d->click(at(kFoundRow0));
        d->key(QStringLiteral("ctrl+a"));
        d->click(at(kRightButton));
        setOutputFolder(d->path(QStringLiteral("out")));
        d->click(at(kConvertButton));
        std::optional<Desktop::Window> message;
        const bool shown = waitFor([&] { return (message = d->messageBox()).has_value(); }, 240000);
        USER_VERIFY(shown, QStringLiteral("no failure message"));
        USER_VERIFY(QRect(0, 0, Desktop::kScreenWidth, Desktop::kScreenHeight).contains(message->geometry),
                    QStringLiteral("the message (%1 x %2 at %3,%4) does not fit the screen")
                        .arg(message->geometry.width())
                        .arg(message->geometry.height())
                        .arg(message->geometry.x())
                        .arg(message->geometry.y()));
        d->screenshot(QStringLiteral("failure-message"));
        d->activate(message->id);
        d->key(QStringLiteral("Return"));
        USER_VERIFY(waitFor([&] { return !d->messageBox(); }, 20000),
                    QStringLiteral("Return did not close the failure message"));
        QVERIFY(d->mainWindow());
        if (failures == 1) {
            want[QStringLiteral("e1m1.exe")];
            want[QStringLiteral("ctf1.exe")];
        }
        Tree out = treeOf(d->path(QStringLiteral("out")));
        bool same = out.size() == want.size();
        for (const auto& [name, content] : want)
            same = same && out.count(name) && (content.isEmpty() || out.at(name) == content);
        QVERIFY2(same, qPrintable(QStringLiteral("out/ holds %1").arg(describe(out))));
    }

    // Bright text in the row of a list, between two x places of the window.
    bool rowLit(const QPoint& row0, int row, int fromX, int toX)
    {
        const QPoint at0 = at(QPoint(fromX, row0.y() + row * kRowHeight - 5));
        return d->brightestIn(QRect(at0, QSize(toX - fromX, 10))) > 0.5;
    }

    // Found ctf1, dm1, e1m1.new. Enter twice in the found list moves the
    // first two; Delete twice in the selected list brings both back.
    void keyboardAfterMove()
    {
        STEP(pickModeByMouse(QStringLiteral("Maps")));
        STEP(searchIn(QStringLiteral("games/quake")));
        d->click(at(kFoundRow0));
        d->key(QStringLiteral("Return"));
        d->key(QStringLiteral("Return"));
        USER_VERIFY(waitFor([&] { return rowLit(kSelectedRow0, 1, 250, 400) && !rowLit(kFoundRow0, 1, 18, 170); },
                            10000),
                    QStringLiteral("two Enters did not move two entries"));
        USER_VERIFY(rowLit(kFoundRow0, 0, 18, 170), QStringLiteral("the third entry left the found list"));
        d->key(QStringLiteral("Tab Tab Tab")); // br, bl, selected (badd is off)
        d->key(QStringLiteral("Home Delete Delete"));
        USER_VERIFY(waitFor([&] { return rowLit(kFoundRow0, 2, 18, 170) && !rowLit(kSelectedRow0, 0, 250, 400); },
                            10000),
                    QStringLiteral("two Deletes did not move both back"));
    }

    // The output box starts empty with its hint: typing gives the path
    // alone. Convert with nothing selected says so and makes nothing; with
    // the typed folder and entries it delivers.
    void outputBoxAndRefusal()
    {
        STEP(pickModeByMouse(QStringLiteral("Q2 MODs")));
        d->click(at(kOutputText));
        d->type(d->path(QStringLiteral("out")));
        d->click(at(kConvertButton));
        STEP(answerMessage(QStringLiteral("convert with nothing selected said nothing"),
                           QStringLiteral("nothing-selected")));
        QVERIFY(QDir(d->path(QStringLiteral("out"))).isEmpty());
        STEP(searchIn(QStringLiteral("games/quake2")));
        // The search put the box back to its hint; typing again gives the path.
        d->click(at(kOutputText));
        d->type(d->path(QStringLiteral("out")));
        d->click(at(kFoundRow0 + QPoint(0, kRowHeight))); // ctf
        d->click(at(kRightButton));
        STEP(convertAndWait({QStringLiteral("ctf.exe")}));
        QCOMPARE(QDir(d->path(QStringLiteral("out"))).entryList(QDir::Files), QStringList{QStringLiteral("ctf.exe")});
    }

    // Two dm1.bsp in id1/maps and ad/maps: both show their folder after the
    // name, the others their name alone.
    void sameNamedPair()
    {
        QVERIFY(writeFile(d->path(QStringLiteral("games/quake/ad/maps/dm1.bsp")), noise(3000, 77)));
        games_ = treeOf(d->path(QStringLiteral("games")));
        STEP(pickModeByMouse(QStringLiteral("Maps")));
        STEP(searchIn(QStringLiteral("games/quake")));
        d->screenshot(QStringLiteral("same-named"));
        // ctf1.bsp, dm1.bsp — ad/maps, dm1.bsp — id1/maps, e1m1.new.bsp:
        // only the pair reaches past the longest plain name.
        USER_VERIFY(rowLit(kFoundRow0, 1, 110, 170) && rowLit(kFoundRow0, 2, 110, 170),
                    QStringLiteral("the same-named pair does not show its folders"));
        USER_VERIFY(!rowLit(kFoundRow0, 0, 110, 170) && !rowLit(kFoundRow0, 3, 110, 170),
                    QStringLiteral("a name of its own shows more than its name"));
    }

    // A search of a large tree shows its progress beside the window and
    // stops on Esc; what it found stays listed and the window is ready for
    // the next command. The tree: big/f000000/m.bsp ... big/f099999/m.bsp.
    void searchStoppedByEsc()
    {
        // In memory where the machine has it: made and removed in seconds
        // even while other work keeps the disk busy or drops its caches.
        QTemporaryDir memory(QStringLiteral("/dev/shm/trelvik-esc-XXXXXX"));
        const QString big = memory.isValid() ? memory.filePath(QStringLiteral("big")) : d->path(QStringLiteral("big"));
        // Big enough that the search, on a thread of its own, is still going
        // when its first finds show, on a machine with nothing else to do.
        char name[16];
        for (int i = 0; i < 100000; ++i) {
            std::snprintf(name, sizeof name, "/f%06d", i);
            const std::filesystem::path folder = QFile::encodeName(big).toStdString() + name;
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            QVERIFY2(!error, error.message().c_str());
            QVERIFY(std::ofstream(folder / "m.bsp").good());
        }
        STEP(pickModeByMouse(QStringLiteral("Maps")));
        d->click(at(kSearchButton));
        STEP(chooseFolderInDialog(big));
        USER_VERIFY(d->waitForWindow(kPrompt, QSize(315, 76), 20000), QStringLiteral("no progress shown"));
        USER_VERIFY(waitFor([&] { return rowLit(kFoundRow0, 0, 18, 170); }, 20000),
                    QStringLiteral("the found list did not fill"));
        USER_VERIFY(d->window(kPrompt).has_value(), QStringLiteral("the search ended before it could be stopped"));
        d->key(QStringLiteral("Escape"));
        USER_VERIFY(d->waitUntilGone(kPrompt, QSize(315, 76), 5000), QStringLiteral("Esc did not stop the search"));
        USER_VERIFY(rowLit(kFoundRow0, 0, 18, 170), QStringLiteral("what was found is gone"));
        USER_VERIFY(
            waitFor([&] { return d->brightestIn(QRect(at(kSearchButton) - QPoint(10, 10), QSize(20, 20))) > 0.6; }, 5000),
            QStringLiteral("the search button is not live again"));
        d->screenshot(QStringLiteral("search-stopped"));
    }

    // At scale factor 2 on a 1280 x 1024 screen the prompt window is wholly
    // on the screen and clear of the main window, and so of its lists.
    void promptScaled()
    {
        const auto main = d->window(QStringLiteral("Trelvik"), QSize(848, 648));
        USER_VERIFY(main, QStringLiteral("no scaled main window"));
        const QPoint origin = main->geometry.topLeft();
        d->click(origin + kModeBox.center() * 2);
        d->key(QStringLiteral("Return")); // the list's first mode: Maps
        d->click(origin + kSearchButton * 2);
        const auto prompt = d->waitForWindow(kPrompt, QSize(630, 152));
        USER_VERIFY(prompt, QStringLiteral("the prompt window did not show"));
        d->screenshot(QStringLiteral("scaled-prompt"));
        const QRect screen(0, 0, Desktop::kScreenWidth, Desktop::kScreenHeight);
        USER_VERIFY(screen.contains(prompt->geometry) && !prompt->geometry.intersects(main->geometry),
                    QStringLiteral("the prompt window is at %1,%2")
                        .arg(prompt->geometry.x())
                        .arg(prompt->geometry.y()));
        const auto dialog = d->waitForWindow(QStringLiteral("Browse for Folder — Trelvik"));
        USER_VERIFY(dialog, QStringLiteral("the folder dialog did not open"));
        USER_VERIFY(screen.contains(dialog->geometry), QStringLiteral("the folder dialog runs off the screen"));
        d->key(QStringLiteral("Escape"));
    }

    void dropFromAnotherProgram_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("added");
        QTest::newRow("a map") << "games/quake/id1/maps/dm1.bsp" << true;
        QTest::newRow("a text file") << "games/quake/ctf/docs/readme.txt" << false;
    }
    // A file dragged from another program onto the selected list: a map
    // joins it in Maps mode; anything else is refused and changes nothing.
    // What is marked in the found list stays there either way.
    void dropFromAnotherProgram()
    {
        QFETCH(QString, file);
        QFETCH(bool, added);
        STEP(pickModeByMouse(QStringLiteral("Maps")));
        STEP(searchIn(QStringLiteral("games/quake")));
        d->click(at(kFoundRow0)); // ctf1.bsp marked
        auto source = d->startProgram(QStringLiteral(TRELVIK_DRAG_SOURCE), {d->path(file)});
        const auto window = d->waitForWindow(QStringLiteral("drag source"), QSize(120, 80));
        USER_VERIFY(window, QStringLiteral("the drag source did not show"));
        d->drag(window->geometry.center(), at(QPoint(328, 150)));
        const bool joined = waitFor([&] { return rowLit(kSelectedRow0, 0, 250, 400); }, added ? 10000 : 2000);
        d->screenshot(QStringLiteral("after-drop"));
        USER_VERIFY(joined == added, added ? QStringLiteral("the dropped map did not join the selected list")
                                           : QStringLiteral("the text file was taken"));
        // Still three entries found, ctf1 among them: nothing marked moved.
        USER_VERIFY(rowLit(kFoundRow0, 2, 18, 170), QStringLiteral("the drop moved the found list's entries"));
        source->kill();
        source->waitForFinished(5000);
    }

    // A tap on an ear (press and release at once, as a touchpad sends)
    // moves nothing, and the pointer's travel afterwards drags nothing
    // along; a drag still moves the window.
    void tapOnAnEar()
    {
        const QPoint before = origin_;
        d->tap(at(kLeftEar));
        for (int i = 1; i <= 10; ++i)
            d->moveTo(at(kLeftEar) + QPoint(40 * i, 30 * i));
        QTest::qWait(500);
        QVERIFY(refreshOrigin());
        USER_VERIFY(origin_ == before, QStringLiteral("a tap glued the window to the pointer: it went from %1,%2 to %3,%4")
                                           .arg(before.x())
                                           .arg(before.y())
                                           .arg(origin_.x())
                                           .arg(origin_.y()));
        d->click(at(QPoint(212, 200))); // a click ends any move a window system may have begun
        STEP(moveByEar(kLeftEar, QPoint(120, 80)));
    }

    // A Q1 MOD found in its mode, moved across, then converted with the mode
    // box on Maps: it is packed as the MOD it is.
    void modConvertedInMapsMode()
    {
        STEP(pickModeByMouse(QStringLiteral("Q1 MODs")));
        STEP(searchIn(QStringLiteral("games/quake")));
        d->click(at(kFoundRow0)); // ctf
        d->click(at(kRightButton));
        STEP(pickModeByMouse(QStringLiteral("Maps")));
        setOutputFolder(d->path(QStringLiteral("out")));
        STEP(convertAndWait({QStringLiteral("ctf.exe")}));
        STEP(verifyArchive(QStringLiteral("ctf.exe"),
                           {{QStringLiteral("progs.dat"), source(QStringLiteral("quake/ctf/progs.dat"))},
                            {QStringLiteral("maps/ctf1.bsp"), source(QStringLiteral("quake/ctf/maps/ctf1.bsp"))},
                            {QStringLiteral("docs/readme.txt"), source(QStringLiteral("quake/ctf/docs/readme.txt"))}}));
    }

    // The add button's key twice on one MOD: the second time it says the MOD
    // is listed and adds nothing. A folder without progs.dat is asked about;
    // the default answer adds nothing. Converting then packs the MOD once,
    // without a failure.
    void addButtonTwice()
    {
        STEP(pickModeByMouse(QStringLiteral("Q1 MODs")));
        STEP(addByKey(QStringLiteral("games/quake/ctf")));
        USER_VERIFY(waitFor([&] { return rowLit(kFoundRow0, 0, 18, 170); }, 10000), QStringLiteral("ctf was not added"));
        STEP(addByKey(QStringLiteral("games/quake/ctf")));
        STEP(answerMessage(QStringLiteral("adding ctf again said nothing"), QStringLiteral("already-listed")));
        STEP(addByKey(QStringLiteral("games/quake/id1")));
        STEP(answerMessage(QStringLiteral("a folder without progs.dat was not asked about"),
                           QStringLiteral("holds-no-progs")));
        USER_VERIFY(!rowLit(kFoundRow0, 1, 18, 170), QStringLiteral("a second entry was listed"));
        d->click(at(kFoundRow0));
        d->click(at(kRightButton));
        setOutputFolder(d->path(QStringLiteral("out")));
        STEP(convertAndWait({QStringLiteral("ctf.exe")}));
        QCOMPARE(QDir(d->path(QStringLiteral("out"))).entryList(QDir::Files), QStringList{QStringLiteral("ctf.exe")});
    }

    // A big MOD: while it is packed the prompt window shows, below what is
    // packed, how far it has come (then that it is being checked) and the
    // time gone by. The end says how many went where; its open-folder button
    // hands the folder to the desktop's file manager (a stand-in behind
    // xdg-open that writes down what it was given).
    void progressOfABigMod()
    {
        for (int i = 0; i < 4; ++i)
            QVERIFY(writeFile(d->path(QStringLiteral("games/big/pak%1.pak").arg(i)), noise(4 * 1024 * 1024, 200 + i)));
        QVERIFY(writeFile(d->path(QStringLiteral("games/big/progs.dat")), noise(1000, 199)));
        games_ = treeOf(d->path(QStringLiteral("games")));
        const QString opened = d->path(QStringLiteral("opened.txt"));
        QVERIFY(writeFile(d->home() + QStringLiteral("/bin/xdg-open"),
                          QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >>'%1'\n").arg(opened).toUtf8()));
        QVERIFY(QFile::setPermissions(d->home() + QStringLiteral("/bin/xdg-open"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        STEP(pickModeByMouse(QStringLiteral("Q1 MODs")));
        STEP(searchIn(QStringLiteral("games")));
        d->click(at(kFoundRow0)); // "big" comes first
        d->click(at(kRightButton));
        setOutputFolder(d->path(QStringLiteral("out")));
        d->click(at(kConvertButton));
        int mostLines = 0;
        int shots = 0;
        QStringList seen; // the lines counted each time the prompt was seen
        const bool ended = waitFor(
            [&] {
                const auto prompt = d->window(kPrompt, QSize(315, 76));
                if (prompt) {
                    const int lines = d->textLinesIn(prompt->geometry);
                    mostLines = std::max(mostLines, lines);
                    seen << QString::number(lines);
                    if (shots < 6 && lines >= 3 && seen.size() % 8 == 1) {
                        d->screenshot(QStringLiteral("packing"));
                        ++shots;
                    }
                }
                return d->messageBox().has_value();
            },
            240000);
        USER_VERIFY(ended, QStringLiteral("the batch did not end with a message"));
        USER_VERIFY(mostLines >= 3, QStringLiteral("the prompt window showed at most %1 lines while packing (%2)")
                                             .arg(mostLines)
                                             .arg(seen.join(QLatin1Char(' '))));
        const auto message = d->messageBox();
        d->screenshot(QStringLiteral("packed"));
        // "Open folder" by its key; OK is the default.
        d->activate(message->id);
        d->key(QStringLiteral("alt+o"));
        USER_VERIFY(waitFor([&] { return !d->messageBox(); }, 20000), QStringLiteral("the message stayed"));
        USER_VERIFY(waitFor([&] { return QFileInfo::exists(opened); }, 20000),
                    QStringLiteral("the open-folder button opened nothing"));
        QFile said(opened);
        QVERIFY(said.open(QIODevice::ReadOnly));
        const QString url = QString::fromUtf8(said.readAll()).trimmed();
        USER_VERIFY(QUrl(url).toLocalFile() == d->path(QStringLiteral("out")) || url == d->path(QStringLiteral("out")),
                    QStringLiteral("the file manager was given %1").arg(url));
        QVERIFY(QFileInfo::exists(d->path(QStringLiteral("out/big.exe"))));
    }

    // Closed by its hot spot after a search, trelvik is gone at once (within
    // 0.3 s of its window).
    void quitsAtOnce()
    {
        STEP(pickModeByMouse(QStringLiteral("Maps")));
        STEP(searchIn(QStringLiteral("games/quake")));
        const auto main = d->mainWindow();
        QVERIFY(main);
        d->click(at(kClose));
        USER_VERIFY(waitFor([&] { return !d->isViewable(main->id); }, 10000), QStringLiteral("the window stayed"));
        const qint64 took = d->waitForTrelvikExit(10000);
        USER_VERIFY(took >= 0 && took <= 300, QStringLiteral("trelvik ended %1 ms after its window").arg(took));
    }

    // A proc file system mounted inside the searched tree is passed by: the
    // search finds the maps and says nothing of folders it could not read.
    void searchPassesProcBy()
    {
        const QString proc = d->path(QStringLiteral("games/quake/proc"));
        QVERIFY(QDir().mkpath(proc));
        const QString mounted = d->run(QStringLiteral("/bin/sh"),
                                       {QStringLiteral("-c"), QStringLiteral("mount -t proc proc '%1' 2>&1 && echo ok").arg(proc)});
        if (!mounted.contains(QLatin1String("ok"))) {
            QDir().rmdir(proc);
            QSKIP(qPrintable(QStringLiteral("proc cannot be mounted here: ") + mounted));
        }
        const auto unmount = qScopeGuard([&] {
            d->run(QStringLiteral("umount"), {QStringLiteral("-l"), proc});
            QDir().rmdir(proc);
        });
        games_.clear(); // a proc below games/ is no file of the user's
        STEP(pickModeByMouse(QStringLiteral("Maps")));
        STEP(searchIn(QStringLiteral("games/quake")));
        d->screenshot(QStringLiteral("proc-passed-by"));
        USER_VERIFY(!waitFor([&] { return d->messageBox().has_value(); }, 3000),
                    QStringLiteral("the search spoke of unreadable folders"));
        USER_VERIFY(rowLit(kFoundRow0, 2, 18, 170), QStringLiteral("the maps were not all found"));
    }

    void moveByAnEar_data()
    {
        QTest::addColumn<QPoint>("ear");
        QTest::addColumn<QPoint>("by");
        QTest::newRow("left ear") << kLeftEar << QPoint(150, 90);
        QTest::newRow("right ear") << kRightEar << QPoint(-200, 60);
    }
    // The window follows the ear, and the mode list still opens at its box.
    void moveByAnEar()
    {
        QFETCH(QPoint, ear);
        QFETCH(QPoint, by);
        STEP(moveByEar(ear, by));
        STEP(moveByEar(ear, -by));
        STEP(moveByEar(ear, by));
        STEP(pickModeByMouse(QStringLiteral("Q2 MODs")));
        STEP(searchIn(QStringLiteral("games/quake2")));
        d->click(at(kFoundRow0 + QPoint(0, kRowHeight))); // ctf
        d->click(at(kRightButton));
        setOutputFolder(d->path(QStringLiteral("out")));
        STEP(convertAndWait({QStringLiteral("ctf.exe")}));
        QCOMPARE(QDir(d->path(QStringLiteral("out"))).entryList(QDir::Files), QStringList{QStringLiteral("ctf.exe")});
    }
};

// Started with no display at all, or with one that nobody serves: one line,
// a plain exit status, no abort.
class TestNoDisplay : public QObject {
    Q_OBJECT
private slots:
    void noDisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("no DISPLAY") << "";
        QTest::newRow("a DISPLAY nobody serves") << ":2047";
    }
    void noDisplay()
    {
        QFETCH(QString, display);
        QTemporaryDir home;
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(TRELVIK_PROGRAM), {});
        QVERIFY(p.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(p.readAll());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit); // no abort
        QVERIFY(p.exitCode() != 0);
        QCOMPARE(output.count(QLatin1Char('\n')), 1);
        QVERIFY2(output.contains(QLatin1String("needs a graphical session")), qPrintable(output));
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // One program, two groups: the first argument "nodisplay" picks the
    // start-up checks, anything else is passed to the desktop tests.
    QStringList args = app.arguments();
    if (args.size() > 1 && args[1] == QLatin1String("nodisplay")) {
        args.removeAt(1);
        TestNoDisplay t;
        return QTest::qExec(&t, args);
    }
    TestUser t;
    return QTest::qExec(&t, args);
}

#include "tst_user.moc"
