#pragma once
// Writing to standard output and standard error. A write that fails is
// remembered (platform/Console.h), so the command can say so once at the end.

#include "platform/Console.h"
#include "platform/NativePath.h"

#include <QString>
#include <cstdio>

// Text as the terminal's encoding spells it.
inline void writeText(std::FILE* to, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    console::write(to, bytes.constData(), std::size_t(bytes.size()));
}

// One message line on standard error, "trelvik: " first.
inline void writeError(const QString& line) { writeText(stderr, QStringLiteral("trelvik: %1\n").arg(line)); }

// A path as the system spells it, so a name that is not valid text is
// printed as it is.
inline void writePath(std::FILE* to, const PathString& path) { console::writePath(to, path); }
