// The search and the conversion on their worker threads, as the window uses
// them: what they report arrives as queued signals on the thread that started
// them, in order, and a stop or a failing handler ends them cleanly.
#include "ArchiverBin.h"
#include "Sandbox.h"
#include "core/EntrySearch.h"
#include "core/FoundEntry.h"
#include "packaging/Conversion.h"
#include "packaging/OutcomeWords.h"
#include "scanner/TreeScan.h"
#include "ui/ConversionSummary.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <stdexcept>

Q_DECLARE_METATYPE(SearchEnd)

namespace {

// A scanner whose events go to worker, plus what the test adds on entering
// a folder (on the worker thread).
void wire(TTreeScanner& scanner, SearchWorker& worker, std::function<void(const PathString&)> onFolder = {})
{
    scanner.setOnFileFound([&worker](TTreeScanner* s) { worker.fileFound(s->FileFound(), s->InitialDirectory()); });
    scanner.setOnSearchDone([&worker](TTreeScanner*) { worker.searchDone(); });
    scanner.setOnDirectoryUnreadable(
        [&worker](TTreeScanner* s) { worker.folderUnreadable(s->FileFound(), s->ReadError()); });
    scanner.setOnDirectoryFound([&worker, onFolder](TTreeScanner* s) {
        worker.folderEntered(s->FileFound());
        if (onFolder)
            onFolder(s->FileFound());
    });
}

struct SearchRecord {
    std::vector<Entry> entries;
    QList<Qt::HANDLE> threads; // where each report arrived
    bool ended = false;
    SearchEnd end = SearchEnd::done;
    QString failure;
    int unreadable = -1;
    bool foundAfterEnd = false;
};

void record(SearchWorker& worker, SearchRecord& r)
{
    QObject::connect(&worker, &SearchWorker::found, &worker, [&r](std::vector<Entry> entries) {
        r.foundAfterEnd = r.foundAfterEnd || r.ended;
        r.threads << QThread::currentThreadId();
        std::move(entries.begin(), entries.end(), std::back_inserter(r.entries));
    });
    QObject::connect(&worker, &SearchWorker::finished, &worker,
                     [&r](const SearchOutcome& outcome) {
                         r.threads << QThread::currentThreadId();
                         r.ended = true;
                         r.end = outcome.end;
                         r.failure = outcome.failure;
                         r.unreadable = outcome.unreadable;
                     });
}

QStringList displays(const std::vector<Entry>& entries)
{
    QStringList out;
    for (const Entry& e : entries)
        out << e.display;
    return out;
}

} // namespace

