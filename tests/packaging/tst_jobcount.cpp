// The number of jobs a batch runs at once follows the processors the process
// may run on (its affinity, as taskset or a cpuset sets it), and a positive
// Jobs= setting overrides it. The test narrows its own affinity and puts it
// back afterwards.
#include "packaging/Batch.h"
#include "platform/UsableProcessors.h"

#include <QtTest>
#include <sched.h>
#include <vector>

namespace {

// The processors the process may use now, by number.
std::vector<int> allowedProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                cpus.push_back(cpu);
    return cpus;
}

bool restrictTo(const std::vector<int>& cpus)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus)
        CPU_SET(cpu, &set);
    return ::sched_setaffinity(0, sizeof set, &set) == 0;
}

} // namespace

class TestJobCount : public QObject {
    Q_OBJECT
    std::vector<int> original_;

private slots:
    void initTestCase()
    {
        original_ = allowedProcessors();
        QVERIFY(!original_.empty());
    }
    void cleanup() { QVERIFY(restrictTo(original_)); }

    void followsAffinity_data()
    {
        QTest::addColumn<int>("allowed"); // how many of the process's processors stay allowed
        QTest::addColumn<int>("setting"); // Jobs=
        QTest::addColumn<int>("jobs");    // -1: as many as allowed
        QTest::newRow("one processor") << 1 << 0 << 1;
        QTest::newRow("one processor, a negative setting") << 1 << -3 << 1;
        QTest::newRow("one processor, Jobs=3") << 1 << 3 << 3;
        QTest::newRow("two processors") << 2 << 0 << 2;
        QTest::newRow("every processor") << -1 << 0 << -1;
        QTest::newRow("every processor, Jobs=1") << -1 << 1 << 1;
    }
    void followsAffinity()
    {
        QFETCH(int, allowed);
        QFETCH(int, setting);
        QFETCH(int, jobs);
        const int available = int(original_.size());
        if (allowed > available)
            QSKIP("the process may not run on that many processors here");
        const int kept = allowed < 0 ? available : allowed;
        // The last ones: the test must not only pass for processor 0.
        QVERIFY(restrictTo(std::vector<int>(original_.end() - kept, original_.end())));
        QCOMPARE(usableProcessorCount(), kept);
        QCOMPARE(batchJobCount(setting), jobs < 0 ? kept : jobs);
    }
};

QTEST_GUILESS_MAIN(TestJobCount)
#include "tst_jobcount.moc"
