// The words for every code a job, an archiver run and a check end in, in
// English and in German: the paths and numbers an outcome carries go into
// its sentence, and each code has its own. The folders a job runs in are
// taken out of the words that reach the user.
#include "packaging/OutcomeWords.h"
#include "platform/NativeBytes.h"

#include <QTranslator>
#include <QtTest>

// Registers JobOutcome with Qt's meta-type system, which QTest::addColumn and QFETCH need for a
// column of that type.
Q_DECLARE_METATYPE(JobOutcome)

namespace {

// Builds an ArchiverFailed outcome with every run field filled, so each row shows which fields its
// code's sentence uses and that the others stay out of it. number serves as a signal for Crashed
// and an exit code for Failed. limitMs is the time shown for Stalled and KeptPrinting. startError
// appears only in the CouldNotStart and NotWritten sentences.
JobOutcome ranInto(ArchiverCode code, int number = 0, qint64 limitMs = 0, QString said = {})
{
    JobOutcome o = JobOutcome::failed(JobCode::ArchiverFailed);
    o.run.code = code;
    o.run.program = TPATH("winrar95");
    o.run.number = number;
    o.run.limitMs = limitMs;
    o.run.said = std::move(said);
    o.run.startError = QStringLiteral("Permission denied");
    // awaited names the archive the run should write. Its flag is true only for EndedWithout with
    // number 1, the one case whose sentence adds moving the map into the archive.
    o.run.awaited = {TPATH("dm1.exe"), code == ArchiverCode::EndedWithout && number == 1};
    return o;
}

// The check code picks failing, not being checked, or being stopped; the finding carries what was
// found.
JobOutcome checked(CheckCode code, CheckFinding found = {})
{
    JobOutcome o = JobOutcome::failed(JobCode::CheckFailed);
    o.check = {code, std::move(found)};
    return o;
}

// Names and paths are words here, spelt alike on every system.
JobOutcome checkFailed(CheckProblem problem, const std::string& name = {}, const std::string& source = {},
                       qint64 got = 0, qint64 want = 0, QString detail = {})
{
    // The finding's fields, in order: the problem, the name in the archive, the source file, the
    // size got, the size wanted, and free detail text. Names go through fromNativeBytes, as paths
    // do in the rows.
    return checked(CheckCode::Failed,
                   {problem, fromNativeBytes(name), fromNativeBytes(source), got, want, std::move(detail)});
}

} // namespace

