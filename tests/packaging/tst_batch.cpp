// The batch routine itself, with jobs that are plain functions: order of
// results, how many run at once and on how many threads, same-named items,
// stopping, progress within an item, failures.
#include "Sandbox.h"
#include "TestMount.h"
#include "packaging/Batch.h"
#include "packaging/BatchReport.h"
#include "packaging/OutcomeWords.h"
#include "platform/FileOps.h"

#include <QtTest>
#include <filesystem>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Records which items run at the same time.
struct Overlap {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    int most = 0;
    // Items wait after they start until this many have run at once, so a
    // loaded machine that starts threads late cannot let a short item end
    // before the last one starts (0: no wait).
    int awaitMost = 0;
    std::vector<std::pair<int, int>> together; // pairs of items seen running at once
    std::vector<int> now;
    std::vector<int> started; // in the order they started

    void enter(int i)
    {
        std::lock_guard lock(mutex);
        started.push_back(i);
        for (int j : now)
            together.emplace_back(j, i);
        now.push_back(i);
        most = std::max(most, ++running);
        changed.notify_all();
    }
    void awaitPeak()
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(30), [this] { return most >= awaitMost; });
    }
    void leave(int i)
    {
        std::lock_guard lock(mutex);
        now.erase(std::find(now.begin(), now.end(), i));
        --running;
    }
};

// An item that takes ms and delivers (or fails with reason).
BatchItem timedItem(Overlap& overlap, int i, const std::string& name, int ms, const QString& reason = {})
{
    return {QString::fromStdString(name), name + ".exe", [&overlap, i, ms, reason](const PackEnvironment&) {
                overlap.enter(i);
                overlap.awaitPeak();
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                overlap.leave(i);
                JobOutcome outcome;
                outcome.delivered = reason.isEmpty();
                outcome.code = JobCode::Refused;
                outcome.cause = reason;
                return outcome;
            }};
}

// Which thread this is, counted from 1 in the order threads first ask: a
// thread started anew gets a new number even where the system hands it the
// id of one that has ended.
std::atomic<int> threadsSeen{0};
int threadNumber()
{
    thread_local const int number = ++threadsSeen;
    return number;
}

// The threads this process has now.
int threadCount()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

} // namespace

