// The words for every code a job, an archiver run and a check end in, in
// English and in German: the paths and numbers an outcome carries go into
// its sentence, and each code has its own. The folders a job runs in are
// taken out of the words that reach the user.
#include "packaging/OutcomeWords.h"

#include <QTranslator>
#include <QtTest>

Q_DECLARE_METATYPE(JobOutcome)

namespace {

JobOutcome ranInto(ArchiverCode code, int number = 0, qint64 limitMs = 0, QString said = {})
{
    JobOutcome o = JobOutcome::failed(JobCode::ArchiverFailed);
    o.run.code = code;
    o.run.program = "winrar95";
    o.run.number = number;
    o.run.limitMs = limitMs;
    o.run.said = std::move(said);
    o.run.startError = QStringLiteral("Permission denied");
    o.run.awaited = {"dm1.exe", code == ArchiverCode::EndedWithout && number == 1};
    return o;
}

JobOutcome checked(CheckCode code, QString why = {})
{
    JobOutcome o = JobOutcome::failed(JobCode::CheckFailed);
    o.check = {code, std::move(why)};
    return o;
}

} // namespace

class TestOutcomeWords : public QObject {
    Q_OBJECT
private slots:
    void words_data()
    {
        QTest::addColumn<JobOutcome>("outcome");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        const auto failed = [](JobCode code, PathString path = {}, QString cause = {}) {
            return JobOutcome::failed(code, std::move(path), std::move(cause));
        };
        JobOutcome delivered;
        delivered.delivered = true;
        delivered.code = JobCode::Delivered;
        QTest::newRow("delivered") << delivered << QString() << QString();
        QTest::newRow("map unnamed")
            << failed(JobCode::MapUnnamed, "/maps/.bsp")
            << "The map \"/maps/.bsp\" has no name before its first \".\" to name its archive."
            << "Die Map „/maps/.bsp“ hat vor ihrem ersten „.“ keinen Namen, nach dem ihr Archiv heißen könnte.";
        QTest::newRow("map missing") << failed(JobCode::MapMissing, "/maps/dm1.bsp")
                                     << "The map \"/maps/dm1.bsp\" is not there."
                                     << "Die Map „/maps/dm1.bsp“ ist nicht da.";
        QTest::newRow("not a MOD name") << failed(JobCode::NotAModName, "..") << "\"..\" is not a MOD folder name."
                                        << "„..“ ist kein Name eines MOD-Ordners.";
        QTest::newRow("MOD missing") << failed(JobCode::ModMissing, "/quake/ctf")
                                     << "The MOD folder \"/quake/ctf\" is not there."
                                     << "Der MOD-Ordner „/quake/ctf“ ist nicht da.";
        QTest::newRow("name taken") << failed(JobCode::NameTaken, "/out/ctf.exe")
                                    << "The archive was not delivered (\"/out/ctf.exe\" already exists and is not "
                                       "replaced)."
                                    << "Das Archiv wurde nicht abgelegt („/out/ctf.exe“ gibt es schon; es wird nicht "
                                       "ersetzt).";
        QTest::newRow("stopped reading the map")
            << failed(JobCode::StoppedReadingMap) << "Stopped while the map was being read."
            << "Angehalten, während die Map gelesen wurde.";
        // Words from below come as they were said.
        QTest::newRow("refused") << failed(JobCode::Refused, {}, "the layer's own words") << "the layer's own words"
                                 << "the layer's own words";
        QTest::newRow("stopped before delivery")
            << failed(JobCode::StoppedBeforeDelivery) << "Stopped before the archive was delivered."
            << "Angehalten, bevor das Archiv abgelegt wurde.";
        QTest::newRow("not delivered") << failed(JobCode::NotDelivered, {}, "no room.")
                                       << "The archive was not delivered (no room)."
                                       << "Das Archiv wurde nicht abgelegt (no room).";
        QTest::newRow("delivery stopped")
            << failed(JobCode::DeliveryStopped) << "Stopped while the archive was being copied."
            << "Angehalten, während das Archiv kopiert wurde.";
        QTest::newRow("packing failed") << failed(JobCode::PackingFailed, {}, "out of memory")
                                        << "Packing failed: out of memory."
                                        << "Packen fehlgeschlagen: out of memory.";
        QTest::newRow("packing failed, nothing known") << failed(JobCode::PackingFailed) << "Packing failed."
                                                       << "Packen fehlgeschlagen.";

        QTest::newRow("archiver stopped before start")
            << ranInto(ArchiverCode::StoppedBeforeStart) << "Stopped before the archiver started."
            << "Angehalten, bevor der Archivierer startete.";
        QTest::newRow("archiver not found")
            << ranInto(ArchiverCode::NotFound) << "The archiver \"winrar95\" was not found."
            << "Der Archivierer „winrar95“ wurde nicht gefunden.";
        QTest::newRow("archiver not started")
            << ranInto(ArchiverCode::CouldNotStart)
            << "The archiver \"winrar95\" could not be started: Permission denied"
            << "Der Archivierer „winrar95“ konnte nicht gestartet werden: Permission denied";
        QTest::newRow("archiver stopped") << ranInto(ArchiverCode::Stopped) << "Stopped."
                                          << "Angehalten.";
        QTest::newRow("archiver stalled")
            << ranInto(ArchiverCode::Stalled, 0, 1500)
            << "The archiver \"winrar95\" did nothing for 1.5 seconds and was stopped."
            << "Der Archivierer „winrar95“ hat 1.5 Sekunden lang nichts getan und wurde angehalten.";
        QTest::newRow("archiver kept printing")
            << ranInto(ArchiverCode::KeptPrinting, 0, 300000)
            << "The archiver \"winrar95\" kept printing for 300 seconds without writing its archive and was stopped."
            << "Der Archivierer „winrar95“ hat 300 Sekunden lang nur Text ausgegeben, ohne sein Archiv zu schreiben, "
               "und wurde angehalten.";
        QTest::newRow("archiver crashed, silent")
            << ranInto(ArchiverCode::Crashed, 11) << "The archiver \"winrar95\" crashed (signal 11)."
            << "Der Archivierer „winrar95“ ist abgestürzt (Signal 11).";
        QTest::newRow("archiver failed, saying why")
            << ranInto(ArchiverCode::Failed, 2, 0, "disk full")
            << "The archiver \"winrar95\" failed with exit code 2; it said: \"disk full\""
            << "Der Archivierer „winrar95“ ist mit dem Exit-Code 2 fehlgeschlagen; seine eigenen Worte: „disk full“";
        QTest::newRow("archiver ended without the archive")
            << ranInto(ArchiverCode::EndedWithout) << "The archiver \"winrar95\" ended without writing \"dm1.exe\"."
            << "Der Archivierer „winrar95“ endete, ohne „dm1.exe“ zu schreiben.";
        QTest::newRow("archiver ended without moving the map")
            << ranInto(ArchiverCode::EndedWithout, 1)
            << "The archiver \"winrar95\" ended without writing \"dm1.exe\" and moving the map into it."
            << "Der Archivierer „winrar95“ endete, ohne „dm1.exe“ zu schreiben und die Map hineinzuverschieben.";

        QTest::newRow("package not written")
            << ranInto(ArchiverCode::NotWritten) << "The package \"dm1.exe\" cannot be written: Permission denied."
            << "Das Paket „dm1.exe“ kann nicht geschrieben werden: Permission denied.";

        QTest::newRow("check failed") << checked(CheckCode::Failed, "why") << "The archive failed its check: why."
                                      << "Das Archiv hat die Prüfung nicht bestanden: why.";
        QTest::newRow("not checked") << checked(CheckCode::NotChecked, "why")
                                     << "The archive could not be checked: why."
                                     << "Das Archiv konnte nicht geprüft werden: why.";
        QTest::newRow("check stopped") << checked(CheckCode::Stopped) << "Stopped while the archive was being checked."
                                       << "Angehalten, während das Archiv geprüft wurde.";
    }
    void words()
    {
        QFETCH(JobOutcome, outcome);
        QFETCH(QString, english);
        QFETCH(QString, german);
        QCOMPARE(jobReason(outcome), english);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/i18n/trelvik_de.qm")));
        QCoreApplication::installTranslator(&translator);
        const QString said = jobReason(outcome);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(said, german);
    }

