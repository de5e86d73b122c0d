/*
 * Shows a batch's progress in one of two styles chosen once per stream: a single bar line redrawn
 * in place, or plain lines suited to a log. The worker's reports feed underway, itemProgress and
 * finished, which update the ended count, the byte counts per item still under way, and the
 * current text. In the redrawn style each of these calls redraws the line. close erases the bar,
 * and aside wraps a foreign write between close and a redraw.
 */
#include "cli/ProgressReport.h"

#include "cli/Console.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarWidth = 20;
// Carriage return, the line, then "clear to the end of the line" for
// whatever a longer earlier line left there.
const QString kEraseToEnd = QStringLiteral("\x1b[K");

// The texts' translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(ProgressReport)
};

} // namespace

ProgressStyle progressStyleFor(std::FILE* stream)
{
    return console::isTerminal(stream) && !console::terminalIsDumb() ? ProgressStyle::redrawn : ProgressStyle::plain;
}

QString progressBarLine(double finished, int total, const QString& text, int columns)
{
    const double share = total > 0 ? std::clamp(finished / total, 0.0, 1.0) : 1.0;
    // The small epsilon keeps a share whose product should be whole from landing one short after
    // floor, for example 3 of 20 items filling 3 cells.
    const int filled = int(std::floor(kBarWidth * share + 1e-9));
    QString line = QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(kBarWidth - filled, QLatin1Char(' '))
        + QStringLiteral("] ") + text;
    // A width of 0 or 1 sets no limit; with 40 columns the line is cut to 39 characters, so the
    // cursor never reaches the last column and the line never wraps.
    if (columns > 1 && line.size() > columns - 1)
        line.truncate(columns - 1);
    return line;
}

QString packSummary(int written, int failed)
{
    return Text::tr("%n archive(s) written, %1 failed.", nullptr, written).arg(failed);
}

ProgressReport::ProgressReport(std::FILE* to, int total)
    : ProgressReport(
        to, progressStyleFor(to), [to] { return console::columns(to); }, total)
{
}

ProgressReport::ProgressReport(std::FILE* to, ProgressStyle style, std::function<int()> columns, int total)
    : to_(to),
      style_(style),
      columns_(std::move(columns)),
      total_(total)
{
}

void ProgressReport::underway(const QString& text)
{
    text_ = text;
    if (style_ == ProgressStyle::redrawn)
        draw();
    else
        writeText(to_, text + QLatin1Char('\n'));
    std::fflush(to_);
}

void ProgressReport::finished()
{
    // Items end in index order, so the one ending is the lowest index; its bytes now count through
    // finished_ instead.
    underway_.erase(finished_);
    ++finished_;
    if (style_ == ProgressStyle::redrawn) {
        draw();
        std::fflush(to_);
    }
}

void ProgressReport::itemProgress(int index, std::uint64_t done, std::uint64_t total)
{
    // Reports for items already ended are dropped, and so are reports with total 0, which would
    // otherwise divide by zero below and in finishedShare.
    if (index < finished_ || total == 0)
        return;
    Part& part = underway_[index];
    part.done = std::min(done, total);
    part.total = total;
    if (style_ == ProgressStyle::redrawn) {
        draw();
    } else {
        // For example, 600 of 1000 bytes gives 2 quarters, told once as "50%"; a complete item (4
        // quarters) is not told here.
        const int quarters = int(part.done * 4 / part.total);
        if (quarters <= part.quartersTold || quarters >= 4)
            return;
        part.quartersTold = quarters;
        writeText(to_, Text::tr("Item %1 of %2: %3%\n").arg(index + 1).arg(total_).arg(quarters * 25));
    }
    std::fflush(to_);
}

void ProgressReport::aside(const std::function<void()>& write)
{
    // close resets drawn_, so the state must be read before calling it.
    const bool wasDrawn = drawn_;
    close();
    write();
    if (wasDrawn)
        draw();
}

void ProgressReport::close()
{
    if (style_ == ProgressStyle::redrawn && drawn_) {
        writeText(to_, QLatin1Char('\r') + kEraseToEnd);
        std::fflush(to_);
    }
    drawn_ = false;
    drawnLine_.clear();
}

double ProgressReport::finishedShare() const
{
    // For example, 2 items ended and one item halfway through give a share of 2.5.
    double share = finished_;
    for (const auto& [index, part] : underway_)
        share += double(part.done) / double(part.total);
    return share;
}

void ProgressReport::draw()
{
    QString text = text_;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    for (const auto& [index, part] : underway_) {
        done += part.done;
        total += part.total;
    }
    if (total > 0)
        text += QStringLiteral(" (%1%)").arg(int(done * 100 / total));
    // The width now: the terminal may have been narrowed since the last line.
    const QString line = progressBarLine(finishedShare(), total_, text, columns_ ? columns_() : 0);
    // An identical line is not rewritten, which avoids flooding the terminal on frequent byte
    // reports.
    if (drawn_ && line == drawnLine_)
        return;
    writeText(to_, QLatin1Char('\r') + line + kEraseToEnd);
    drawnLine_ = line;
    drawn_ = true;
}
