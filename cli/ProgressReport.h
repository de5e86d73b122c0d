#pragma once
// A batch's progress on standard error. On a terminal that can redraw a line
// (TERM is not "dumb") it is one line redrawn in place: a bar that moves as
// items end and as the archivers read and write their input, then "Packing n
// of N: name" and how far the items under way are. The terminal's width is
// asked at every redraw, so a narrowed window never wraps the line into
// stale ones. Anywhere else it is plain lines, one each time the items under
// way change and one as an item passes each quarter of its input, so a log
// reads well: no carriage returns, no control sequences.

#include <QString>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>

enum class ProgressStyle { redrawn, plain };

// How progress is shown on stream: redrawn on a terminal that can, else plain.
ProgressStyle progressStyleFor(std::FILE* stream);

class ProgressReport {
public:
    // Progress of total items on to, in the style that suits it.
    ProgressReport(std::FILE* to, int total);
    // columns is asked before every redraw: the width, 0 when unknown.
    ProgressReport(std::FILE* to, ProgressStyle style, std::function<int()> columns, int total);

    // The items under way changed; text is the batch's own progress text.
    void underway(const QString& text);
    // One more item ended (items end in display order: 0, 1, 2...).
    void finished();
    // Item index has had done of its total bytes read or written.
    void itemProgress(int index, std::uint64_t done, std::uint64_t total);
    // Clears the bar, so that what follows starts on a clean line.
    void close();
    // Runs write (which prints a line of its own elsewhere on the same
    // terminal, such as an archive's path on standard output) with the bar
    // cleared first and drawn again after, so the two never share a line.
    void aside(const std::function<void()>& write);

private:
    void draw();
    double finishedShare() const; // items ended, plus the parts of those under way

    std::FILE* to_;
    ProgressStyle style_;
    std::function<int()> columns_;
    int total_;
    int finished_ = 0;
    QString text_;
    struct Part {
        std::uint64_t done = 0;
        std::uint64_t total = 0;
        int quartersTold = 0; // plain style: how many quarters a line has said
    };
    std::map<int, Part> underway_; // by item index
    QString drawnLine_;
    bool drawn_ = false;
};

// The bar's line: "[######              ] Packing 3 of 7: dm3.bsp", the bar
// filled by finished of total items (parts of items count), cut to fit
// columns less one (0: no limit), so the terminal never wraps it.
QString progressBarLine(double finished, int total, const QString& text, int columns);

// The closing line: "3 archives written, 1 failed."
QString packSummary(int written, int failed);
