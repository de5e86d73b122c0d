// The [Archive] section of the settings file: target, stall time and job count.
#include "Sandbox.h"
#include "core/ArchiveSettings.h"
#include "core/IniFile.h"

#include <QtTest>

// Declaring the metatype lets ArchiveTarget serve as a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(ArchiveTarget)

class TestArchiveSettings : public QObject {
    Q_OBJECT
private slots:
    // Each row gives file content and the expected target, stall seconds and job count. As the
    // rows show, a key that is missing or not taken leaves Windows, 60 and 0.
    void values_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<ArchiveTarget>("target");
        QTest::addColumn<int>("stallSeconds");
        QTest::addColumn<int>("jobs");
        const auto W = ArchiveTarget::Windows;
        const auto L = ArchiveTarget::Linux;
        // Keys under any other section are not read as archive settings.
        QTest::newRow("no section") << QByteArray("[Quake 1]\nMaps=/m\n") << W << 60 << 0;
        QTest::newRow("all set") << QByteArray("[Archive]\nTarget=Linux\nStallSeconds=5\nJobs=3\n") << L << 5 << 3;
        QTest::newRow("windows named") << QByteArray("[Archive]\nTarget=Windows\n") << W << 60 << 0;
        // The target word is matched in any letter case but only as a whole word, so "Packages"
        // and later "Linux64" fall back to Windows.
        QTest::newRow("package, any letter case")
            << QByteArray("[Archive]\nTarget=pACKAGE\n") << ArchiveTarget::Package << 60 << 0;
        QTest::newRow("package with more") << QByteArray("[Archive]\nTarget=Packages\n") << W << 60 << 0;
        // Section and key names are matched without regard to letter case, like the values.
        QTest::newRow("any letter case") << QByteArray("[archive]\ntarget=lInUx\nstallseconds=7\nJOBS=2\n") << L << 7
                                         << 2;
        // Spaces around key and value are dropped, and so are double or single quotes around the
        // value. StallSeconds is absent here, so it stays 60.
        QTest::newRow("quotes and spaces")
            << QByteArray("[Archive]\n Target = \"Linux\" \nJobs = '4'\n") << L << 60 << 4;
        QTest::newRow("unknown target") << QByteArray("[Archive]\nTarget=Mac\n") << W << 60 << 0;
        QTest::newRow("target with more") << QByteArray("[Archive]\nTarget=Linux64\n") << W << 60 << 0;
        // A StallSeconds of 0 is not taken and falls back to 60. A Jobs of 0 equals the default,
        // so this row alone cannot tell whether it was taken.
        QTest::newRow("zero") << QByteArray("[Archive]\nStallSeconds=0\nJobs=0\n") << W << 60 << 0;
        // Any sign, minus or plus, makes the value unusable rather than being parsed.
        QTest::newRow("negative") << QByteArray("[Archive]\nStallSeconds=-5\nJobs=-1\n") << W << 60 << 0;
        QTest::newRow("plus sign") << QByteArray("[Archive]\nStallSeconds=+5\n") << W << 60 << 0;
        // Only plain decimal digits count: a fraction, an exponent or a trailing unit all fall
        // back to the default.
        QTest::newRow("fraction") << QByteArray("[Archive]\nStallSeconds=1.5\nJobs=2e1\n") << W << 60 << 0;
        QTest::newRow("trailing text") << QByteArray("[Archive]\nStallSeconds=30s\nJobs=2 cores\n") << W << 60 << 0;
        // Larger than sensible is taken as the most that is: a day of
        // silence, 64 archivers at once.
        QTest::newRow("too large") << QByteArray("[Archive]\nStallSeconds=99999999999\n") << W << 86400 << 0;
        QTest::newRow("a day") << QByteArray("[Archive]\nStallSeconds=86400\nJobs=64\n") << W << 86400 << 64;
        QTest::newRow("a second over a day, one job too many")
            << QByteArray("[Archive]\nStallSeconds=86401\nJobs=65\n") << W << 86400 << 64;
        // Multiplied by 1000, this value is 2,147,484,000, one past the largest 32-bit int,
        // 2,147,483,647. The row expects the same cap of 86400 as any other oversized value.
        QTest::newRow("milliseconds past an int") << QByteArray("[Archive]\nStallSeconds=2147484\n") << W << 86400 << 0;
        QTest::newRow("largest int") << QByteArray("[Archive]\nStallSeconds=2147483647\nJobs=2147483647\n") << W
                                     << 86400 << 64;
        // 40 and 30 digits exceed every integer type, yet the values are still capped at the most
        // rather than rejected or wrapped.
        QTest::newRow("more digits than any number holds")
            << QByteArray("[Archive]\nStallSeconds=" + QByteArray(40, '9') + "\nJobs=" + QByteArray(30, '7') + "\n")
            << W << 86400 << 64;
        // Leading zeros are accepted, and a 22-digit field that is 3 in value parses as 3, so
        // length alone does not make a value too large.
        QTest::newRow("leading zeros") << QByteArray("[Archive]\nStallSeconds=0007\nJobs=0000000000000000000003\n") << W
                                       << 7 << 3;
        // "0000" is zero in value and is rejected like "0".
        QTest::newRow("zero spelt long") << QByteArray("[Archive]\nStallSeconds=0000\n") << W << 60 << 0;
        // An empty value is treated the same as a missing key.
        QTest::newRow("empty values") << QByteArray("[Archive]\nTarget=\nStallSeconds=\nJobs=\n") << W << 60 << 0;
        // When a key repeats, the first occurrence is the one used.
        QTest::newRow("first key wins") << QByteArray("[Archive]\nTarget=Linux\nTarget=Windows\nJobs=1\nJobs=8\n") << L
                                        << 60 << 1;
        // Bytes outside ASCII are not digits, even where they encode a digit in another script.
        QTest::newRow("non-ASCII digits") << QByteArray("[Archive]\nJobs=\xd9\xa3\n") << W << 60 << 0;
    }
    void values()
    {
        QFETCH(QByteArray, content);
        QFETCH(ArchiveTarget, target);
        QFETCH(int, stallSeconds);
        QFETCH(int, jobs);
        Sandbox box;
        // The content is written to a real file in the sandbox, and the settings are read back
        // through the path-taking reader.
        const ArchiveSettings s = readArchiveSettings(box.writeFile("Omvard.ini", content));
        QCOMPARE(s.target, target);
        QCOMPARE(s.stallSeconds, stallSeconds);
        QCOMPARE(s.jobs, jobs);
    }

    void companions_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("companions");
        // Companions is on unless the value is "No" in some letter case. Any other word, "never"
        // included, leaves it on.
        QTest::newRow("not set") << QByteArray("[Archive]\nJobs=2\n") << true;
        QTest::newRow("No") << QByteArray("[Archive]\nCompanions=No\n") << false;
        QTest::newRow("no, another case") << QByteArray("[archive]\ncompanions=nO\n") << false;
        QTest::newRow("Yes") << QByteArray("[Archive]\nCompanions=Yes\n") << true;
        QTest::newRow("something else") << QByteArray("[Archive]\nCompanions=never\n") << true;
    }
    void companions()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, companions);
        Sandbox box;
        QCOMPARE(readArchiveSettings(box.writeFile("Omvard.ini", content)).companions, companions);
    }

    // Whether the file says anything about the two settings the window's
    // menu also sets: only a value that is taken counts.
    void given_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("targetGiven");
        QTest::addColumn<bool>("companionsGiven");
        // A key counts as given only when its value was taken. Unknown or empty values leave both
        // flags false even though the key is present.
        QTest::newRow("neither") << QByteArray("[Archive]\nJobs=2\n") << false << false;
        QTest::newRow("Linux, No") << QByteArray("[Archive]\nTarget=Linux\nCompanions=No\n") << true << true;
        QTest::newRow("Windows, Yes, any case")
            << QByteArray("[archive]\ntarget=wINDOWS\ncompanions=YES\n") << true << true;
        QTest::newRow("values not taken") << QByteArray("[Archive]\nTarget=Mac\nCompanions=never\n") << false
                                          << false;
        QTest::newRow("empty values") << QByteArray("[Archive]\nTarget=\nCompanions=\n") << false << false;
    }
    void given()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, targetGiven);
        QFETCH(bool, companionsGiven);
        // Here the settings are read from content parsed in memory with IniFile::parse, not from a
        // file on disk.
        const ArchiveSettings s = readArchiveSettings(IniFile::parse(content));
        QCOMPARE(s.targetGiven, targetGiven);
        QCOMPARE(s.companionsGiven, companionsGiven);
    }

    // Each value that is there but cannot be used is named once, with the
    // file and the default that holds instead; values that are taken (and
    // those over the most, taken as the most) are not. Keys the command line
    // gives are left out.
    void unusableValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("skip"); // keys by name
        QTest::addColumn<QStringList>("told"); // %1: the file
        const QStringList none;
        // Filling these with arg("%1", value) puts "%1" back in place of %1 and the value in place
        // of %2. For example, target.arg("%1", "Solaris") gives "%1: Target=Solaris is not a
        // target; …", and the file is filled in later by the test.
        const QString target = QStringLiteral("%1: Target=%2 is not a target; Windows archives are made.");
        const QString stall = QStringLiteral("%1: StallSeconds=%2 is not a whole number of seconds from 1 up; an "
                                             "archiver silent for 60 seconds is stopped.");
        const QString jobs
            = QStringLiteral("%1: Jobs=%2 is not a whole number from 0 up; one archiver runs per processor.");
        const QString companions
            = QStringLiteral("%1: Companions=%2 is neither Yes nor No; maps are packed with their companions.");
        QTest::newRow("all good") << QByteArray("[Archive]\nTarget=linux\nStallSeconds=5\nJobs=0\nCompanions=no\n")
                                  << none << none;
        // Values over the most are capped and count as taken, so nothing is reported for them.
        QTest::newRow("over the most is the most")
            << QByteArray("[Archive]\nStallSeconds=999999\nJobs=65\n") << none << none;
        QTest::newRow("empty values say nothing")
            << QByteArray("[Archive]\nTarget=\nStallSeconds=\nJobs=\nCompanions=\n") << none << none;
        QTest::newRow("an unknown target")
            << QByteArray("[Archive]\nTarget=Solaris\n") << none << QStringList{target.arg("%1", "Solaris")};
        // The message shows the value with its quotes and surrounding spaces stripped, but the
        // inner space of "Linux 64" kept.
        QTest::newRow("quoted: told as read")
            << QByteArray("[Archive]\n target = \"Linux 64\" \n") << none << QStringList{target.arg("%1", "Linux 64")};
        QTest::newRow("no stall at all") << QByteArray("[Archive]\nStallSeconds=0\n") << none
                                         << QStringList{stall.arg("%1", "0")};
        QTest::newRow("jobs as words") << QByteArray("[Archive]\nJobs=abc\n") << none
                                       << QStringList{jobs.arg("%1", "abc")};
        QTest::newRow("a negative job count")
            << QByteArray("[Archive]\nJobs=-2\n") << none << QStringList{jobs.arg("%1", "-2")};
        QTest::newRow("companions maybe")
            << QByteArray("[Archive]\nCompanions=maybe\n") << none << QStringList{companions.arg("%1", "maybe")};
        // The keys appear in reverse order in the file, yet the messages come in a fixed order:
        // target, stall, jobs, companions.
        QTest::newRow("all four, each once, target first")
            << QByteArray("[Archive]\nCompanions=x\nJobs=x\nStallSeconds=x\nTarget=x\n") << none
            << QStringList{target.arg("%1", "x"), stall.arg("%1", "x"), jobs.arg("%1", "x"), companions.arg("%1", "x")};
        // Target and Jobs are unusable here too, but because they are passed as given elsewhere,
        // only the StallSeconds message remains.
        QTest::newRow("what the command line gives is left out")
            << QByteArray("[Archive]\nTarget=x\nStallSeconds=x\nJobs=x\n") << QStringList{"target", "jobs"}
            << QStringList{stall.arg("%1", "x")};
    }
    void unusableValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, skip);
        QFETCH(QStringList, told);
        Sandbox box;
        const PathString file = box.writeFile("Omvard.ini", content);
        const ArchiveSettings s = readArchiveSettings(file);
        std::vector<ArchiveKey> keys;
        for (const QString& k : skip)
            keys.push_back(k == QLatin1String("target") ? ArchiveKey::target : ArchiveKey::jobs);
        QStringList want;
        for (const QString& line : told)
            want << line.arg(toDisplay(file));
        QCOMPARE(unusableSettingsMessages(file, s, keys), want);
        // The defaults hold for what is not used.
        const ArchiveSettings defaults;
        // Each unusable key recorded in the settings must have left its field equal to the value
        // of a default-constructed ArchiveSettings.
        for (const UnusableSetting& u : s.unusable) {
            switch (u.key) {
            case ArchiveKey::target:
                QCOMPARE(s.target, defaults.target);
                break;
            case ArchiveKey::stallSeconds:
                QCOMPARE(s.stallSeconds, defaults.stallSeconds);
                break;
            case ArchiveKey::jobs:
                QCOMPARE(s.jobs, defaults.jobs);
                break;
            case ArchiveKey::companions:
                QCOMPARE(s.companions, defaults.companions);
                break;
            }
        }
    }

    // A settings file that cannot be used keeps every default and says why;
    // no file at all says nothing.
    void unusableFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        // An empty reason means the file is expected to be used.
        QTest::addColumn<QString>("why"); // empty: the file is used
        const QByteArray good = "[Archive]\nTarget=Linux\nJobs=3\n";
        QTest::newRow("good") << good << QString();
        // good plus newline padding totals exactly 4 × 1024 × 1024 = 4,194,304 bytes, which is
        // accepted. The next row adds one byte and is refused.
        QTest::newRow("exactly 4 MB") << good + QByteArray(4 * 1024 * 1024 - good.size(), '\n') << QString();
        QTest::newRow("a byte over 4 MB") << good + QByteArray(4 * 1024 * 1024 - good.size() + 1, '\n')
                                          << "is not used: it is larger than 4 MB";
        // good is 30 bytes ("[Archive]\n" is 10, "Target=Linux\n" is 13, "Jobs=3\n" is 7), and
        // "Jobs=2" adds 6 more, so the NUL sits at zero-based byte 36.
        QTest::newRow("a NUL byte") << good + QByteArray("Jobs=2\0\n", 8) << "is not used: it holds a NUL byte (at byte 36)";
    }
    void unusableFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        Sandbox box;
        const PathString file = box.writeFile("Omvard.ini", content);
        QString problem;
        const ArchiveSettings s = readArchiveSettings(file, &problem);
        // A used file gives good's values, Linux and 3, and leaves the problem empty.
        if (why.isEmpty()) {
            QCOMPARE(problem, QString());
            QCOMPARE(s.target, ArchiveTarget::Linux);
            QCOMPARE(s.jobs, 3);
            return;
        }
        // The problem names the file in quotes first and then the reason. An unused file leaves
        // every setting at its default.
        QVERIFY2(problem.startsWith(QStringLiteral("The settings file \"%1\" ").arg(toDisplay(file))),
                 qPrintable(problem));
        QVERIFY2(problem.contains(why), qPrintable(problem));
        QCOMPARE(s.target, ArchiveTarget::Windows);
        QCOMPARE(s.jobs, 0);
    }

    // A regular file whose reading fails: the kernel's view of this very
    // process's memory, where the first page is never mapped.
    void unreadableFile()
    {
        QString problem;
        // The loader is called directly, so a read failure shows up as an empty optional with the
        // reason written to problem.
        QVERIFY(!IniFile::load("/proc/self/mem", &problem).has_value());
        QVERIFY2(problem.startsWith(QStringLiteral("The settings file \"/proc/self/mem\" is not used: it cannot be read (")),
                 qPrintable(problem));
    }

    void noFileGivesDefaults()
    {
        Sandbox box;
        QString problem;
        // A missing file is not a problem: the message stays empty and every default holds,
        // Companions included.
        const ArchiveSettings s = readArchiveSettings(box.path("missing.ini"), &problem);
        QCOMPARE(problem, QString());
        QCOMPARE(s.target, ArchiveTarget::Windows);
        QCOMPARE(s.stallSeconds, 60);
        QCOMPARE(s.jobs, 0);
        QVERIFY(s.companions);
    }
};

QTEST_GUILESS_MAIN(TestArchiveSettings)
#include "tst_archivesettings.moc"