    // The folder is matched as it is spelt (no character of it is special),
    // with a job folder right below it; a folder of a similar name stays.
    void withoutInternalFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("left");
        const QString run = QStringLiteral("/tmp/run (1) [ü]+.*");
        QTest::newRow("the folder") << run << run + "/dm1.exe: done" << "dm1.exe: done";
        QTest::newRow("a job folder below it")
            << run << "cannot read " + run + "/job-3a9 x/files/dm1.bsp" << "cannot read files/dm1.bsp";
        QTest::newRow("a job folder, quoted")
            << run << "\"" + run + "/job-3a9\" is full" << "\"\" is full";
        QTest::newRow("twice") << run << run + "/a and " + run + "/job-1/b" << "a and b";
        QTest::newRow("no separator after it") << run << run + "x/dm1.exe" << run + "x/dm1.exe";
        QTest::newRow("a similar name") << run << "/tmp/run (1) [u]+.*/dm1.exe" << "/tmp/run (1) [u]+.*/dm1.exe";
        QTest::newRow("given with its separator") << run + "/" << run + "/dm1.exe" << "dm1.exe";
    }
    void withoutInternalFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, said);
        QFETCH(QString, left);
        JobOutcome o = JobOutcome::refused(said);
        o.run.said = said;
        o.check.why = said;
        const JobOutcome got = ::withoutInternalFolder(o, fromDisplay(folder));
        QCOMPARE(got.cause, left);
        QCOMPARE(got.run.said, left);
        QCOMPARE(got.check.why, left);
    }
};

QTEST_GUILESS_MAIN(TestOutcomeWords)
#include "tst_outcomewords.moc"
