#include "mapfile/TexInfo.h"

#include <QCoreApplication>
#include <set>

namespace {
// The name's place in a record: after two texture axes of four floats, the
// flags and the value.
constexpr int kNameOffset = 2 * 4 * 4 + 4 + 4;
constexpr int kNameBytes = 32;
} // namespace

TexInfoNames q2TextureNames(const QByteArray& lump)
{
    TexInfoNames result;
    if (lump.size() % kQ2TexInfoBytes != 0) {
        result.problem = QT_TRANSLATE_NOOP("TexInfo", "its texture-info lump is not a whole number of records");
        return result;
    }
    std::set<QByteArray> seen;
    for (qsizetype at = 0; at < lump.size(); at += kQ2TexInfoBytes) {
        QByteArray name = lump.mid(at + kNameOffset, kNameBytes);
        if (const qsizetype nul = name.indexOf('\0'); nul >= 0)
            name.truncate(nul);
        if (!name.isEmpty() && seen.insert(name.toLower()).second)
            result.names.push_back(name);
    }
    return result;
}
