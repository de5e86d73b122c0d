// The lists' tooltips while the disk is slow: the window asks, shows "…" at
// once and the real text when it arrives; it never waits for the disk. A
// slow disk is stood in for by a map that is a named pipe: reading it waits
// until the test writes to it.
#include "Sandbox.h"
#include "core/EntryListModel.h"
#include "core/FoundEntry.h"
#include "ui/EntryListBox.h"
#include "ui/ToolTipCache.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Lets every reader of fifo through, one after another, with nothing to
// read, from `after` on until stopped: each sees an empty file.
class PipeOpener {
public:
    explicit PipeOpener(PathString fifo)
        : fifo_(std::move(fifo))
    {
    }
    ~PipeOpener() { stop(); }
    void start(std::chrono::milliseconds after = {})
    {
        thread_ = std::thread([this, after] {
            const auto from = std::chrono::steady_clock::now() + after;
            while (!stop_ && std::chrono::steady_clock::now() < from)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            while (!stop_) {
                // Succeeds only while a reader waits in its open.
                const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ++opened_;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    int opened() const { return opened_; }

private:
    PathString fifo_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> opened_{0};
};

} // namespace

class TestToolTips : public QObject {
    Q_OBJECT
private slots:
    void slowMapNeverHoldsTheWindow()
    {
        Sandbox box;
        box.makeDir("id1/maps");
        const PathString map = box.path("id1/maps/slow.bsp");
        QVERIFY(::mkfifo(map.c_str(), 0600) == 0);
        PipeOpener opener(map);
        // Should the window read the map itself, this lets it go on after a
        // minute, and the test fails instead of hanging.
        PipeOpener rescue(map);

        EntryListModel model;
        model.add(mapEntry(map));
        model.flush();
        ToolTipCache cache;
        TEntryListBox list;
        list.setEntries(&model);
        list.setToolTipSource([&](const Entry& e) { return cache.text(e, true); });
        connect(&cache, &ToolTipCache::textReady, &list, &TEntryListBox::refreshToolTip);
        list.resize(200, 100);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        // The tooltip event returns while the map's reader still waits for
        // the disk: nothing has let a reader of the pipe through.
        const QRect row = list.visualRect(model.index(0));
        const QPoint global = list.viewport()->mapToGlobal(row.center());
        QCursor::setPos(global);
        rescue.start(std::chrono::minutes(1));
        QHelpEvent hover(QEvent::ToolTip, row.center(), global);
        QApplication::sendEvent(list.viewport(), &hover);
        QCOMPARE(rescue.opened(), 0);
        rescue.stop();
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), ToolTipCache::pendingText());
        // Asked again while it is being made: still at once, one reader.
        QCOMPARE(cache.text(model.at(0), true), ToolTipCache::pendingText());

        // The disk answers (an empty file): the text arrives and the tooltip
        // still showing shows it.
        opener.start();
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::text() != ToolTipCache::pendingText(), 20000);
        QVERIFY(QToolTip::text().startsWith(QLatin1String("slow.bsp\n")));
        QVERIFY(QToolTip::text().contains(QLatin1String("Not a Quake")));
        QCOMPARE(cache.text(model.at(0), true), QToolTip::text());
        QToolTip::hideText();
    }

    // Each companions choice has its own text: the map's archive differs.
    void textPerCompanionsChoice()
    {
        Sandbox box;
        const PathString map = box.writeFile("id1/maps/m.bsp", "not a map");
        ToolTipCache cache;
        QSignalSpy ready(&cache, &ToolTipCache::textReady);
        const Entry entry = mapEntry(map);
        QCOMPARE(cache.text(entry, true), ToolTipCache::pendingText());
        QTRY_COMPARE(ready.count(), 1);
        QCOMPARE(cache.text(entry, false), ToolTipCache::pendingText());
        QTRY_COMPARE(ready.count(), 2);
        QVERIFY(cache.text(entry, true).startsWith(QLatin1String("m.bsp\n")));
        QVERIFY(cache.text(entry, false).startsWith(QLatin1String("m.bsp\n")));
    }
};

QTEST_MAIN(TestToolTips)
#include "tst_tooltips.moc"
