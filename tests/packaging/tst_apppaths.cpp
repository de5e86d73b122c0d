// Where Trelvik keeps its things: the staging folder by the cache rules, the
// program folder and the stand-in beside it, the settings file by the
// configuration rules, the window's state file.
#include "Sandbox.h"
#include "platform/AppPaths.h"
#include "platform/FileOps.h"

#include <QtTest>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope ("-": unset), then puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name),
          had_(qEnvironmentVariableIsSet(name)),
          old_(qgetenv(name))
    {
        value == "-" ? qunsetenv(name) : qputenv(name, value);
    }
    ~ScopedEnv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace

class TestAppPaths : public QObject {
    Q_OBJECT
private slots:
    void stagingFolder_data()
    {
        QTest::addColumn<QByteArray>("xdg"); // "-": unset
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("staging");
        QTest::newRow("cache folder set")
            << QByteArray("/c/\xc3\xa6 cache") << QByteArray("/h") << QByteArray("/c/\xc3\xa6 cache/trelvik/omvd.tmp");
        QTest::newRow("trailing separator")
            << QByteArray("/c/") << QByteArray("/h") << QByteArray("/c/trelvik/omvd.tmp");
        QTest::newRow("unset") << QByteArray("-") << QByteArray("/h") << QByteArray("/h/.cache/trelvik/omvd.tmp");
        QTest::newRow("empty") << QByteArray("") << QByteArray("/h") << QByteArray("/h/.cache/trelvik/omvd.tmp");
        QTest::newRow("relative is ignored")
            << QByteArray("rel/cache") << QByteArray("/h") << QByteArray("/h/.cache/trelvik/omvd.tmp");
    }
    void stagingFolder()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, staging);
        const QByteArray oldXdg = qgetenv("XDG_CACHE_HOME"), oldHome = qgetenv("HOME");
        const bool hadXdg = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        if (xdg == "-")
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", xdg);
        qputenv("HOME", home);
        const PathString result = ::stagingFolder();
        hadXdg ? qputenv("XDG_CACHE_HOME", oldXdg) : qunsetenv("XDG_CACHE_HOME");
        qputenv("HOME", oldHome);
        QCOMPARE(QByteArray::fromStdString(result), staging);
    }

    void userConfigFolder_data()
    {
        QTest::addColumn<QByteArray>("xdg"); // "-": unset
        QTest::addColumn<QByteArray>("config");
        QTest::newRow("set") << QByteArray("/c/\xc3\xa6 conf") << QByteArray("/c/\xc3\xa6 conf");
        QTest::newRow("trailing separator") << QByteArray("/c/") << QByteArray("/c");
        QTest::newRow("unset") << QByteArray("-") << QByteArray("/h/.config");
        QTest::newRow("empty") << QByteArray("") << QByteArray("/h/.config");
        QTest::newRow("relative is ignored") << QByteArray("rel/conf") << QByteArray("/h/.config");
    }
    void userConfigFolder()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QByteArray, config);
        const ScopedEnv env("XDG_CONFIG_HOME", xdg);
        const ScopedEnv home("HOME", "/h");
        QCOMPARE(QByteArray::fromStdString(::userConfigFolder()), config);
    }

    void configFolders_data()
    {
        QTest::addColumn<QByteArray>("home"); // XDG_CONFIG_HOME, "-": unset
        QTest::addColumn<QByteArray>("dirs"); // XDG_CONFIG_DIRS, "-": unset
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("unset") << QByteArray("-") << QByteArray("-") << QStringList{"/h/.config", "/etc/xdg"};
        QTest::newRow("both set, in order")
            << QByteArray("/c") << QByteArray("/a/\xc3\xa6:/b/") << QStringList{"/c", "/a/\u00e6", "/b"};
        QTest::newRow("empty dirs: the default") << QByteArray("/c") << QByteArray("") << QStringList{"/c", "/etc/xdg"};
        QTest::newRow("relative and empty entries are ignored")
            << QByteArray("/c") << QByteArray("rel:::/b") << QStringList{"/c", "/b"};
        QTest::newRow("relative home is ignored")
            << QByteArray("rel/conf") << QByteArray("/a") << QStringList{"/h/.config", "/a"};
        QTest::newRow("a folder listed twice counts once")
            << QByteArray("/c") << QByteArray("/c/:/d:/d") << QStringList{"/c", "/d"};
    }
    void configFolders()
    {
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, dirs);
        QFETCH(QStringList, folders);
        const ScopedEnv homeEnv("XDG_CONFIG_HOME", home);
        const ScopedEnv dirsEnv("XDG_CONFIG_DIRS", dirs);
        const ScopedEnv homeFolder("HOME", "/h");
        QStringList got;
        for (const PathString& folder : ::configFolders())
            got << toDisplay(folder);
        QCOMPARE(got, folders);
    }

    void usesSettingsBesideProgram_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<bool>("uses");
        QTest::newRow("/usr/bin") << QByteArray("/usr/bin/") << false;
        QTest::newRow("/usr/local/bin, no trailing separator") << QByteArray("/usr/local/bin") << false;
        QTest::newRow("/usr itself") << QByteArray("/usr") << false;
        QTest::newRow("a name that begins with usr") << QByteArray("/usrlocal/bin/") << true;
        QTest::newRow("/opt") << QByteArray("/opt/trelvik/bin/") << true;
        QTest::newRow("a build folder") << QByteArray("/home/u/trelvik/build/bin/") << true;
    }
    void usesSettingsBesideProgram()
    {
        QFETCH(QByteArray, folder);
        QFETCH(bool, uses);
        QCOMPARE(::usesSettingsBesideProgram(folder.toStdString()), uses);
    }

    void settingsFile_data()
    {
        // Whether the program lives under /usr, and what each of the four
        // places holds as Omvard.ini: "f" a file, "d" a folder, "l" a link
        // to a file, "-" nothing.
        QTest::addColumn<bool>("underUsr");
        QTest::addColumn<QString>("beside");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("dirs1");
        QTest::addColumn<QString>("dirs2");
        QTest::addColumn<QString>("chosen"); // program, user, dirs1 or dirs2
        QTest::newRow("out of /usr: beside the program wins") << false << "f" << "f" << "f" << "f" << "program";
        QTest::newRow("under /usr: beside the program is passed over") << true << "f" << "f" << "f" << "f" << "user";
        QTest::newRow("under /usr: the system's") << true << "f" << "-" << "-" << "f" << "dirs2";
        QTest::newRow("the user's before the system's") << false << "-" << "f" << "f" << "f" << "user";
        QTest::newRow("the first of XDG_CONFIG_DIRS") << false << "-" << "-" << "f" << "f" << "dirs1";
        QTest::newRow("the second of XDG_CONFIG_DIRS") << false << "-" << "-" << "-" << "f" << "dirs2";
        QTest::newRow("none out of /usr: beside the program, reads as empty")
            << false << "-" << "-" << "-" << "-" << "program";
        QTest::newRow("none under /usr: the user's, reads as empty") << true << "f" << "-" << "-" << "-" << "user";
        QTest::newRow("a folder is no file") << false << "d" << "d" << "-" << "f" << "dirs2";
        QTest::newRow("a link to a file counts") << false << "l" << "f" << "-" << "-" << "program";
        // Read so that it is named as not used, not passed over in silence.
        QTest::newRow("no file: the first folder") << false << "-" << "d" << "d" << "-" << "user";
    }
    // box/prog/Omvard.ini  box/conf/trelvik/Omvard.ini
    // box/etc1/trelvik/Omvard.ini  box/etc2/trelvik/Omvard.ini
    // with XDG_CONFIG_HOME=box/conf and XDG_CONFIG_DIRS=box/etc1:box/etc2.
    void settingsFile()
    {
        QFETCH(bool, underUsr);
        QFETCH(QString, beside);
        QFETCH(QString, user);
        QFETCH(QString, dirs1);
        QFETCH(QString, dirs2);
        QFETCH(QString, chosen);
        Sandbox box;
        const std::map<QString, std::string> places = {{"program", "prog/Omvard.ini"},
                                                       {"user", "conf/trelvik/Omvard.ini"},
                                                       {"dirs1", "etc1/trelvik/Omvard.ini"},
                                                       {"dirs2", "etc2/trelvik/Omvard.ini"}};
        const std::pair<QString, QString> kinds[] = {
            {"program", beside}, {"user", user}, {"dirs1", dirs1}, {"dirs2", dirs2}};
        box.makeDir("prog");
        box.writeFile("target.ini", "[Quake 1]\nMaps=/m\n");
        for (const auto& [place, kind] : kinds) {
            const std::string relative = places.at(place);
            if (kind == "f")
                box.writeFile(relative, "[Quake 1]\nMaps=/m\n");
            else if (kind == "d")
                box.makeDir(relative);
            else if (kind == "l") {
                std::filesystem::create_directories(std::filesystem::path(box.path(relative)).parent_path());
                std::filesystem::create_symlink(box.path("target.ini"), box.path(relative));
            }
        }
        const ScopedEnv home("XDG_CONFIG_HOME", QByteArray::fromStdString(box.path("conf")));
        const ScopedEnv dirs("XDG_CONFIG_DIRS", QByteArray::fromStdString(box.path("etc1") + ":" + box.path("etc2")));
        // Under /usr by its path, yet leading to the sandbox, so that the file
        // beside the program is really there to be passed over.
        const PathString program = underUsr ? "/usr/lib/../.." + box.path("prog") : box.path("prog");
        PathString expected = box.path(places.at(chosen));
        if (chosen == "program")
            expected = program + "/Omvard.ini";
        // The program folder with and without its trailing separator.
        for (const PathString& folder : {program, program + "/"})
            QCOMPARE(QString::fromStdString(::settingsFile(folder)), QString::fromStdString(expected));
    }

    void windowStateFile_data()
    {
        QTest::addColumn<QByteArray>("xdg"); // XDG_STATE_HOME, "-": unset
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("set") << QByteArray("/s/state/") << QByteArray("/s/state/trelvik/state.ini");
        QTest::newRow("unset") << QByteArray("-") << QByteArray("/h/.local/state/trelvik/state.ini");
        QTest::newRow("relative is ignored") << QByteArray("rel") << QByteArray("/h/.local/state/trelvik/state.ini");
    }
    void windowStateFile()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QByteArray, file);
        const ScopedEnv env("XDG_STATE_HOME", xdg);
        const ScopedEnv home("HOME", "/h");
        const ScopedEnv config("XDG_CONFIG_HOME", "/c/conf/");
        QCOMPARE(QString::fromStdString(::windowStateFile()), QString::fromUtf8(file));
        QCOMPARE(QString::fromStdString(oldWindowStateFile()), QStringLiteral("/c/conf/trelvik/state.ini"));
    }

    // The state file earlier versions kept among the settings moves once to
    // the state folder; what is already there, or anything but a file at
    // the old place, is left alone. The old folder goes when it is left
    // empty.
    void oldWindowStateMoves_data()
    {
        QTest::addColumn<QString>("before");      // what is at the old place: "file", "folder", "none"
        QTest::addColumn<bool>("newThere");       // a state file at the new place already
        QTest::addColumn<bool>("settingsBeside"); // an Omvard.ini in the old folder
        QTest::addColumn<QByteArray>("newContent");
        QTest::addColumn<bool>("oldFolderStays");
        QTest::newRow("moved, old folder removed") << "file" << false << false << QByteArray("old") << false;
        QTest::newRow("moved, settings stay") << "file" << false << true << QByteArray("old") << true;
        QTest::newRow("new one there: nothing moves") << "file" << true << false << QByteArray("new") << true;
        QTest::newRow("nothing to move") << "none" << false << true << QByteArray() << true;
        QTest::newRow("a folder of that name stays") << "folder" << false << false << QByteArray() << true;
    }
    void oldWindowStateMoves()
    {
        QFETCH(QString, before);
        QFETCH(bool, newThere);
        QFETCH(bool, settingsBeside);
        QFETCH(QByteArray, newContent);
        QFETCH(bool, oldFolderStays);
        Sandbox box;
        box.makeDir("config/trelvik");
        const PathString from = box.path("config/trelvik/state.ini");
        const PathString to = box.path("state/trelvik/state.ini");
        if (before == QLatin1String("file"))
            box.writeFile("config/trelvik/state.ini", "old");
        else if (before == QLatin1String("folder"))
            box.makeDir("config/trelvik/state.ini");
        if (newThere)
            box.writeFile("state/trelvik/state.ini", "new");
        if (settingsBeside)
            box.writeFile("config/trelvik/Omvard.ini", "[Quake 1]\n");
        QCOMPARE(moveOldWindowState(from, to), QString());
        QCOMPARE(fs::exists(to), !newContent.isEmpty());
        if (!newContent.isEmpty())
            QCOMPARE(readWholeFile(to), newContent);
        QCOMPARE(fs::exists(box.path("config/trelvik")), oldFolderStays);
        if (newThere)
            QCOMPARE(readWholeFile(from), QByteArray("old"));
        if (before == QLatin1String("folder"))
            QVERIFY(fs::is_directory(from));
        // Once moved, a second start finds nothing more to do.
        QCOMPARE(moveOldWindowState(from, to), QString());
    }

    // The clean-up after a run takes away the staging folder, Trelvik's own
    // folder in the cache and the cache folder itself when Trelvik made it,
    // as far as each is empty; a cache folder that was there stays, and so
    // does whatever holds anything.
    void cleanUpLeavesNothingEmpty_data()
    {
        QTest::addColumn<bool>("cacheThere");    // before Trelvik named it
        QTest::addColumn<bool>("othersInCache"); // a file of another program in the cache
        QTest::addColumn<bool>("othersInOwn");   // a file in cache/trelvik
        QTest::addColumn<bool>("cacheStays");
        QTest::addColumn<bool>("ownStays");
        QTest::newRow("made by Trelvik: all goes") << false << false << false << false << false;
        QTest::newRow("cache was there: it stays") << true << false << false << true << false;
        QTest::newRow("another program's file in the cache") << false << true << false << true << false;
        QTest::newRow("a file in Trelvik's folder") << false << false << true << true << true;
    }
    void cleanUpLeavesNothingEmpty()
    {
        QFETCH(bool, cacheThere);
        QFETCH(bool, othersInCache);
        QFETCH(bool, othersInOwn);
        QFETCH(bool, cacheStays);
        QFETCH(bool, ownStays);
        Sandbox box;
        // A cache folder of its own per row: whether it was there is noted
        // the first time it is named.
        const QByteArray cache = QByteArray::fromStdString(box.path(QTest::currentDataTag()));
        if (cacheThere)
            fs::create_directories(cache.toStdString());
        const ScopedEnv env("XDG_CACHE_HOME", cache);
        const PathString staging = ::stagingFolder();
        QCOMPARE(fileops::makePrivateFolder(staging), QString());
        if (othersInCache)
            box.writeFile(std::string(QTest::currentDataTag()) + "/fontconfig/x", "x");
        if (othersInOwn)
            box.writeFile(std::string(QTest::currentDataTag()) + "/trelvik/note", "x");
        removeStagingFolderIfEmpty(staging);
        QVERIFY(!fs::exists(staging));
        QCOMPARE(fs::exists(cache.toStdString() + "/trelvik"), ownStays);
        QCOMPARE(fs::exists(cache.toStdString()), cacheStays);
        // A staging folder given by hand (as tests give one) is removed
        // alone: the folders around it are someone else's.
        const PathString own = box.makeDir("own/staging");
        removeStagingFolderIfEmpty(own);
        QVERIFY(!fs::exists(own));
        QVERIFY(fs::exists(box.path("own")));
    }

    void programFolders()
    {
        const PathString exe = executableFolder();
        QVERIFY(!exe.empty() && exe.front() == '/' && exe.back() == '/');
        QCOMPARE(QString::fromStdString(exe), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
        QCOMPARE(standInFolder(), exe + TRELVIK_TEST_STANDIN_RELDIR);
    }
};

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"
