#include "packaging/BatchReport.h"

int batchUndelivered(const BatchResult& result)
{
    return int(result.failures.size() + result.stopped.size() + result.notStarted.size());
}

namespace {

// Says where things lie unless the reason already does.
QString whereThingsLie(const JobOutcome& outcome)
{
    QString text;
    const QString archive = toDisplay(outcome.archive);
    if (!archive.isEmpty() && !outcome.reason.contains(archive))
        text += QStringLiteral("\n    The archive is at \"%1\".").arg(archive);
    const QString leftover = toDisplay(outcome.leftover);
    if (!leftover.isEmpty() && !outcome.reason.contains(leftover))
        text += QStringLiteral("\n    The staged copy is at \"%1\".").arg(leftover);
    return text;
}

} // namespace

QStringList batchReportLines(const BatchResult& result)
{
    QStringList lines;
    for (const BatchFailure& f : result.failures)
        lines << QStringLiteral("%1: %2").arg(f.item, f.outcome.reason) + whereThingsLie(f.outcome);
    for (const BatchFailure& f : result.stopped)
        lines << QStringLiteral("%1: stopped while it was being packed.").arg(f.item) + whereThingsLie(f.outcome);
    for (const QString& item : result.notStarted)
        lines << QStringLiteral("%1: not started, since packing was stopped.").arg(item);
    return lines;
}
