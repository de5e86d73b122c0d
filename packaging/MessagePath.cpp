#include "packaging/MessagePath.h"

namespace {
constexpr qsizetype kLimit = 100;
}

QString messagePath(const QString& path)
{
    if (path.size() <= kLimit)
        return path;
    const QString gap = QStringLiteral("...");
    qsizetype head = (kLimit - gap.size()) / 2;
    qsizetype tail = path.size() - (kLimit - gap.size() - head);
    if (path.at(head - 1).isHighSurrogate())
        --head;
    if (path.at(tail).isLowSurrogate())
        ++tail;
    return path.left(head) + gap + path.mid(tail);
}

QString messagePath(const PathString& path) { return messagePath(toDisplay(path)); }
