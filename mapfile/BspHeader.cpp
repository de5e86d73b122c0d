/*
 * readMapHeader opens the file and lets BspReader parse its header. Only for a known game does it
 * read at most 64 KB of the entity lump, parse just its first entity, and make that entity's
 * "message" into a single-line title.
 */
#include "mapfile/BspHeader.h"

#include "mapfile/EntityText.h"
#include "mapfile/QuakeText.h"

#include <QCoreApplication>
#include <fstream>

namespace {

// The worldspawn entity comes first and is short; a title hides in the
// first few kilobytes of the entity text.
constexpr qint64 kMaxEntityBytes = 64 * 1024;

QString titleOf(const QByteArray& v)
{
    QString title = decodeMapText(v);
    // A written backslash-n is a line break to the game; like control characters it becomes a
    // space, and simplified merges the runs, so "The\nEnd" reads "The End".
    title.replace(QLatin1String("\\n"), QLatin1String(" "));
    for (QChar& c : title)
        if (c.unicode() < 0x20)
            c = u' ';
    return title.simplified();
}

} // namespace

PathString gameFolder(MapGame game) { return game == MapGame::Quake1 ? TPATH("id1") : TPATH("baseq2"); }

MapHeaderInfo readMapHeader(const PathString& mapFile)
{
    std::ifstream in(std::filesystem::path(mapFile), std::ios::binary);
    BspReader reader(in);
    MapHeaderInfo info{reader.header().game, reader.header().format, {}};
    if (info.game == MapGame::Unknown)
        return info;
    QString problem;
    // problem is not looked at: an unreadable lump or a first entity cut at the cap gives no
    // entity and an empty title.
    const QByteArray text = reader.lumpStart(bsplump::kEntities, kMaxEntityBytes, problem);
    const EntityText first = parseEntities(text, 1);
    if (!first.entities.empty())
        info.title = titleOf(entityValue(first.entities.front(), "message"));
    return info;
}