class TestBatch : public QObject {
    Q_OBJECT
    // The per-user staging folder of the tests that give none: not the machine's.
    QTemporaryDir cache_;

private slots:
    void initTestCase()
    {
        QVERIFY(cache_.isValid());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_.path()));
    }

    void resultsInDisplayOrder_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::newRow("one at a time") << 1;
        QTest::newRow("two at once") << 2;
        QTest::newRow("more slots than items") << 8;
    }
    void resultsInDisplayOrder()
    {
        // The first items take longest, so later ones end first when they run at once.
        QFETCH(int, jobs);
        Overlap overlap;
        overlap.awaitMost = std::min(jobs, 5);
        std::vector<BatchItem> items;
        for (int i = 0; i < 5; ++i)
            items.push_back(timedItem(overlap, i, std::string(1, 'm').append(std::to_string(i)), (5 - i) * 30,
                                      i == 2 ? "bad" : QString()));
        std::vector<int> finished;
        BatchHooks hooks;
        hooks.finished = [&](int i, const JobOutcome&) { finished.push_back(i); };
        const BatchResult result = runBatch(items, {}, jobs, hooks);
        QCOMPARE(finished, (std::vector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(result.delivered, 4);
        QCOMPARE(result.failures.size(), std::size_t(1));
        QCOMPARE(result.failures[0].index, 2);
        QCOMPARE(result.failures[0].item, QStringLiteral("m2"));
        QCOMPARE(overlap.most, std::min(jobs, 5));
    }

    void sameNamedItemsNeverRunTogether()
    {
        Overlap overlap;
        std::vector<BatchItem> items = {timedItem(overlap, 0, "dm1", 80), timedItem(overlap, 1, "e1m1", 10),
                                        timedItem(overlap, 2, "dm1", 10), timedItem(overlap, 3, "e1m2", 10)};
        runBatch(items, {}, 4, {});
        for (const auto& [a, b] : overlap.together)
            QVERIFY2(!((a == 0 && b == 2) || (a == 2 && b == 0)), "the two dm1 ran at once");
        QVERIFY(!overlap.together.empty());
    }

    // Items start the largest first, equal ones in display order, but never
    // before an earlier item of the same name has ended; results still come
    // in display order.
    void largestStartFirst_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<int>>("started"); // one job at a time
        QTest::newRow("largest first") << QStringList{"a", "b", "c", "d"} << QList<int>{1, 30, 20, 30}
                                       << QList<int>{1, 3, 2, 0};
        QTest::newRow("no sizes: display order") << QStringList{"a", "b", "c"} << QList<int>{0, 0, 0}
                                                 << QList<int>{0, 1, 2};
        QTest::newRow("a large namesake waits for the earlier one")
            << QStringList{"a", "b", "a"} << QList<int>{1, 5, 9} << QList<int>{1, 0, 2};
    }
    void largestStartFirst()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, sizes);
        QFETCH(QList<int>, started);
        Overlap overlap;
        std::vector<BatchItem> items;
        for (int i = 0; i < names.size(); ++i) {
            items.push_back(timedItem(overlap, i, names[i].toStdString(), 5));
            items.back().size = std::uint64_t(sizes[i]);
        }
        std::vector<int> finished;
        BatchHooks hooks;
        hooks.finished = [&](int i, const JobOutcome&) { finished.push_back(i); };

        runBatch(items, {}, 1, hooks);

        QCOMPARE(QList<int>(overlap.started.begin(), overlap.started.end()), started);
        QVERIFY(std::is_sorted(finished.begin(), finished.end()));
        QCOMPARE(int(finished.size()), names.size());
    }

    // More items than workers, and names that come again (whose items must
    // wait for each other): the batch packs them all on `jobs` threads,
    // started once, and leaves none behind.
    void fixedPoolOfWorkers_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("three") << 3;
    }
    void fixedPoolOfWorkers()
    {
        QFETCH(int, jobs);
        const std::vector<std::string> names = {"a", "a", "b", "a", "c", "b", "a", "d", "a", "a", "e", "b"};
        Overlap overlap;
        std::mutex mutex;
        std::set<int> threads;
        std::vector<BatchItem> items;
        for (int i = 0; i < int(names.size()); ++i) {
            BatchItem item = timedItem(overlap, i, names[std::size_t(i)], 15);
            item.pack = [&, pack = item.pack](const PackEnvironment& env) {
                {
                    std::lock_guard lock(mutex);
                    threads.insert(threadNumber());
                }
                return pack(env);
            };
            items.push_back(std::move(item));
        }
        const int before = threadCount();
        std::vector<int> finished;
        BatchHooks hooks;
        hooks.finished = [&](int i, const JobOutcome&) { finished.push_back(i); };

        const BatchResult result = runBatch(items, {}, jobs, hooks);

        QCOMPARE(result.delivered, int(names.size()));
        QCOMPARE(int(finished.size()), int(names.size()));
        QVERIFY(std::is_sorted(finished.begin(), finished.end()));
        QVERIFY2(int(threads.size()) <= jobs, qPrintable(QStringLiteral("%1 threads").arg(threads.size())));
        QVERIFY(overlap.most <= jobs);
        for (const auto& [a, b] : overlap.together)
            QVERIFY2(names[std::size_t(a)] != names[std::size_t(b)], "two items of one name ran at once");
        QCOMPARE(threadCount(), before);
    }

    // The environment's stop is a stop of the batch as much as the caller's:
    // the running job sees it and nothing else starts.
    void stopThroughTheEnvironment()
    {
        std::atomic<bool> envStop{false};
        std::atomic<bool> sawStop{false};
        Overlap overlap;
        std::vector<BatchItem> items;
        items.push_back({"a", "a.exe", [&](const PackEnvironment& env) {
                             envStop = true;
                             QElapsedTimer waited;
                             waited.start();
                             while (!(env.stop && env.stop->load()) && waited.elapsed() < 5000)
                                 std::this_thread::sleep_for(1ms);
                             sawStop = env.stop && env.stop->load();
                             JobOutcome outcome;
                             outcome.code = JobCode::Refused;
                             outcome.cause = "Stopped.";
                             return outcome;
                         }});
        items.push_back(timedItem(overlap, 1, "b", 1));
        PackEnvironment env;
        env.stop = &envStop;

        const BatchResult result = runBatch(items, env, 1, {});

        QVERIFY(sawStop);
        QVERIFY(result.stopRequested);
        QCOMPARE(result.stopped.size(), std::size_t(1));
        QCOMPARE(result.notStarted, QStringList{"b"});
        QCOMPARE(overlap.most, 0);
    }

    // A job that tells how far it has come: the caller hears it on its own
    // thread, for that item, going up, a few times a second at most, and
    // never once the item is finished.
    void itemProgressReachesTheCaller()
    {
        constexpr std::uint64_t total = 50u << 20;
        std::vector<BatchItem> items = {{"big", "big.exe", [](const PackEnvironment& env) {
                                             for (std::uint64_t k = 1; k <= 50; ++k) {
                                                 if (env.progress)
                                                     env.progress(k << 20, total);
                                                 std::this_thread::sleep_for(20ms);
                                             }
                                             JobOutcome outcome;
                                             outcome.delivered = true;
                                             return outcome;
                                         }}};
        const auto caller = std::this_thread::get_id();
        std::vector<std::uint64_t> done;
        bool otherThread = false, otherItem = false, afterFinished = false, otherTotal = false;
        bool isFinished = false;
        BatchHooks hooks;
        hooks.itemProgress = [&](int index, std::uint64_t d, std::uint64_t t) {
            otherThread = otherThread || std::this_thread::get_id() != caller;
            otherItem = otherItem || index != 0;
            otherTotal = otherTotal || t != total;
            afterFinished = afterFinished || isFinished;
            done.push_back(d);
        };
        hooks.finished = [&](int, const JobOutcome&) { isFinished = true; };

        QElapsedTimer ran;
        ran.start();
        const BatchResult result = runBatch(items, {}, 1, hooks);
        const qint64 ranMs = ran.elapsed();

        QCOMPARE(result.delivered, 1);
        QVERIFY(!otherThread);
        QVERIFY(!otherItem);
        QVERIFY(!otherTotal);
        QVERIFY(!afterFinished);
        QVERIFY(!done.empty());
        QVERIFY(std::is_sorted(done.begin(), done.end()));
        QVERIFY(std::adjacent_find(done.begin(), done.end()) == done.end()); // only news is told
        // Told 50 times; the caller hears at most once in each quarter of a
        // second the batch ran for, and once more.
        QVERIFY2(qint64(done.size()) <= ranMs / 250 + 1,
                 qPrintable(QStringLiteral("%1 times in %2 ms").arg(done.size()).arg(ranMs)));
    }

    void stopKeepsTheRestFromStarting()
    {
        // Item 1 raises the stop and then watches the flag its environment
        // carries, as a running archiver does.
        std::atomic<bool> stop{false};
        std::atomic<bool> sawStop{false};
        Overlap overlap;
        std::vector<BatchItem> items = {timedItem(overlap, 0, "a", 1)};
        items.push_back({"b", "b.exe", [&](const PackEnvironment& env) {
                             stop = true;
                             while (!(env.stop && env.stop->load()))
                                 std::this_thread::sleep_for(1ms);
                             sawStop = true;
                             JobOutcome outcome;
                             outcome.code = JobCode::Refused;
                             outcome.cause = "Stopped.";
                             outcome.leftover = "/staging/job-1/baseq2/maps/b.bsp";
                             return outcome;
                         }});
        items.push_back(timedItem(overlap, 2, "c", 1));
        items.push_back(timedItem(overlap, 3, "d", 1));
        const BatchResult result = runBatch(items, {}, 1, {}, &stop);
        QVERIFY(sawStop);
        QVERIFY(result.stopRequested);
        QCOMPARE(result.delivered, 1);
        QVERIFY(result.failures.empty());
        QCOMPARE(result.stopped.size(), std::size_t(1));
        QCOMPARE(result.notStarted, (QStringList{"c", "d"}));
        const QStringList lines = batchReportLines(result);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith("b: stopped"));
        QVERIFY2(lines[0].contains("/staging/job-1/baseq2/maps/b.bsp"), qPrintable(lines[0]));
        QVERIFY(lines[2].startsWith("d: not started"));
        QCOMPARE(batchUndelivered(result), 3);
    }

    void jobThatThrowsIsAFailure()
    {
        std::vector<BatchItem> items
            = {{"a", "a.exe", [](const PackEnvironment&) -> JobOutcome { throw std::runtime_error("out of room"); }}};
        const BatchResult result = runBatch(items, {}, 2, {});
        QCOMPARE(result.failures.size(), std::size_t(1));
        QVERIFY2(jobReason(result.failures[0].outcome).contains("out of room"),
                 qPrintable(jobReason(result.failures[0].outcome)));
    }

    void hookThatThrowsStopsTheWorkers()
    {
        // The caller leaves by an exception: the job still running sees the
        // stop and is waited for before the exception goes on.
        std::atomic<bool> jobEnded{false};
        std::vector<BatchItem> items = {{"b", "b.exe", [](const PackEnvironment&) { return JobOutcome{}; }},
                                        {"a", "a.exe", [&](const PackEnvironment& env) {
                                             while (!(env.stop && env.stop->load()))
                                                 std::this_thread::sleep_for(1ms);
                                             jobEnded = true;
                                             return JobOutcome{};
                                         }}};
        BatchHooks hooks;
        hooks.finished = [](int, const JobOutcome&) { throw std::runtime_error("window gone"); };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runBatch(items, {}, 2, hooks));
        QVERIFY(jobEnded);
    }

    // Each batch works in a run folder of its own in the staging folder,
    // which is gone afterwards with what its jobs left there; a folder a
    // dead run left (nobody holds its lock) is cleared first. Reasons never
    // name the run's folders.
    void runFolderComesAndGoes()
    {
        Sandbox box;
        const PathString staging = box.path("staging");
        box.writeFile("staging/run-dead/job-1/dm1.exe", "left by a killed run");
        PathString seen;
        std::vector<BatchItem> items = {{"dm1.bsp", "dm1.exe", [&](const PackEnvironment& env) {
                                             seen = env.stagingFolder;
                                             const PathString job = env.stagingFolder + "/job-x";
                                             fileops::makeFolder(job);
                                             fileops::makeFolder(job + "/id1");
                                             JobOutcome outcome;
                                             outcome.code = JobCode::Refused;
                                             outcome.cause = QStringLiteral("\"%1/dm1.exe\" is not sound.")
                                                                  .arg(toDisplay(job));
                                             return outcome;
                                         },
                                         box.path("maps/dm1.bsp"), box.makeDir("out")}};
        PackEnvironment env;
        env.stagingFolder = staging;
        const BatchResult result = runBatch(items, env, 1, {});

        QVERIFY(seen.rfind(staging + "/run-", 0) == 0);
        QVERIFY(!std::filesystem::exists(staging));
        QCOMPARE(result.failures.size(), std::size_t(1));
        QCOMPARE(jobReason(result.failures[0].outcome), QStringLiteral("\"dm1.exe\" is not sound."));
        QCOMPARE(batchReportLines(result),
                 QStringList{QStringLiteral("dm1.bsp (%1): \"dm1.exe\" is not sound.")
                                 .arg(toDisplay(box.path("maps/dm1.bsp")))});
    }

    // The output folder disappears, or can no longer be written, while items
    // run: the batch stops as if asked to, the items it cut short count as
    // stopped, not as failures of their own, and the report says why once.
    void outputFolderGoneStopsTheBatch_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("says");
        QTest::newRow("removed") << false << "The output folder \"%1\" is no longer there.";
        QTest::newRow("made read-only") << true << "Trelvik can no longer write into the output folder \"%1\": ";
    }
    void outputFolderGoneStopsTheBatch()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, says);
        Sandbox box;
        const PathString out = box.makeDir("out");
        std::unique_ptr<TestMount> mount;
        std::vector<BatchItem> items;
        auto item = [&](const char* name, bool removesFolder) {
            return BatchItem{name, PathString(name) + ".exe",
                             [=, &mount](const PackEnvironment&) {
                                 if (removesFolder && readOnly)
                                     mount = TestMount::readOnly(out);
                                 else if (removesFolder)
                                     std::filesystem::remove_all(out);
                                 JobOutcome outcome;
                                 outcome.delivered = !removesFolder && fileops::probeWritable(out).isEmpty();
                                 if (!outcome.delivered) {
                                     outcome.code = JobCode::Refused;
                                     outcome.cause = QStringLiteral("The folder is not there.");
                                 }
                                 return outcome;
                             },
                             box.path(std::string("maps/") + name), out};
        };
        items = {item("a", false), item("b", true), item("c", false), item("d", false)};
        PackEnvironment env;
        env.stagingFolder = box.path("staging");
        const BatchResult result = runBatch(items, env, 1, {});
        if (readOnly && !mount)
            QSKIP("no read-only mount here");

        QCOMPARE(result.delivered, 1);
        QVERIFY(result.failures.empty());
        QCOMPARE(result.stopped.size(), std::size_t(1));
        QCOMPARE(result.notStarted, (QStringList{"c", "d"}));
        QVERIFY(result.stopRequested);
        const QStringList lines = batchReportLines(result);
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[0].startsWith(says.arg(toDisplay(out))), qPrintable(lines[0]));
        QCOMPARE(lines.filter(QStringLiteral("output folder")).size(), 1);
        QVERIFY(!std::filesystem::exists(box.path("staging")));
    }

    void progressText_data()
    {
        QTest::addColumn<std::vector<int>>("running");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << std::vector<int>{1} << QStringLiteral("Packing 2 of 7: dm2.bsp");
        QTest::newRow("a run") << std::vector<int>{2, 3} << QStringLiteral("Packing 3\u20134 of 7: dm3.bsp, dm4.bsp");
        QTest::newRow("a gap") << std::vector<int>{2, 4} << QStringLiteral("Packing 3, 5 of 7: dm3.bsp, dm5.bsp");
        QTest::newRow("none") << std::vector<int>{} << QString();
    }
    void progressText()
    {
        QFETCH(std::vector<int>, running);
        QFETCH(QString, text);
        std::vector<BatchItem> items;
        for (int i = 1; i <= 7; ++i)
            items.push_back({QStringLiteral("dm%1.bsp").arg(i), {}, {}});
        QCOMPARE(batchProgressText(running, items), text);
    }

    void jobCount()
    {
        QCOMPARE(batchJobCount(3), 3);
        QVERIFY(batchJobCount(0) >= 1);
        QVERIFY(batchJobCount(-2) >= 1);
    }
};

QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
