#pragma once
// A batch's progress on standard error: on a terminal one line redrawn in
// place (a bar, then "Packing n of N: name"), elsewhere one plain line each
// time the items under way change, so a log reads well.

#include <QString>
#include <cstdio>

class ProgressReport {
public:
    // columns: the terminal's width, 0 when unknown (or not a terminal).
    ProgressReport(std::FILE* to, bool terminal, int columns, int total);

    // The items under way changed; text is the batch's own progress text.
    void underway(const QString& text);
    // One more item ended.
    void finished();
    // Clears the bar, so that what follows starts on a clean line.
    void close();

private:
    void draw();

    std::FILE* to_;
    bool terminal_;
    int columns_;
    int total_;
    int finished_ = 0;
    QString text_;
    bool drawn_ = false;
};

// The bar's line: "[######              ] Packing 3 of 7: dm3.bsp", cut to fit
// columns less one (0: no limit), so the terminal never wraps it.
QString progressBarLine(int finished, int total, const QString& text, int columns);

// The closing line: "3 archives written, 1 failed."
QString packSummary(int written, int failed);
