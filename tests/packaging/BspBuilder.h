#pragma once
// Map files with real lump directories, made in code for the tests.

#include "mapfile/BspFile.h"

#include <QByteArray>
#include <QList>
#include <map>

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// A Quake 1 (version 29, 15 lumps) or Quake 2 (IBSP 38, 19 lumps) map: the
// lumps given, in index order after the header (each padded to 4 bytes), the
// others empty.
struct BspBuilder {
    MapGame game = MapGame::Quake1;
    std::map<int, QByteArray> lumps;

    int lumpCount() const { return game == MapGame::Quake2 ? 19 : 15; }
    int headerBytes() const { return (game == MapGame::Quake2 ? 8 : 4) + lumpCount() * 8; }

    QByteArray build() const
    {
        QByteArray head = game == MapGame::Quake2 ? QByteArray("IBSP") + le32(38) : le32(29);
        QByteArray body;
        for (int i = 0; i < lumpCount(); ++i) {
            const auto it = lumps.find(i);
            const QByteArray lump = it == lumps.end() ? QByteArray() : it->second;
            head += le32(quint32(headerBytes() + body.size())) + le32(quint32(lump.size()));
            body += lump;
            body += QByteArray((4 - body.size() % 4) % 4, '\0');
        }
        return head + body;
    }
};

// Quake 2 texture-info records naming each texture, in order.
inline QByteArray q2TexInfo(const QList<QByteArray>& names)
{
    QByteArray lump;
    for (const QByteArray& n : names) {
        QByteArray record(76, '\0');
        record.replace(40, qMin<qsizetype>(n.size(), 32), n.left(32));
        record[0] = 1; // some bytes in the axes
        lump += record;
    }
    return lump;
}
