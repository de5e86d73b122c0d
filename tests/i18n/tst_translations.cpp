// Trelvik for a German user: the test runs with LANGUAGE=de and
// LC_ALL=LANG=de_DE.UTF-8 (see CMakeLists.txt), a locale the C library need
// not have generated. The window, built here offscreen after the same start-up
// call the program makes, and the built program's command line speak German;
// counting texts take German's plural forms; a language Trelvik has no
// translation for leaves it English.
#include "MainWindowFixture.h"
#include "TrelvikProgram.h"
#include "components/CoolButton.h"
#include "components/LblEffct.h"
#include "core/Translations.h"
#include "packaging/MapContents.h"
#include "packaging/OutputFolder.h"
#include "ui/Unit2.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace {

// One run of the built program: its exit code, -1 when it did not exit normally, and what it wrote
// to stdout and stderr, decoded as UTF-8.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The built program with words, in a sandbox, with the given language
// variables in place of the test's own.
Run runTrelvik(const Sandbox& box, const QStringList& words, const QStringList& language)
{
    // The test's own language and display variables are dropped, so only the given assignments
    // pick the language and the program finds no graphical session.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    // Each assignment splits at its first '=': the name before, everything after as the value,
    // which may be empty, as "QT_QPA_PLATFORM=" is.
    for (const QString& assignment : language)
        env.insert(assignment.section(QLatin1Char('='), 0, 0), assignment.section(QLatin1Char('='), 1));
    // Home, config and cache point into the sandbox, so whatever the program stores lands there.
    env.insert(QStringLiteral("HOME"), QString::fromStdString(box.rootString()));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(box.makeDir("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString(box.makeDir("cache")));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(box.rootString()));
    // Standard input reads from the null device, so a program reading it gets end of input instead
    // of waiting.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(TRELVIK_PROGRAM), words);
    // After 60 seconds the program is killed and reaped; a killed run is not a normal exit, so its
    // exit code is recorded as -1.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    Run r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The same three variables the test process itself runs under.
const QStringList kGerman{QStringLiteral("LANGUAGE=de"), QStringLiteral("LC_ALL=de_DE.UTF-8"),
                          QStringLiteral("LANG=de_DE.UTF-8")};

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    // installTranslations returns the language it installed; under the test's German environment
    // that must be "de", or the German checks below mean nothing.
    void initTestCase() { QCOMPARE(installTranslations(), QStringLiteral("de")); }

    // German has its own plural forms; the English source ("file(s)") never
    // shows.
    void plurals_data()
    {
        // The count picks the plural form: 1 gives "Datei liegt … sie wird", 3 gives "Dateien
        // liegen … sie werden".
        QTest::addColumn<int>("inPaks");
        QTest::addColumn<QString>("note");
        QTest::newRow("one") << 1
                             << "1 genannte Datei liegt nicht lose vor: sie wird in den .pak-Dateien des Spiels "
                                "vermutet";
        QTest::newRow("several") << 3
                                 << "3 genannte Dateien liegen nicht lose vor: sie werden in den .pak-Dateien des "
                                    "Spiels vermutet";
    }
    void plurals()
    {
        QFETCH(int, inPaks);
        QFETCH(QString, note);
        MapContents contents;
        contents.inPaks = inPaks;
        // With every other field of contents left at its default, the notes are exactly this one.
        QCOMPARE(mapContentsNotes(contents), QStringList{note});
    }

    // A sentence built around a path keeps the path as given, in German
    // quotation marks.
    void sentenceWithPath()
    {
        // A relative path is refused, and the error sentence quotes it unchanged between „ and “.
        QCOMPARE(checkOutputFolder(QStringLiteral("archive/out")).error,
                 QStringLiteral("Der Ausgabeordner „archive/out“ ist kein vollständiger Pfad: geben Sie einen ein, "
                                "der mit „/“ beginnt (oder mit „~/“ für Ihren persönlichen Ordner)."));
    }

    void window()
    {
        MainWindowFixture f;
        QCOMPARE(f.form->cbmode->placeholderText(), QStringLiteral("(Modus wählen)"));
        QCOMPARE(f.form->cbod->lineEdit()->placeholderText(), QStringLiteral("(Ausgabeordner eingeben)"));
        QCOMPARE(f.form->LabelEffect1->text(), QStringLiteral("gefunden:"));
        QCOMPARE(f.form->LabelEffect2->text(), QStringLiteral("ausgewählt:"));
        QCOMPARE(f.form->bgo->accessibleName(), QStringLiteral("Umwandeln"));
        QCOMPARE(f.form->Form2->windowTitle(), QStringLiteral("Hinweis"));

        // Converting with nothing set up says what is missing, in German.
        f.pickMode(kModeMaps);
        // With Maps picked but no output folder, bgoClick yields one message joining both missing
        // things on separate lines.
        f.form->cbod->setCurrentText(QString());
        f.form->bgoClick();
        QCOMPARE(f.messages.size(), std::size_t(1));
        QCOMPARE(f.messages.front().text,
                 QStringLiteral("Geben Sie den Ausgabeordner ein, in den die Archive kommen.\n"
                                "Nichts umzuwandeln: verschieben Sie zuerst Einträge in die Auswahlliste."));
    }

    // Qt's own texts (standard buttons) follow Trelvik's language when Qt's
    // German is installed.
    void qtOwnTexts()
    {
        const QString qtGerman = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
        // Without Qt's German catalogue the buttons stay English, so the test is skipped instead
        // of failing.
        if (!QFile::exists(qtGerman))
            QSKIP("Qt's German translation (qt6-translations-l10n) is not installed");
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("language");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // What "pack" with no mode writes to stderr, expected by three rows that reach German by
        // different variables.
        const QString usage
            = QStringLiteral("trelvik: Kein Modus angegeben: verwenden Sie maps, q1mods oder q2mods.\n"
                             "Aufruf: trelvik find|pack MODUS [OPTION]... [PFAD]... (trelvik --help sagt mehr)\n");
        // The out column is matched by containment, so a fragment of the help text is enough.
        QTest::newRow("help") << kGerman << QStringList{"--help"} << 0 << "Aufruf: trelvik\n        trelvik --window [QT-OPTION]..."
                              << QString();
        QTest::newRow("help's options") << kGerman << QStringList{"--help"} << 0 << "diese Hilfe ausgeben und beenden"
                                        << QString();
        QTest::newRow("pack without a mode") << kGerman << QStringList{"pack"} << 2 << QString() << usage;
        QTest::newRow("find in a folder that is not there")
            << kGerman << QStringList{"find", "maps", "nowhere"} << 2 << QString()
            << "trelvik: Den Ordner „nowhere“ gibt es nicht.\n"
               "Aufruf: trelvik find|pack MODUS [OPTION]... [PFAD]... (trelvik --help sagt mehr)\n";
        // Said before Qt starts, and in German all the same.
        QTest::newRow("no graphical session")
            << kGerman + QStringList{"QT_QPA_PLATFORM="} << QStringList{} << 1 << QString()
            << "trelvik: Trelvik braucht eine grafische Sitzung (einen X11- oder Wayland-Desktop) und hat keine "
               "gefunden, auf der es sein Fenster öffnen kann.\n";
        // LANG alone, with LANGUAGE and LC_ALL unset, is enough for German.
        QTest::newRow("LANG alone") << QStringList{"LANG=de_DE.UTF-8"} << QStringList{"pack"} << 2 << QString()
                                    << usage;
        // LANGUAGE lists fr before de; with no French translation the next entry, German, is used.
        QTest::newRow("German after a language without a translation")
            << QStringList{"LANGUAGE=fr:de", "LANG=fr_FR.UTF-8"} << QStringList{"pack"} << 2 << QString() << usage;
        // With only French asked for and no French translation, the English source texts are
        // shown.
        QTest::newRow("no translation: English")
            << QStringList{"LANGUAGE=fr", "LC_ALL=fr_FR.UTF-8"} << QStringList{"pack"} << 2 << QString()
            << "trelvik: No mode given: use maps, q1mods or q2mods.\n"
               "Usage: trelvik find|pack MODE [OPTION]... [PATH]... (trelvik --help says more)\n";
    }
    void commandLine()
    {
        QFETCH(QStringList, language);
        QFETCH(QStringList, words);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        Sandbox box;
        const Run r = runTrelvik(box, words, language);
        // stdout need only contain the expected text, which an empty expectation always does;
        // stderr must match exactly.
        QVERIFY2(r.out.contains(out), qPrintable(r.out));
        QCOMPARE(r.err, err);
        QCOMPARE(r.exitCode, exitCode);
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
