#include "packaging/JobOutcome.h"

#include "platform/PathRules.h"

#include <QStringView>

namespace {

bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// text without every folder in it, and a job folder right below each (a
// batch's run holds them): "job-", up to a separator or a quote, and that
// separator. Plain string work rather than a regular expression: the jobs run
// on worker threads, and on Windows (MinGW) a thread that matched a
// QRegularExpression crashes when it ends, freeing PCRE's per-thread stack.
QString without(const QString& text, const QString& folder)
{
    if (text.isEmpty() || folder.isEmpty())
        return text;
    const QStringView all(text);
    QString out;
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(folder, from)) >= 0;) {
        out += all.mid(from, at - from);
        qsizetype end = at + folder.size();
        if (all.mid(end).startsWith(u"job-")) {
            end += 4;
            while (end < text.size() && !isSeparator(text[end]) && text[end] != u'"')
                ++end;
            if (end < text.size() && isSeparator(text[end]))
                ++end;
        }
        from = end;
    }
    out += all.mid(from);
    return out;
}

} // namespace

JobOutcome withoutInternalFolder(JobOutcome outcome, const PathString& folder)
{
    if (folder.empty())
        return outcome;
    const QString named = toDisplay(paths::withTrailingSeparator(folder, kPathSeparator));
    for (QString* words : {&outcome.cause, &outcome.run.said, &outcome.run.startError})
        *words = without(*words, named);
    return outcome;
}
