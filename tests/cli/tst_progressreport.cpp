// The progress report in-process, written into a temporary file: redrawn
// lines fit the width the terminal has at each redraw, plain lines carry no
// control characters, and progress within an item moves the bar.
#include "cli/ProgressReport.h"

#include <QtTest>
#include <cstdio>

namespace {

// What was written to a temporary file.
QString contents(std::FILE* file)
{
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, qsizetype(n));
    std::fseek(file, 0, SEEK_END);
    return QString::fromUtf8(bytes);
}

// The lines drawn in place: what follows each "\r", without the "clear to
// the end of the line" after it.
QStringList redraws(const QString& shown)
{
    QStringList lines = shown.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line.remove(QStringLiteral("\x1b[K"));
    return lines;
}

struct TempFile {
    TempFile()
        : file(std::tmpfile())
    {
    }
    ~TempFile() { std::fclose(file); }
    std::FILE* file;
};

} // namespace

class TestProgressReport : public QObject {
    Q_OBJECT
private slots:
    // The terminal narrowed from 100 to 30 columns in the middle of a run:
    // every line drawn after that fits 29 columns, so none wraps.
    void redrawFitsTheWidthOfTheMoment()
    {
        TempFile out;
        QVERIFY(out.file);
        int width = 100;
        ProgressReport report(
            out.file, ProgressStyle::redrawn, [&] { return width; }, 3);
        report.underway(QStringLiteral("Packing 1 of 3: a_map_with_a_rather_long_name.bsp"));
        const qsizetype before = redraws(contents(out.file)).size();
        width = 30;
        report.itemProgress(0, 10, 100);
        report.finished();
        report.underway(QStringLiteral("Packing 2 of 3: another_map_with_a_long_name.bsp"));
        report.close();
        const QStringList lines = redraws(contents(out.file));
        QVERIFY(lines.size() > before + 1);
        QVERIFY2(lines[0].size() > 29, qPrintable(lines[0]));
        for (qsizetype i = before; i < lines.size(); ++i)
            QVERIFY2(lines[i].size() <= 29, qPrintable(lines[i]));
        QVERIFY(contents(out.file).endsWith(QStringLiteral("\r\x1b[K")));
    }

    // Plain lines: one per change of the items under way, one as an item
    // passes each quarter of its input, no carriage return or escape.
    void plainLinesOnly()
    {
        TempFile out;
        QVERIFY(out.file);
        ProgressReport report(
            out.file, ProgressStyle::plain, [] { return 40; }, 2);
        report.underway(QStringLiteral("Packing 1 of 2: a.bsp"));
        for (std::uint64_t done : {10, 30, 40, 60, 99, 100})
            report.itemProgress(0, done, 100);
        report.finished();
        report.itemProgress(0, 100, 100); // late: the item has ended
        report.underway(QStringLiteral("Packing 2 of 2: b.bsp"));
        report.itemProgress(1, 0, 0); // nothing known yet
        report.itemProgress(1, 500, 1000);
        report.close();
        QCOMPARE(contents(out.file),
                 QStringLiteral("Packing 1 of 2: a.bsp\n"
                                "Item 1 of 2: 25%\n"
                                "Item 1 of 2: 50%\n"
                                "Item 1 of 2: 75%\n"
                                "Packing 2 of 2: b.bsp\n"
                                "Item 2 of 2: 50%\n"));
    }

    // The bar moves by the part of each item under way that has been read
    // or written, and says how far those items are.
    void withinItemProgressMovesTheBar()
    {
        TempFile out;
        QVERIFY(out.file);
        ProgressReport report(
            out.file, ProgressStyle::redrawn, [] { return 0; }, 2);
        report.underway(QStringLiteral("Packing 1 of 2: big"));
        report.itemProgress(0, 250, 1000);
        QCOMPARE(redraws(contents(out.file)).last(),
                 QStringLiteral("[##                  ] Packing 1 of 2: big (25%)"));
        report.itemProgress(0, 500, 1000);
        QCOMPARE(redraws(contents(out.file)).last(),
                 QStringLiteral("[#####               ] Packing 1 of 2: big (50%)"));
        report.finished();
        report.underway(QStringLiteral("Packing 2 of 2: next"));
        QCOMPARE(redraws(contents(out.file)).last(), QStringLiteral("[##########          ] Packing 2 of 2: next"));
        report.itemProgress(1, 3, 4);
        QCOMPARE(redraws(contents(out.file)).last(),
                 QStringLiteral("[#################   ] Packing 2 of 2: next (75%)"));
        // The same line again is not drawn again.
        const qsizetype drawn = redraws(contents(out.file)).size();
        report.itemProgress(1, 3, 4);
        QCOMPARE(redraws(contents(out.file)).size(), drawn);
    }

    // Hooks that report progress within an item are wired to the bar; hooks
    // without are left as they are.
    void hooksWithItemProgressFeedTheBar()
    {
        TempFile out;
        QVERIFY(out.file);
        ProgressReport report(
            out.file, ProgressStyle::redrawn, [] { return 0; }, 1);
        report.underway(QStringLiteral("Packing 1 of 1: big"));
        struct WithItemProgress {
            std::function<void(int, std::uint64_t, std::uint64_t)> itemProgress;
        } with;
        showItemProgress(with, report);
        QVERIFY(with.itemProgress);
        with.itemProgress(0, 1, 2);
        QCOMPARE(redraws(contents(out.file)).last(),
                 QStringLiteral("[##########          ] Packing 1 of 1: big (50%)"));
        struct Without {
            int other = 0;
        } without;
        showItemProgress(without, report);
        QCOMPARE(without.other, 0);
    }
};

QTEST_GUILESS_MAIN(TestProgressReport)
#include "tst_progressreport.moc"
