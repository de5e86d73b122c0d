/*
 * Builds the texts shown when a batch of packing jobs is stopped or leaves items unpacked.
 * stopSummary gives one sentence of counts, with a failure count only when there are failures.
 * stopDetails lists the failures first, then the names of stopped and not-started items under
 * their own headings.
 */
#include "ui/ConversionSummary.h"

#include "packaging/BatchReport.h"

#include <QCoreApplication>
#include <QStringList>

QString stopSummary(const BatchResult& result)
{
    const auto counts = [&](const QString& text) {
        // Each arg fills the lowest-numbered marker left, so the order matters: delivered goes to
        // %1, stopped to %2 and not started to %3; for example 4, 1 and 2 give "4 packed, 1
        // stopped, 2 not started".
        return text.arg(result.delivered).arg(result.stopped.size()).arg(result.notStarted.size());
    };
    if (result.failures.empty())
        return counts(QCoreApplication::translate("Conversion",
                                                  "Stopped: %1 packed, %2 stopped, %3 not started. "
                                                  "What was not packed stays in the selected list."));
    // The failure count is applied after counts, so it fills %4, the only marker still open.
    return counts(QCoreApplication::translate("Conversion",
                                              "Stopped: %1 packed, %2 stopped, %3 not started, %4 "
                                              "failed. What was not packed stays in the selected list."))
        .arg(result.failures.size());
}

QString stopDetails(const BatchResult& result)
{
    // Failures keep their reasons; the items the stop cut short or kept from
    // starting are names under a heading each, not a sentence apiece.
    QStringList lines;
    // Only the failures are copied into this result, so the report lines written from it cover the
    // failures alone.
    BatchResult failuresOnly;
    failuresOnly.failures = result.failures;
    lines << batchReportLines(failuresOnly);
    const auto group = [&lines](const QString& heading, const QStringList& names) {
        // A group with no names adds no heading at all.
        if (names.isEmpty())
            return;
        lines << heading;
        for (const QString& name : names)
            lines << QStringLiteral("    ") + name;
    };
    QStringList stopped;
    for (const BatchFailure& f : result.stopped)
        stopped << f.item;
    group(QCoreApplication::translate("Conversion", "Stopped while being packed:"), stopped);
    group(QCoreApplication::translate("Conversion", "Not started:"), result.notStarted);
    return lines.join(QLatin1Char('\n'));
}

QString notPackedSummary(int undelivered)
{
    // With %n and undelivered as the count, the translation can pick the singular or plural
    // wording.
    return QCoreApplication::translate(
        "Conversion", "%n item(s) was/were not packed. It/They stay(s) in the selected list.", nullptr, undelivered);
}
