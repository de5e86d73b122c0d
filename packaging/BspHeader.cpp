/*
 * Reads the start of a map file to tell whether it is a Quake or Quake 2 map, name its format and
 * find a title in the message key of its first entity. readRaw classifies the first 16 bytes and
 * gives the entity lump's offset and length. readMapHeader then seeks there, reads at most 64 KiB
 * and hands the text to firstEntityMessage, and mapToolTip words the result. A file that cannot be
 * read or recognised yields MapGame::Unknown, with a format text saying why.
 */
#include "packaging/BspHeader.h"

#include "core/QuakeText.h"

#include <QList>
#include <QtEndian>
#include <cstring>
#include <fstream>

namespace {

// The worldspawn entity comes first and is short; a title hides in the
// first few kilobytes of the entity text.
constexpr std::size_t kMaxEntityBytes = 64 * 1024;

struct RawHeader {
    MapGame game = MapGame::Unknown;
    QString format;
    quint32 entitiesOffset = 0;
    quint32 entitiesLength = 0;
};

RawHeader readRaw(std::ifstream& in)
{
    RawHeader h;
    if (!in.is_open()) {
        h.format = QStringLiteral("cannot be read");
        return h;
    }
    char head[16] = {};
    in.read(head, sizeof head);
    const std::streamsize got = in.gcount();
    // Twelve bytes hold a Quake 1 header's first three words; a Quake 2 header needs sixteen,
    // which is checked below.
    if (got < 12) {
        h.format = QStringLiteral("too short for a map header");
        return h;
    }
    const quint32 first = qFromLittleEndian<quint32>(head);
    // Quake 1 is recognised by the number 29, read as a little-endian word, or by either of the
    // two magic texts.
    if (first == 29 || std::memcmp(head, "BSP2", 4) == 0 || std::memcmp(head, "2PSB", 4) == 0) {
        // Quake 1: the version or magic, then the lumps; the entities first.
        h.game = MapGame::Quake1;
        h.format = first == 29 ? QStringLiteral("BSP 29") : QString::fromLatin1(head, 4);
        h.entitiesOffset = qFromLittleEndian<quint32>(head + 4);
        h.entitiesLength = qFromLittleEndian<quint32>(head + 8);
        return h;
    }
    if (std::memcmp(head, "IBSP", 4) == 0) {
        const quint32 version = qFromLittleEndian<quint32>(head + 4);
        // An IBSP file with another version, or one cut short before 16 bytes, is reported by its
        // version but stays Unknown.
        if (version == 38 && got >= 16) {
            h.game = MapGame::Quake2;
            h.format = QStringLiteral("IBSP 38");
            h.entitiesOffset = qFromLittleEndian<quint32>(head + 8);
            h.entitiesLength = qFromLittleEndian<quint32>(head + 12);
            return h;
        }
        h.format = QStringLiteral("IBSP version %1").arg(version);
        return h;
    }
    h.format = QStringLiteral("no known map header");
    return h;
}

// The value of "message" in the first entity of the entity text.
QString firstEntityMessage(const QByteArray& text)
{
    const qsizetype open = text.indexOf('{');
    if (open < 0)
        return {};
    const qsizetype close = text.indexOf('}', open);
    // With no closing brace, the entity runs to the end of the text read, which may have been cut
    // at 64 KiB.
    const QByteArray entity = text.mid(open + 1, close < 0 ? -1 : close - open - 1);
    // Pairs of quoted strings: "key" "value".
    QList<QByteArray> strings;
    for (qsizetype i = 0; i < entity.size();) {
        const qsizetype a = entity.indexOf('"', i);
        if (a < 0)
            break;
        const qsizetype b = entity.indexOf('"', a + 1);
        if (b < 0)
            break;
        strings << entity.mid(a + 1, b - a - 1);
        i = b + 1;
    }
    // Strings are taken in pairs from the start, so an odd string at the end is dropped. The key
    // match ignores case, and the first message key wins.
    for (qsizetype k = 0; k + 1 < strings.size(); k += 2) {
        if (strings[k].compare("message", Qt::CaseInsensitive) != 0)
            continue;
        QString title = decodeMapText(strings[k + 1]);
        // A literal backslash-n becomes a space, as does each control character, and simplified()
        // then collapses runs of spaces. For example, "The\nSlipgate  Complex" becomes "The
        // Slipgate Complex".
        title.replace(QLatin1String("\\n"), QLatin1String(" "));
        for (QChar& c : title)
            if (c.unicode() < 0x20)
                c = u' ';
        return title.simplified();
    }
    return {};
}

} // namespace

MapGame readMapGame(const PathString& mapFile)
{
    std::ifstream in(mapFile, std::ios::binary);
    return readRaw(in).game;
}

// Any game other than Quake1 gives baseq2, Unknown included.
PathString gameFolder(MapGame game) { return game == MapGame::Quake1 ? TPATH("id1") : TPATH("baseq2"); }

MapHeaderInfo readMapHeader(const PathString& mapFile)
{
    std::ifstream in(mapFile, std::ios::binary);
    const RawHeader h = readRaw(in);
    MapHeaderInfo info{h.game, h.format, {}};
    if (h.game == MapGame::Unknown || h.entitiesLength == 0)
        return info;
    // readRaw's read may have hit end-of-file on a short file; clearing the stream first lets the
    // seek and read work.
    in.clear();
    in.seekg(std::streamoff(h.entitiesOffset));
    QByteArray text(qsizetype(std::min<std::size_t>(h.entitiesLength, kMaxEntityBytes)), '\0');
    in.read(text.data(), text.size());
    // A lump lying past the end of the file reads short or not at all, and the buffer is cut to
    // what was actually read.
    text.truncate(qsizetype(std::max<std::streamsize>(in.gcount(), 0)));
    info.title = firstEntityMessage(text);
    return info;
}

QString mapToolTip(const PathString& mapFile)
{
    const MapHeaderInfo info = readMapHeader(mapFile);
    QString text;
    switch (info.game) {
    case MapGame::Quake1:
        text = QStringLiteral("Quake map (%1)").arg(info.format);
        break;
    case MapGame::Quake2:
        text = QStringLiteral("Quake 2 map (%1)").arg(info.format);
        break;
    case MapGame::Unknown:
        return QStringLiteral("Not a Quake or Quake 2 map: %1").arg(info.format);
    }
    if (!info.title.isEmpty())
        text += QStringLiteral("\n\"%1\"").arg(info.title);
    return text;
}
