// search DIR [RUNS]: drives the real main window offscreen through a "Maps"
// search of DIR (folder chooser answered in code) and prints, per run and as
// medians: the time until the search is done with the found list complete and
// sorted, the number of entries, and the longest stretch without an
// event-loop pass. Then it moves half of the found list to the selected list,
// once as one block and once as every other entry, and prints those times.
// Last it times `find DIR -iname '*.bsp' | sort -f > /dev/null` for comparison.
#include "components/BrowseDr.h"
#include "core/EntryListModel.h"
#include "ui/EntryListBox.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QElapsedTimer>
#include <QItemSelection>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Watches the event loop: a zero timer fires once per pass, so the longest
// gap between two firings is the longest time the window could not react.
class PassWatch : public QObject {
public:
    PassWatch()
    {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void start()
    {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    double stopMs()
    {
        timer_.stop();
        longest_ = std::max(longest_, clock_.nsecsElapsed() - last_);
        return double(longest_) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

bool sortedWithoutCase(EntryListModel& list)
{
    QCollator c;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    for (int i = 1; i < list.count(); ++i)
        if (c.compare(list.at(i - 1).display.toCaseFolded(), list.at(i).display.toCaseFolded()) > 0)
            return false;
    return true;
}

double timeMove(TForm1& form, bool alternate)
{
    // Put everything back in the found list first.
    form.lbs->selectAll();
    form.blClick();
    const int n = form.foundList().count();
    QItemSelection sel;
    if (alternate) {
        for (int i = 0; i < n; i += 2)
            sel.select(form.foundList().index(i), form.foundList().index(i));
    } else {
        sel.select(form.foundList().index(0), form.foundList().index(n / 2 - 1));
    }
    form.lbf->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    QElapsedTimer t;
    t.start();
    form.brClick();
    QCoreApplication::processEvents(); // let both lists take in the change
    return double(t.nsecsElapsed()) / 1e6;
}

double timeFindSort(const QString& dir)
{
    QElapsedTimer t;
    t.start();
    // The folder is a positional argument, never part of the script text.
    QProcess::execute(QStringLiteral("bash"),
                      {QStringLiteral("-c"), QStringLiteral("find \"$1\" -iname '*.bsp' | sort -f > /dev/null"),
                       QStringLiteral("bash"), dir});
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* const usage = "usage: search DIR [RUNS]\n"
                              "Searches DIR (a tree from make-tree) for maps through the window, RUNS times.\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc < 2 || argc > 3 || argv[1][0] == '-') {
        std::fputs(usage, stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    QTemporaryDir programFolder; // no settings file
    TForm1 form(nullptr, fromDisplay(programFolder.path()) + "/");
    form.show();
    form.cbmode->setCurrentIndex(form.cbmode->findText(QStringLiteral("Maps")));
    form.cbmodeClick();
    PassWatch watch;

    std::vector<double> times, gaps, finds;
    int found = 0;
    bool sorted = true;
    for (int r = 0; r < runs; ++r) {
        finds.push_back(timeFindSort(dir));
        TBrowseDirectoryDlg::setNextAnswer(dir);
        watch.start();
        QElapsedTimer t;
        t.start();
        form.bsClick();
        // The search runs on its worker; the window takes its finds in here.
        while (form.searchRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        gaps.push_back(watch.stopMs());
        found = form.foundList().count();
        std::printf("run %d: search %.0f ms, %d entries, longest stretch without an event pass %.1f ms;"
                    " find | sort -f %.0f ms\n",
                    r + 1, times.back(), found, gaps.back(), finds.back());
    }
    sorted = sortedWithoutCase(form.foundList());
    std::printf("median: search %.0f ms, find | sort -f %.0f ms, ratio %.2f; longest stretch %.1f ms (worst %.1f)\n",
                median(times), median(finds), median(times) / median(finds), median(gaps),
                *std::max_element(gaps.begin(), gaps.end()));
    std::printf("found list: %d entries, %s\n", found, sorted ? "sorted" : "NOT SORTED");

    const double block = timeMove(form, false);
    const double alternate = timeMove(form, true);
    std::printf("move half of %d entries to the selected list: one block %.0f ms, every other entry %.0f ms\n", found,
                block, alternate);
    return sorted ? 0 : 1;
}
