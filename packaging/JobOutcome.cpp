#include "packaging/JobOutcome.h"

#include "platform/PathRules.h"

#include <QRegularExpression>

namespace {

QString without(const QString& text, const QRegularExpression& folder)
{
    return text.isEmpty() ? text : QString(text).remove(folder);
}

} // namespace

JobOutcome withoutInternalFolder(JobOutcome outcome, const PathString& folder)
{
    if (folder.empty())
        return outcome;
    // The folder, and a job folder right below it (a batch's run holds them).
    const QRegularExpression named(
        QRegularExpression::escape(toDisplay(paths::withTrailingSeparator(folder, kPathSeparator)))
        + QStringLiteral(R"((job-[^/\\"]*[/\\]?)?)"));
    for (QString* words : {&outcome.cause, &outcome.run.said, &outcome.run.startError})
        *words = without(*words, named);
    return outcome;
}
