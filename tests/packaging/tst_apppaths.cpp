// Where Trelvik keeps its things: the staging folder by the cache rules, the
// program folder and the stand-in beside it, the settings file by the
// configuration rules.
#include "Sandbox.h"
#include "platform/AppPaths.h"

#include <QtTest>
#include <filesystem>
#include <map>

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
            << QByteArray("/c/\xc3\xa6 cache") << QByteArray("/h") << QByteArray("/c/\xc3\xa6 cache/omvd.tmp");
        QTest::newRow("trailing separator") << QByteArray("/c/") << QByteArray("/h") << QByteArray("/c/omvd.tmp");
        QTest::newRow("unset") << QByteArray("-") << QByteArray("/h") << QByteArray("/h/.cache/omvd.tmp");
        QTest::newRow("empty") << QByteArray("") << QByteArray("/h") << QByteArray("/h/.cache/omvd.tmp");
        QTest::newRow("relative is ignored")
            << QByteArray("rel/cache") << QByteArray("/h") << QByteArray("/h/.cache/omvd.tmp");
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

    void settingsFile_data()
    {
        // Which of the three places hold an Omvard.ini, and what each is:
        // "f" a file, "d" a folder, "l" a link to a file, "-" nothing.
        QTest::addColumn<QString>("beside");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("chosen"); // program, user or system
        QTest::newRow("all three: beside the program wins") << "f"
                                                            << "f"
                                                            << "f"
                                                            << "program";
        QTest::newRow("user and system: the user's") << "-"
                                                     << "f"
                                                     << "f"
                                                     << "user";
        QTest::newRow("system only") << "-"
                                     << "-"
                                     << "f"
                                     << "system";
        QTest::newRow("none: beside the program, reads as empty") << "-"
                                                                  << "-"
                                                                  << "-"
                                                                  << "program";
        QTest::newRow("a folder beside the program is no file") << "d"
                                                                << "f"
                                                                << "-"
                                                                << "user";
        QTest::newRow("a folder in the user's place is no file") << "-"
                                                                 << "d"
                                                                 << "f"
                                                                 << "system";
        QTest::newRow("a link to a file counts") << "l"
                                                 << "f"
                                                 << "-"
                                                 << "program";
    }
    // ~/prog/Omvard.ini  ~/conf/trelvik/Omvard.ini  ~/etc/trelvik/Omvard.ini
    void settingsFile()
    {
        QFETCH(QString, beside);
        QFETCH(QString, user);
        QFETCH(QString, system);
        QFETCH(QString, chosen);
        Sandbox box;
        const std::map<QString, std::string> places = {
            {"program", "prog/Omvard.ini"}, {"user", "conf/trelvik/Omvard.ini"}, {"system", "etc/trelvik/Omvard.ini"}};
        const std::pair<QString, QString> kinds[] = {{"program", beside}, {"user", user}, {"system", system}};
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
        // The program folder with and without its trailing separator.
        for (const PathString& program : {box.path("prog"), box.path("prog") + "/"})
            QCOMPARE(::settingsFile(program, box.path("conf"), box.path("etc")), box.path(places.at(chosen)));
    }

    // Without arguments: beside the running program, then the user's
    // configuration folder from the environment.
    void settingsFileFromEnvironment()
    {
        if (QFileInfo(QString::fromStdString(executableFolder() + "Omvard.ini")).isFile())
            QSKIP("an Omvard.ini lies beside the test program");
        Sandbox box;
        box.writeFile("conf/trelvik/Omvard.ini", "[Quake 2]\n");
        const ScopedEnv env("XDG_CONFIG_HOME", QByteArray::fromStdString(box.path("conf")));
        QCOMPARE(::settingsFile(), box.path("conf/trelvik/Omvard.ini"));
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
