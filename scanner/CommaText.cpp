/*
 * Writes and reads the comma-text list form. join quotes only the entries that need it and puts
 * commas between them. split walks the text once with one index, reading a quoted or bare entry
 * and then skipping blanks and at most one comma.
 */
#include "scanner/CommaText.h"

namespace {

// Spaces and control characters (including NUL, which a QString can hold).
bool isBlank(QChar c) { return c.unicode() <= u' '; }

bool needsQuotes(const QString& entry)
{
    for (const QChar c : entry)
        if (isBlank(c) || c == u'"' || c == u',')
            return true;
    return false;
}

QString quoted(const QString& entry)
{
    QString out;
    out.reserve(entry.size() + 2);
    out += u'"';
    for (const QChar c : entry) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

} // namespace

namespace commaText {

QString join(const QStringList& entries)
{
    // Without this, a single empty entry would join to the empty text, which split reads back as
    // an empty list.
    if (entries.size() == 1 && entries.front().isEmpty())
        return QStringLiteral("\"\"");
    QString out;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            out += u',';
        out += needsQuotes(entries[i]) ? quoted(entries[i]) : entries[i];
    }
    return out;
}

QStringList split(const QString& text)
{
    QStringList out;
    const qsizetype n = text.size();
    qsizetype p = 0;
    while (p < n && isBlank(text[p]))
        ++p;
    while (p < n) {
        QString entry;
        if (text[p] == u'"') {
            ++p;
            while (p < n) {
                if (text[p] == u'"') {
                    // A quote followed by another stands for one quote inside the entry, so "a""b"
                    // reads as a"b.
                    if (p + 1 < n && text[p + 1] == u'"') {
                        entry += u'"';
                        p += 2;
                        continue;
                    }
                    ++p; // closing quote
                    break;
                }
                entry += text[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && !isBlank(text[p]) && text[p] != u',')
                ++p;
            entry = text.mid(start, p - start);
        }
        out.append(entry);
        while (p < n && isBlank(text[p]))
            ++p;
        // Only one comma is consumed. In "a,,b" the second comma starts a bare run of length zero,
        // an empty entry. A trailing comma leaves p at n and adds nothing.
        if (p < n && text[p] == u',') {
            ++p;
            while (p < n && isBlank(text[p]))
                ++p;
        }
    }
    return out;
}

} // namespace commaText
