#include "packaging/JobOutcome.h"

#include "platform/PathRules.h"

namespace {

// text without each mention of folder (which ends in a separator) and of a
// job folder named right after it. Plain searching, not QRegularExpression:
// this runs on the worker threads, and the MinGW build of Qt frees a JIT
// stack pointer of a thread that matched as the thread ends, after its
// thread-local storage is gone (a page fault in pcre2_jit_stack_free).
QString without(QString text, const QString& folder)
{
    static const QString kJob = QStringLiteral("job-");
    for (qsizetype at = text.indexOf(folder); at >= 0; at = text.indexOf(folder, at)) {
        qsizetype end = at + folder.size();
        if (QStringView(text).sliced(end).startsWith(kJob)) {
            end += kJob.size();
            while (end < text.size() && text[end] != u'/' && text[end] != u'\\' && text[end] != u'"')
                ++end;
            if (end < text.size() && (text[end] == u'/' || text[end] == u'\\'))
                ++end;
        }
        text.remove(at, end - at);
    }
    return text;
}

} // namespace

JobOutcome withoutInternalFolder(JobOutcome outcome, const PathString& folder)
{
    if (folder.empty())
        return outcome;
    // The folder, and a job folder right below it (a batch's run holds them).
    const QString named = toDisplay(paths::withTrailingSeparator(folder, kPathSeparator));
    for (QString* words : {&outcome.cause, &outcome.run.said, &outcome.run.startError, &outcome.check.why})
        *words = without(std::move(*words), named);
    return outcome;
}