// Each outcome is put into words twice: first with no translator, then with the German one
// installed.
class TestOutcomeWords : public QObject {
    Q_OBJECT
private slots:
    // Each row gives an outcome and the exact sentence expected in each language; German sentences
    // use „“ where English uses straight quotes around paths.
    void words_data()
    {
        QTest::addColumn<JobOutcome>("outcome");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        // Paths are words here, spelt alike on every system.
        const auto failed = [](JobCode code, const std::string& path = {}, QString cause = {}) {
            // A failed outcome with a code, an optional path and an optional cause.
            return JobOutcome::failed(code, fromNativeBytes(path), std::move(cause));
        };
        // A delivered outcome has no sentence in either language.
        JobOutcome delivered;
        delivered.delivered = true;
        delivered.code = JobCode::Delivered;
        QTest::newRow("delivered") << delivered << QString() << QString();
        // "/maps/.bsp" has nothing before its first dot, so no archive name can be made from it.
        QTest::newRow("map unnamed")
            << failed(JobCode::MapUnnamed, "/maps/.bsp")
            << "The map \"/maps/.bsp\" has no name before its first \".\" to name its archive."
            << "Die Map „/maps/.bsp“ hat vor ihrem ersten „.“ keinen Namen, nach dem ihr Archiv heißen könnte.";
        QTest::newRow("map missing") << failed(JobCode::MapMissing, "/maps/dm1.bsp")
                                     << "The map \"/maps/dm1.bsp\" is not there."
                                     << "Die Map „/maps/dm1.bsp“ ist nicht da.";
        // ".." is quoted exactly as given.
        QTest::newRow("not a MOD name") << failed(JobCode::NotAModName, "..") << "\"..\" is not a MOD folder name."
                                        << "„..“ ist kein Name eines MOD-Ordners.";
        QTest::newRow("MOD missing") << failed(JobCode::ModMissing, "/quake/ctf")
                                     << "The MOD folder \"/quake/ctf\" is not there."
                                     << "Der MOD-Ordner „/quake/ctf“ ist nicht da.";
        // The path of the file that already exists goes into the sentence.
        QTest::newRow("name taken") << failed(JobCode::NameTaken, "/out/ctf.exe")
                                    << "The archive was not delivered (\"/out/ctf.exe\" already exists and is not "
                                       "replaced)."
                                    << "Das Archiv wurde nicht abgelegt („/out/ctf.exe“ gibt es schon; es wird nicht "
                                       "ersetzt).";
        // A code with no path or cause gives a fixed sentence.
        QTest::newRow("stopped reading the map")
            << failed(JobCode::StoppedReadingMap) << "Stopped while the map was being read."
            << "Angehalten, während die Map gelesen wurde.";
        // Words from below come as they were said.
        QTest::newRow("refused") << failed(JobCode::Refused, {}, "the layer's own words") << "the layer's own words"
                                 << "the layer's own words";
        QTest::newRow("stopped before delivery")
            << failed(JobCode::StoppedBeforeDelivery) << "Stopped before the archive was delivered."
            << "Angehalten, bevor das Archiv abgelegt wurde.";
        // The cause "no room." loses its final period inside the brackets. It stays in English in
        // the German sentence, since words from below are not translated.
        QTest::newRow("not delivered") << failed(JobCode::NotDelivered, {}, "no room.")
                                       << "The archive was not delivered (no room)."
                                       << "Das Archiv wurde nicht abgelegt (no room).";
        QTest::newRow("delivery stopped")
            << failed(JobCode::DeliveryStopped) << "Stopped while the archive was being copied."
            << "Angehalten, während das Archiv kopiert wurde.";
        // A cause follows a colon and the sentence ends with a period. With no cause, as in the
        // next row, the colon is left out.
        QTest::newRow("packing failed") << failed(JobCode::PackingFailed, {}, "out of memory")
                                        << "Packing failed: out of memory."
                                        << "Packen fehlgeschlagen: out of memory.";
        QTest::newRow("packing failed, nothing known") << failed(JobCode::PackingFailed) << "Packing failed."
                                                       << "Packen fehlgeschlagen.";

        // All archiver rows come from ranInto; the program name in each sentence is taken from
        // run.program.
        QTest::newRow("archiver stopped before start")
            << ranInto(ArchiverCode::StoppedBeforeStart) << "Stopped before the archiver started."
            << "Angehalten, bevor der Archivierer startete.";
        QTest::newRow("archiver not found")
            << ranInto(ArchiverCode::NotFound) << "The archiver \"winrar95\" was not found."
            << "Der Archivierer „winrar95“ wurde nicht gefunden.";
        // startError follows the colon, with no period added.
        QTest::newRow("archiver not started")
            << ranInto(ArchiverCode::CouldNotStart)
            << "The archiver \"winrar95\" could not be started: Permission denied"
            << "Der Archivierer „winrar95“ konnte nicht gestartet werden: Permission denied";
        // Stopped gives one word, with no program name.
        QTest::newRow("archiver stopped") << ranInto(ArchiverCode::Stopped) << "Stopped."
                                          << "Angehalten.";
        // limitMs 1500 is shown as 1.5 seconds, and the next row's 300000 as 300, so whole seconds
        // get no decimals. The German sentences keep the point as the decimal mark.
        QTest::newRow("archiver stalled")
            << ranInto(ArchiverCode::Stalled, 0, 1500)
            << "The archiver \"winrar95\" did nothing for 1.5 seconds and was stopped."
            << "Der Archivierer „winrar95“ hat 1.5 Sekunden lang nichts getan und wurde angehalten.";
        QTest::newRow("archiver kept printing")
            << ranInto(ArchiverCode::KeptPrinting, 0, 300000)
            << "The archiver \"winrar95\" kept printing for 300 seconds without writing its archive and was stopped."
            << "Der Archivierer „winrar95“ hat 300 Sekunden lang nur Text ausgegeben, ohne sein Archiv zu schreiben, "
               "und wurde angehalten.";
        // number 11 is shown as a signal here. In the next row, 2 is shown as an exit code,
        // followed by what the archiver said in quotes with no closing period.
        QTest::newRow("archiver crashed, silent")
            << ranInto(ArchiverCode::Crashed, 11) << "The archiver \"winrar95\" crashed (signal 11)."
            << "Der Archivierer „winrar95“ ist abgestürzt (Signal 11).";
        QTest::newRow("archiver failed, saying why")
            << ranInto(ArchiverCode::Failed, 2, 0, "disk full")
            << "The archiver \"winrar95\" failed with exit code 2; it said: \"disk full\""
            << "Der Archivierer „winrar95“ ist mit dem Exit-Code 2 fehlgeschlagen; seine eigenen Worte: „disk full“";
        // number 0 leaves the awaited flag false, so the sentence only speaks of writing the
        // archive. The next row's number 1 adds moving the map.
        QTest::newRow("archiver ended without the archive")
            << ranInto(ArchiverCode::EndedWithout) << "The archiver \"winrar95\" ended without writing \"dm1.exe\"."
            << "Der Archivierer „winrar95“ endete, ohne „dm1.exe“ zu schreiben.";
        QTest::newRow("archiver ended without moving the map")
            << ranInto(ArchiverCode::EndedWithout, 1)
            << "The archiver \"winrar95\" ended without writing \"dm1.exe\" and moving the map into it."
            << "Der Archivierer „winrar95“ endete, ohne „dm1.exe“ zu schreiben und die Map hineinzuverschieben.";

        // The package name comes from awaited and the cause from startError, followed by a period.
        QTest::newRow("package not written")
            << ranInto(ArchiverCode::NotWritten) << "The package \"dm1.exe\" cannot be written: Permission denied."
            << "Das Paket „dm1.exe“ kann nicht geschrieben werden: Permission denied.";

        // Each thing a check can find, after the check's own words; the names it
        // gives stand in plain quotes in either language.
        QTest::newRow("check: not a Linux program")
            << checkFailed(CheckProblem::NotLinuxProgram)
            << "The archive failed its check: it is not a Linux program (no ELF header)."
            << "Das Archiv hat die Prüfung nicht bestanden: es ist kein Linux-Programm (kein ELF-Kopf).";
        // Each check row sets, through checkFailed, only the fields its sentence uses, after the
        // fixed opening about failing the check.
        QTest::newRow("check: no MZ header")
            << checkFailed(CheckProblem::NoMzHeader)
            << "The archive failed its check: it is not a Windows program (no MZ header)."
            << "Das Archiv hat die Prüfung nicht bestanden: es ist kein Windows-Programm (kein MZ-Kopf).";
        QTest::newRow("check: no PE header")
            << checkFailed(CheckProblem::NoPeHeader)
            << "The archive failed its check: it is not a Windows program (no PE header)."
            << "Das Archiv hat die Prüfung nicht bestanden: es ist kein Windows-Programm (kein PE-Kopf).";
        QTest::newRow("check: not 64-bit")
            << checkFailed(CheckProblem::NotWindows64)
            << "The archive failed its check: it is not a 64-bit Windows program."
            << "Das Archiv hat die Prüfung nicht bestanden: es ist kein 64-Bit-Windows-Programm.";
        QTest::newRow("check: not a zip")
            << checkFailed(CheckProblem::NotAZip) << "The archive failed its check: it is not a zip (no zip header)."
            << "Das Archiv hat die Prüfung nicht bestanden: es ist kein Zip (kein Zip-Kopf).";
        QTest::newRow("check: unreadable zip")
            << checkFailed(CheckProblem::UnreadableZip) << "The archive failed its check: it cannot be read as a zip."
            << "Das Archiv hat die Prüfung nicht bestanden: es lässt sich nicht als Zip lesen.";
        QTest::newRow("check: not held")
            << checkFailed(CheckProblem::NotHeld, "maps/dm1.bsp")
            << "The archive failed its check: it does not hold \"maps/dm1.bsp\"."
            << "Das Archiv hat die Prüfung nicht bestanden: es enthält \"maps/dm1.bsp\" nicht.";
        QTest::newRow("check: not packed")
            << checkFailed(CheckProblem::NotPacked, "x.txt")
            << "The archive failed its check: it holds \"x.txt\", which was not packed."
            << "Das Archiv hat die Prüfung nicht bestanden: es enthält \"x.txt\", das nicht gepackt wurde.";
        // got 10 and want 30 become "10 of 30 bytes" here, and "10 bytes, not 30" for
        // ShorterListed in the next row.
        QTest::newRow("check: shorter")
            << checkFailed(CheckProblem::Shorter, "a.pak", {}, 10, 30)
            << "The archive failed its check: its \"a.pak\" is shorter than the file packed (10 of 30 bytes)."
            << "Das Archiv hat die Prüfung nicht bestanden: seine Datei \"a.pak\" ist kürzer "
               "als die gepackte Datei (10 von 30 Bytes).";
        QTest::newRow("check: shorter, as 7-Zip lists it")
            << checkFailed(CheckProblem::ShorterListed, "a.pak", {}, 10, 30)
            << "The archive failed its check: its \"a.pak\" is shorter than the file packed (10 bytes, not 30)."
            << "Das Archiv hat die Prüfung nicht bestanden: seine Datei \"a.pak\" ist kürzer als die gepackte Datei "
               "(10 "
               "Bytes statt 30).";
        // Longer uses the "got bytes, not want" form.
        QTest::newRow("check: longer")
            << checkFailed(CheckProblem::Longer, "a.pak", {}, 31, 30)
            << "The archive failed its check: its \"a.pak\" is longer than the file packed (31 bytes, not 30)."
            << "Das Archiv hat die Prüfung nicht bestanden: seine Datei \"a.pak\" ist länger "
               "als die gepackte Datei (31 Bytes statt 30).";
        QTest::newRow("check: differs")
            << checkFailed(CheckProblem::Differs, "a.pak")
            << "The archive failed its check: its \"a.pak\" differs from the file packed."
            << "Das Archiv hat die Prüfung nicht bestanden: seine Datei \"a.pak\" weicht von der gepackten Datei ab.";
        // Both names appear: the source file that could not be read, and the name in the archive.
        QTest::newRow("check: source unreadable")
            << checkFailed(CheckProblem::SourceUnreadable, "a.pak", "files/a.pak")
            << "The archive failed its check: \"files/a.pak\" cannot be read to compare its \"a.pak\" with it."
            << "Das Archiv hat die Prüfung nicht bestanden: \"files/a.pak\" kann nicht gelesen werden, um \"a.pak\" im "
               "Archiv damit zu vergleichen.";
        // With no name in the archive, the sentence speaks of the archive as a whole.
        QTest::newRow("check: sources unreadable")
            << checkFailed(CheckProblem::SourcesUnreadable, {}, "files/a.pak")
            << "The archive failed its check: \"files/a.pak\" cannot be read to compare the archive with it."
            << "Das Archiv hat die Prüfung nicht bestanden: \"files/a.pak\" kann nicht gelesen werden, um das Archiv "
               "damit zu vergleichen.";
        // SizesDiffer states totals: got 20 and want 30.
        QTest::newRow("check: sizes differ")
            << checkFailed(CheckProblem::SizesDiffer, {}, {}, 20, 30)
            << "The archive failed its check: the files it holds come to 20 bytes, not the 30 bytes packed."
            << "Das Archiv hat die Prüfung nicht bestanden: die Dateien darin ergeben 20 Bytes statt der gepackten 30 "
               "Bytes.";
        QTest::newRow("check: content differs")
            << checkFailed(CheckProblem::ContentDiffers)
            << "The archive failed its check: the content of the files it holds differs from the files packed."
            << "Das Archiv hat die Prüfung nicht bestanden: der Inhalt der Dateien darin weicht von den gepackten "
               "Dateien ab.";
        // Damaged puts the detail first and the name after it. The next row, with neither, says no
        // cause was given.
        QTest::newRow("check: damaged, in a file")
            << checkFailed(CheckProblem::Damaged, "a.pak", {}, 0, 0, "CRC error")
            << "The archive failed its check: it is damaged (CRC error, in \"a.pak\")."
            << "Das Archiv hat die Prüfung nicht bestanden: es ist beschädigt (CRC error, in \"a.pak\").";
        QTest::newRow("check: damaged, nothing said")
            << checkFailed(CheckProblem::Damaged) << "The archive failed its check: it is damaged (no cause given)."
            << "Das Archiv hat die Prüfung nicht bestanden: es ist beschädigt (ohne Angabe eines Grundes).";
        // OutOfOrder, BadChecksum, Undecodable and EndsEarly are kinds of damage with fixed words;
        // only the first two add a name.
        QTest::newRow("check: out of order")
            << checkFailed(CheckProblem::OutOfOrder, "a.pak")
            << "The archive failed its check: it is damaged (data out of order in \"a.pak\")."
            << "Das Archiv hat die Prüfung nicht bestanden: es ist beschädigt (Daten in falscher Reihenfolge in "
               "\"a.pak\").";
        QTest::newRow("check: bad checksum")
            << checkFailed(CheckProblem::BadChecksum, "a.pak")
            << "The archive failed its check: it is damaged (its checksum does not match its data, in \"a.pak\")."
            << "Das Archiv hat die Prüfung nicht bestanden: es ist beschädigt (seine Prüfsumme passt nicht zu seinen "
               "Daten, in \"a.pak\").";
        QTest::newRow("check: undecodable")
            << checkFailed(CheckProblem::Undecodable)
            << "The archive failed its check: it is damaged (its compressed data cannot be decoded)."
            << "Das Archiv hat die Prüfung nicht bestanden: es ist beschädigt (seine komprimierten Daten lassen sich "
               "nicht entpacken).";
        QTest::newRow("check: ends early")
            << checkFailed(CheckProblem::EndsEarly)
            << "The archive failed its check: it is damaged (its data ends early)."
            << "Das Archiv hat die Prüfung nicht bestanden: es ist beschädigt (seine Daten enden zu früh).";
        QTest::newRow("check: 7-Zip cannot open it")
            << checkFailed(CheckProblem::SevenZipCannotOpen)
            << "The archive failed its check: 7-Zip cannot open it as an archive."
            << "Das Archiv hat die Prüfung nicht bestanden: 7-Zip kann es nicht als Archiv öffnen.";
        // The detail text is passed through in brackets exactly as the checker said it.
        QTest::newRow("check: 7-Zip finds it damaged")
            << checkFailed(CheckProblem::SevenZipFindsDamaged, {}, {}, 0, 0, "CRC Failed : a.pak")
            << "The archive failed its check: 7-Zip finds it damaged (CRC Failed : a.pak)."
            << "Das Archiv hat die Prüfung nicht bestanden: 7-Zip findet es beschädigt (CRC Failed : a.pak).";
        QTest::newRow("check: 7-Zip said nothing")
            << checkFailed(CheckProblem::SevenZipSaidNothing)
            << "The archive failed its check: 7-Zip did not say what it read from it."
            << "Das Archiv hat die Prüfung nicht bestanden: 7-Zip hat nicht gemeldet, was es daraus gelesen hat.";
        // NotChecked rows use the finding's problem to say why the check could not run.
        QTest::newRow("not checked: no 7-Zip")
            << checked(CheckCode::NotChecked, {CheckProblem::SevenZipMissing, {}})
            << "The archive could not be checked: 7-Zip (7zz) was not found on PATH."
            << "Das Archiv konnte nicht geprüft werden: 7-Zip (7zz) wurde im PATH nicht gefunden.";
        QTest::newRow("not checked: no plain name")
            << checked(CheckCode::NotChecked, {CheckProblem::NoPlainName, {}})
            << "The archive could not be checked: no plain name could be made for 7-Zip to read it by."
            << "Das Archiv konnte nicht geprüft werden: es konnte kein einfacher Name angelegt werden, unter dem 7-Zip "
               "es lesen kann.";
        QTest::newRow("not checked: 7-Zip not started")
            << checked(CheckCode::NotChecked, {CheckProblem::SevenZipNotStarted, {}, {}, 0, 0, "Permission denied"})
            << "The archive could not be checked: 7-Zip (7zz) could not be started: Permission denied."
            << "Das Archiv konnte nicht geprüft werden: 7-Zip (7zz) konnte nicht gestartet werden: Permission denied.";
        // The time limit comes in the finding's want field: 2500 ms is shown as 2.5 seconds.
        QTest::newRow("not checked: 7-Zip stalled")
            << checked(CheckCode::NotChecked, {CheckProblem::SevenZipStalled, {}, {}, 0, 2500})
            << "The archive could not be checked: 7-Zip (7zz) did nothing for 2.5 seconds and was stopped."
            << "Das Archiv konnte nicht geprüft werden: 7-Zip (7zz) hat 2.5 Sekunden lang nichts getan und wurde "
               "angehalten.";
        // A stopped check needs no finding.
        QTest::newRow("check stopped") << checked(CheckCode::Stopped) << "Stopped while the archive was being checked."
                                       << "Angehalten, während das Archiv geprüft wurde.";
    }
    void words()
    {
        QFETCH(JobOutcome, outcome);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // The English sentence is asked for before any translator is installed.
        QCOMPARE(jobReason(outcome), english);
        QTranslator translator;
        // The translation is loaded from Qt resources. If loading fails, the row fails before
        // anything is installed.
        QVERIFY(translator.load(QStringLiteral(":/i18n/trelvik_de.qm")));
        QCoreApplication::installTranslator(&translator);
        const QString said = jobReason(outcome);
        // The translator is removed before comparing. A failing QCOMPARE returns from the slot, so
        // removing it afterwards could leave it installed for later rows after the local has gone.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(said, german);
    }

