#include "cli/ProgressReport.h"

#include "cli/Console.h"

namespace {

constexpr int kBarWidth = 20;
// Carriage return, the line, then "clear to the end of the line" for
// whatever a longer earlier line left there.
const QString kEraseToEnd = QStringLiteral("\x1b[K");

} // namespace

QString progressBarLine(int finished, int total, const QString& text, int columns)
{
    const int filled = total > 0 ? kBarWidth * finished / total : kBarWidth;
    QString line = QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(kBarWidth - filled, QLatin1Char(' '))
        + QStringLiteral("] ") + text;
    if (columns > 1 && line.size() > columns - 1)
        line.truncate(columns - 1);
    return line;
}

QString packSummary(int written, int failed)
{
    return (written == 1 ? QStringLiteral("1 archive written") : QStringLiteral("%1 archives written").arg(written))
        + QStringLiteral(", %1 failed.").arg(failed);
}

ProgressReport::ProgressReport(std::FILE* to, bool terminal, int columns, int total)
    : to_(to),
      terminal_(terminal),
      columns_(columns),
      total_(total)
{
}

void ProgressReport::underway(const QString& text)
{
    text_ = text;
    if (terminal_)
        draw();
    else
        writeText(to_, text + QLatin1Char('\n'));
    std::fflush(to_);
}

void ProgressReport::finished()
{
    ++finished_;
    if (terminal_) {
        draw();
        std::fflush(to_);
    }
}

void ProgressReport::close()
{
    if (terminal_ && drawn_) {
        writeText(to_, QLatin1Char('\r') + kEraseToEnd);
        std::fflush(to_);
    }
    drawn_ = false;
}

void ProgressReport::draw()
{
    writeText(to_, QLatin1Char('\r') + progressBarLine(finished_, total_, text_, columns_) + kEraseToEnd);
    drawn_ = true;
}
