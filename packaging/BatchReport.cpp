/*
 * Turns a batch result into the lines the user reads, translated under the BatchReport context.
 * Also counts the undelivered items as failures plus stopped items plus items never started.
 */
#include "packaging/BatchReport.h"

#include "packaging/OutcomeWords.h"

#include <QCoreApplication>

int batchUndelivered(const BatchResult& result)
{
    return int(result.failures.size() + result.stopped.size() + result.notStarted.size());
}

namespace {

// Says where things lie unless the reason already does.
QString whereThingsLie(const JobOutcome& outcome)
{
    QString text;
    // A path equal to outcome.path is left out, since the reason's words already name it.
    if (!outcome.archive.empty() && outcome.archive != outcome.path)
        text += QCoreApplication::translate("BatchReport", "\n    The archive is at \"%1\".")
                    .arg(toDisplay(outcome.archive));
    if (!outcome.leftover.empty() && outcome.leftover != outcome.path)
        text += QCoreApplication::translate("BatchReport", "\n    The staged copy is at \"%1\".")
                    .arg(toDisplay(outcome.leftover));
    return text;
}

// The item as the user knows it, and where it comes from: two maps of one
// name in different folders are told apart.
QString named(const BatchFailure& f)
{
    const QString source = toDisplay(f.source);
    // Falls back to the bare item when the source is empty or reads the same. For example, item
    // "dm1" with source "C:\maps\dm1.bsp" gives "dm1 (C:\maps\dm1.bsp)".
    return source.isEmpty() || source == f.item ? f.item : QStringLiteral("%1 (%2)").arg(f.item, source);
}

} // namespace

QStringList batchReportLines(const BatchResult& result)
{
    QStringList lines;
    if (!result.stopReason.isEmpty())
        lines << result.stopReason;
    for (const BatchFailure& f : result.failures)
        lines << QStringLiteral("%1: %2").arg(named(f), jobReason(f.outcome)) + whereThingsLie(f.outcome);
    for (const BatchFailure& f : result.stopped)
        lines << QCoreApplication::translate("BatchReport", "%1: stopped while it was being packed.").arg(named(f))
                + whereThingsLie(f.outcome);
    // Items that never started carry only their name: there is no outcome or source to tell.
    for (const QString& item : result.notStarted)
        lines << QCoreApplication::translate("BatchReport", "%1: not started, since packing was stopped.").arg(item);
    return lines;
}
