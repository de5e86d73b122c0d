#pragma once
// The comma-text form of a list of texts, as used for the scanner's masks.
//
// Writing: entries joined by ","; an entry holding a space, a control
// character, a double quote or a comma is put between double quotes with each
// inner double quote doubled. A list of one empty entry is written as "" (two
// double quotes), an empty list as the empty text.
//
// Reading: leading spaces and control characters are skipped; an entry is
// either a double-quoted text (a doubled quote inside stands for one quote; an
// unclosed quote runs to the end of the text) or a run of characters up to the
// next space, control character or comma. Between entries, spaces, control
// characters and at most one comma (with spaces around it) are skipped, so
// "a,,b" holds an empty middle entry while a trailing comma adds nothing.

#include <QString>
#include <QStringList>

namespace commaText {

QString join(const QStringList& entries);
QStringList split(const QString& text);

} // namespace commaText