    // The folder is matched as it is spelt (no character of it is special),
    // with a job folder right below it; a folder of a similar name stays.
    void withoutInternalFolder_data()
    {
        // The run folder's name holds a space, brackets, a non-ASCII letter and regular-expression
        // characters. They must all be matched as plain text.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("left");
        const QString run = QStringLiteral("/tmp/run (1) [ü]+.*");
        // The folder and the separator after it are removed.
        QTest::newRow("the folder") << run << run + "/dm1.exe: done" << "dm1.exe: done";
        // A job folder right below it goes too, here "job-3a9 x" with a space, leaving the path
        // inside the job.
        QTest::newRow("a job folder below it")
            << run << "cannot read " + run + "/job-3a9 x/files/dm1.bsp" << "cannot read files/dm1.bsp";
        // When the whole quoted path is the job folder, only the quotes stay.
        QTest::newRow("a job folder, quoted")
            << run << "\"" + run + "/job-3a9\" is full" << "\"\" is full";
        // Every occurrence is removed, not only the first.
        QTest::newRow("twice") << run << run + "/a and " + run + "/job-1/b" << "a and b";
        // With no separator right after the folder's name, the text is a different path and stays.
        QTest::newRow("no separator after it") << run << run + "x/dm1.exe" << run + "x/dm1.exe";
        // Only one letter differs, u against ü, and the text stays.
        QTest::newRow("a similar name") << run << "/tmp/run (1) [u]+.*/dm1.exe" << "/tmp/run (1) [u]+.*/dm1.exe";
        // A folder given with a trailing separator removes the same text as one given without.
        QTest::newRow("given with its separator") << run + "/" << run + "/dm1.exe" << "dm1.exe";
    }
    void withoutInternalFolder()
    {
        // The rows are written the POSIX way; on Windows they are spelt on
        // drive C with "\".
        const auto spelt = [](QString text) {
            // On a system whose separator is not /, /tmp becomes C:/tmp. Then every / in the text
            // becomes \, including those after the folder.
            if (kPathSeparator != PathChar('/'))
                text.replace(QStringLiteral("/tmp"), QStringLiteral("C:/tmp")).replace(u'/', u'\\');
            return text;
        };
        QFETCH(QString, folder);
        QFETCH(QString, said);
        QFETCH(QString, left);
        folder = spelt(folder);
        said = spelt(said);
        left = spelt(left);
        // The text goes into both cause and run.said, and both must come back stripped.
        JobOutcome o = JobOutcome::refused(said);
        o.run.said = said;
        // The leading :: calls the free function; without it, the name would find this test slot,
        // which hides it.
        const JobOutcome got = ::withoutInternalFolder(o, fromDisplay(folder));
        QCOMPARE(got.cause, left);
        QCOMPARE(got.run.said, left);
    }
};

// Builds main around a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestOutcomeWords)
#include "tst_outcomewords.moc"