class TestWorkers : public QObject {
    Q_OBJECT
private slots:
    // root/{a,b,c,d}/N.bsp, root/q/ctf/{gamex86.dll,gamex86_64.so}
    void searchReportsOnTheCallingThread_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("maps") << "Maps" << QStringList{"a.bsp", "b.bsp", "c.bsp", "d.bsp"};
        QTest::newRow("q2mods, a MOD once") << "Q2 MODs" << QStringList{"ctf"};
    }
    void searchReportsOnTheCallingThread()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, found);
        Sandbox box;
        for (const char* f : {"a", "b", "c", "d"})
            box.writeFile(std::string(f) + "/" + f + ".bsp");
        box.writeFile("q/ctf/gamex86.dll");
        box.writeFile("q/ctf/gamex86_64.so");
        TTreeScanner scanner;
        SearchWorker worker;
        wire(scanner, worker);
        SearchRecord r;
        record(worker, r);
        scanner.setFileMaskCommaText(findMode(mode)->scannerMask);
        scanner.setInitialDirectory(box.rootString());
        worker.start(scanner, *findMode(mode));
        QTRY_VERIFY(r.ended);
        worker.wait();
        QCOMPARE(r.end, SearchEnd::done);
        QCOMPARE(r.unreadable, 0);
        QCOMPARE(displays(r.entries), found);
        QVERIFY(!r.foundAfterEnd);
        for (Qt::HANDLE t : r.threads)
            QCOMPARE(t, QThread::currentThreadId());
    }

    // A stop asked for while b is entered ends the search before c; a
    // handler that throws while c is entered ends it as failed, with why.
    void stopAndFailure_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stop") << true;
        QTest::newRow("handler fails") << false;
    }
    void stopAndFailure()
    {
        QFETCH(bool, stop);
        Sandbox box;
        for (const char* f : {"a", "b", "c", "d"})
            box.writeFile(std::string(f) + "/" + f + ".bsp");
        TTreeScanner scanner;
        SearchWorker worker;
        wire(scanner, worker, [&](const PathString& folder) {
            if (stop && folder.ends_with("/b/"))
                worker.requestStop();
            if (!stop && folder.ends_with("/c/"))
                throw std::runtime_error("out of memory");
        });
        SearchRecord r;
        record(worker, r);
        scanner.setFileMaskCommaText(QStringLiteral("*.bsp"));
        scanner.setInitialDirectory(box.rootString());
        worker.start(scanner, modeInfo(ModeKind::Maps));
        QTRY_VERIFY(r.ended);
        worker.wait();
        QCOMPARE(r.end, stop ? SearchEnd::stopped : SearchEnd::failed);
        QCOMPARE(r.failure, stop ? QString() : QStringLiteral("out of memory"));
        QCOMPARE(displays(r.entries), (QStringList{"a.bsp", "b.bsp"}));
    }

    // A worker destroyed mid-search stops it and waits: nothing runs on.
    void destroyedWhileSearching()
    {
        Sandbox box;
        for (int i = 0; i < 50; ++i)
            box.writeFile(QStringLiteral("f%1/m.bsp").arg(i).toStdString());
        TTreeScanner scanner;
        std::atomic<int> entered{0};
        {
            SearchWorker worker;
            wire(scanner, worker, [&](const PathString&) {
                ++entered;
                QThread::msleep(5);
            });
            scanner.setFileMaskCommaText(QStringLiteral("*.bsp"));
            scanner.setInitialDirectory(box.rootString());
            worker.start(scanner, modeInfo(ModeKind::Maps));
            QTRY_VERIFY(entered > 0);
        }
        const int after = entered;
        QTest::qWait(50);
        QCOMPARE(entered.load(), after);
        QVERIFY(after < 51);
    }

    // root/fN/m.bsp for N below 100, each folder slow to enter. A stop asked
    // for by this thread ends the search before the next folder, and the
    // same scanner then finds every map.
    void stopOnASlowTree()
    {
        Sandbox box;
        for (int i = 0; i < 100; ++i)
            box.writeFile(QStringLiteral("f%1/m.bsp").arg(i, 3, 10, QLatin1Char('0')).toStdString());
        TTreeScanner scanner;
        SearchWorker worker;
        std::atomic<int> entered{0};
        std::atomic<bool> slow{true};
        wire(scanner, worker, [&](const PathString&) {
            ++entered;
            if (slow)
                QThread::msleep(20);
        });
        SearchRecord r;
        record(worker, r);
        scanner.setFileMaskCommaText(QStringLiteral("*.bsp"));
        scanner.setInitialDirectory(box.rootString());
        worker.start(scanner, modeInfo(ModeKind::Maps));
        QTRY_VERIFY(entered >= 5);
        worker.requestStop();
        const int atStop = entered;
        QTRY_VERIFY(r.ended);
        worker.wait();
        QCOMPARE(r.end, SearchEnd::stopped);
        // The folder being entered when the stop came, at most.
        QVERIFY2(entered - atStop <= 1, qPrintable(QStringLiteral("%1 entered after the stop").arg(entered - atStop)));
        QCOMPARE(r.entries.size(), std::size_t(entered - 1)); // the root holds none

        slow = false;
        SearchRecord again;
        record(worker, again);
        worker.start(scanner, modeInfo(ModeKind::Maps));
        QTRY_VERIFY(again.ended);
        worker.wait();
        QCOMPARE(again.end, SearchEnd::done);
        QCOMPARE(again.entries.size(), std::size_t(100));
    }

    // What a handler throws ends the search as failed, with why: a
    // standard exception's text, else "unknown error". The same scanner then
    // searches whole.
    void searchFailsOnWhateverIsThrown_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("why");
        QTest::newRow("std::exception") << true << "out of memory";
        QTest::newRow("anything else") << false << "unknown error";
    }
    void searchFailsOnWhateverIsThrown()
    {
        QFETCH(bool, standard);
        QFETCH(QString, why);
        Sandbox box;
        for (const char* f : {"a", "b", "c"})
            box.writeFile(std::string(f) + "/" + f + ".bsp");
        TTreeScanner scanner;
        SearchWorker worker;
        bool failing = true;
        wire(scanner, worker, [&](const PathString& folder) {
            if (failing && folder.ends_with("/b/")) {
                if (standard)
                    throw std::runtime_error("out of memory");
                throw 42;
            }
        });
        SearchRecord r;
        record(worker, r);
        scanner.setFileMaskCommaText(QStringLiteral("*.bsp"));
        scanner.setInitialDirectory(box.rootString());
        worker.start(scanner, modeInfo(ModeKind::Maps));
        QTRY_VERIFY(r.ended);
        worker.wait();
        QCOMPARE(r.end, SearchEnd::failed);
        QCOMPARE(r.failure, why);
        QCOMPARE(displays(r.entries), QStringList{"a.bsp"});

        failing = false;
        SearchRecord again;
        record(worker, again);
        worker.start(scanner, modeInfo(ModeKind::Maps));
        QTRY_VERIFY(again.ended);
        worker.wait();
        QCOMPARE(again.end, SearchEnd::done);
        QCOMPARE(displays(again.entries), (QStringList{"a.bsp", "b.bsp", "c.bsp"}));
    }

    // m/a.bsp, m/b.bsp, packed one at a time; a hook of the batch throws
    // (a receiver on the worker's thread), before the first item is told or
    // once it has been. The conversion still ends, on this thread, with the
    // items not told finished as failed, saying why, and its staging folder
    // goes.
    void conversionThatThrows_data()
    {
        QTest::addColumn<bool>("afterFirst");
        QTest::addColumn<QString>("reason");
        QTest::newRow("before any item, std::exception") << false << "Packing failed: out of memory.";
        QTest::newRow("after the first item, anything else") << true << "Packing failed: unknown error.";
    }
    void conversionThatThrows()
    {
        QFETCH(bool, afterFirst);
        QFETCH(QString, reason);
        Sandbox box;
        ArchiverBin bin(box);
        const PathString out = box.makeDir("out");
        const std::vector<Entry> entries{mapEntry(box.writeFile("m/a.bsp", "a")),
                                         mapEntry(box.writeFile("m/b.bsp", "b"))};
        ConversionSettings settings;
        settings.env = bin.environment();
        settings.jobs = 1;
        ConversionWorker worker;
        if (afterFirst)
            connect(
                &worker, &ConversionWorker::itemFinished, &worker, [](int, const JobOutcome&) { throw 42; },
                Qt::DirectConnection);
        else
            connect(
                &worker, &ConversionWorker::progress, &worker,
                [](const QString&) { throw std::runtime_error("out of memory"); }, Qt::DirectConnection);
        const Qt::HANDLE here = QThread::currentThreadId();
        bool ended = false;
        connect(&worker, &ConversionWorker::finished, &worker, [&] { ended = QThread::currentThreadId() == here; });
        worker.start(entries, out, settings);
        QTRY_VERIFY_WITH_TIMEOUT(ended, 30000);
        worker.wait();
        const BatchResult& result = worker.result();
        QCOMPARE(result.delivered, afterFirst ? 1 : 0);
        QStringList failed;
        for (const BatchFailure& f : result.failures) {
            failed << f.item;
            QCOMPARE(jobReason(f.outcome), reason);
        }
        QCOMPARE(failed, afterFirst ? QStringList{"b.bsp"} : (QStringList{"a.bsp", "b.bsp"}));
        QVERIFY(!std::filesystem::exists(box.path("staging")));
    }

    // m/a.bsp, m/b.bsp through the fake archiver: each item's end, then the
    // end of the whole, on this thread; a stop keeps the rest from starting.
    void conversionReportsInOrder_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("whole") << false;
        QTest::newRow("stopped") << true;
    }
    void conversionReportsInOrder()
    {
        QFETCH(bool, stop);
        Sandbox box;
        ArchiverBin bin(box);
        if (stop)
            bin.setMode("hangkids");
        const PathString out = box.makeDir("out");
        const std::vector<Entry> entries{mapEntry(box.writeFile("m/a.bsp", "a")),
                                         mapEntry(box.writeFile("m/b.bsp", "b"))};
        ConversionSettings settings;
        settings.env = bin.environment();
        settings.jobs = 1;
        ConversionWorker worker;
        const Qt::HANDLE here = QThread::currentThreadId();
        QList<int> items;
        bool ended = false;
        connect(&worker, &ConversionWorker::itemFinished, &worker, [&](int index, const JobOutcome& outcome) {
            QVERIFY(QThread::currentThreadId() == here);
            items << (outcome.delivered ? index : -1 - index);
        });
        connect(&worker, &ConversionWorker::finished, &worker, [&] { ended = QThread::currentThreadId() == here; });
        worker.start(entries, out, settings);
        if (stop) {
            QTRY_VERIFY(!bin.calls().empty());
            worker.requestStop();
        }
        QTRY_VERIFY_WITH_TIMEOUT(ended, 30000);
        worker.wait();
        const BatchResult& result = worker.result();
        if (stop) {
            QVERIFY(result.stopRequested);
            QCOMPARE(items, QList<int>{-1});
            QCOMPARE(result.notStarted, QStringList{"b.bsp"});
            QCOMPARE(stopSummary(result),
                     QStringLiteral("Stopped: 0 packed, 1 stopped, 1 not started. What was not packed stays in the "
                                    "selected list."));
        } else {
            QCOMPARE(items, (QList<int>{0, 1}));
            QCOMPARE(result.delivered, 2);
        }
        // The staging folder went with the batch.
        QVERIFY(!std::filesystem::exists(box.path("staging")));
    }
};

QTEST_GUILESS_MAIN(TestWorkers)
#include "tst_workers.moc"
