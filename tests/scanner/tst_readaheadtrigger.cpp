// When the walk starts reading ahead: only reads that waited for the disk
// count, so a busy processor (slow reads that never waited) does not start
// the threads and does not hide a cold disk either.
#include "scanner/FolderReadAheadTrigger.h"

#include <QtTest>

using namespace std::chrono_literals;

class TestReadAheadTrigger : public QObject {
    Q_OBJECT
private slots:
    void wentToDisk_data()
    {
        QTest::addColumn<qint64>("tookMicroseconds");
        QTest::addColumn<long>("waitsBefore");
        QTest::addColumn<long>("waitsAfter");
        QTest::addColumn<bool>("disk");
        QTest::newRow("from the cache") << qint64(3) << 10L << 10L << false;
        QTest::newRow("slow, the processor busy elsewhere") << qint64(20000) << 10L << 10L << false;
        QTest::newRow("waited, and slow") << qint64(900) << 10L << 11L << true;
        QTest::newRow("waited, quickly (a fast disk)") << qint64(25) << 10L << 12L << true;
        QTest::newRow("waits not counted here, slow") << qint64(900) << -1L << -1L << true;
        QTest::newRow("waits not counted here, quick") << qint64(5) << -1L << -1L << false;
    }
    void wentToDisk()
    {
        QFETCH(qint64, tookMicroseconds);
        QFETCH(long, waitsBefore);
        QFETCH(long, waitsAfter);
        QFETCH(bool, disk);
        QCOMPARE(FolderReadAheadTrigger::wentToDisk(std::chrono::microseconds(tookMicroseconds), waitsBefore,
                                                    waitsAfter),
                 disk);
    }

    // reads: '.' from the cache, 'D' from the disk; starts: where (by index)
    // startsAfter says to start.
    void startsAfter_data()
    {
        QTest::addColumn<QByteArray>("reads");
        QTest::addColumn<QList<int>>("starts");
        const int window = FolderReadAheadTrigger::kReadWindow;
        QTest::newRow("a warm tree") << QByteArray(200, '.') << QList<int>{};
        QTest::newRow("one disk read now and then") << (QByteArray(window, '.') + 'D').repeated(6) << QList<int>{};
        QTest::newRow("two disk reads close together") << QByteArray("..D..D....") << QList<int>{5};
        QTest::newRow("a cold tree, again after a start") << QByteArray("DDDD") << QList<int>{0, 2};
        QTest::newRow("a cold start folder") << QByteArray("D......") << QList<int>{0};
        QTest::newRow("two disk reads a window apart")
            << QByteArray(".D") + QByteArray(window, '.') + QByteArray("D") << QList<int>{};
    }
    void startsAfter()
    {
        QFETCH(QByteArray, reads);
        QFETCH(QList<int>, starts);
        FolderReadAheadTrigger trigger;
        QList<int> got;
        for (int i = 0; i < reads.size(); ++i)
            if (trigger.startsAfter(reads[i] == 'D'))
                got << i;
        QCOMPARE(got, starts);
    }
};

QTEST_GUILESS_MAIN(TestReadAheadTrigger)
#include "tst_readaheadtrigger.moc"
