/*
 * Builds a map's tooltip text. mapContentsToolTipLines asks MapContents which files the archive
 * holds and ArchiveFormat where the map goes. It then names up to kNamesShown companions and adds
 * the placement and content notes. mapHeaderText words the header's game, format and title.
 */
#include "ui/MapToolTip.h"

#include "packaging/ArchiveFormat.h"
#include "packaging/MapContents.h"

#include <QCoreApplication>
#include <QStringList>
#include <filesystem>

namespace {
// How many of the files that come along the tooltip names.
constexpr std::size_t kNamesShown = 4;
} // namespace

QStringList mapContentsToolTipLines(const PathString& mapFile, bool withCompanions, ArchiveTarget target)
{
    const MapContents contents = mapContents(mapFile, withCompanions);
    const ArchiveFormat& format = archiveFormat(target);
    // The first file of the contents is taken as the map and the rest as what comes along, so the
    // list must hold at least the map.
    const PathString mapPlace = format.mapPlace(contents.files.front().inArchive);
    QString unpacks = QCoreApplication::translate("MapToolTip", "unpacks as %1").arg(toDisplay(mapPlace));
    if (const std::size_t along = contents.files.size() - 1; along > 0) {
        // Named from the folder the map goes under, which they all share.
        const std::size_t top = contents.files.front().inArchive.find(PathChar('/')) + 1;
        QStringList names;
        for (std::size_t i = 1; i < contents.files.size() && names.size() < qsizetype(kNamesShown); ++i)
            names << toDisplay(contents.files[i].inArchive.substr(top));
        // With seven files along, four are named and then "and 3 more".
        if (along > kNamesShown)
            names << QCoreApplication::translate("MapToolTip", "and %n more", nullptr, int(along - kNamesShown));
        unpacks = QCoreApplication::translate("MapToolTip", "unpacks as %1 with %n file(s): %2", nullptr, int(along))
                      .arg(toDisplay(mapPlace), names.join(QStringLiteral(", ")));
    }
    QStringList lines{unpacks};
    const QString where = placementNote(target, ItemKind::map, mapUnpacksInto(contents.files.front().inArchive));
    if (!where.isEmpty())
        lines << where;
    return lines << mapContentsNotes(contents);
}

QString mapHeaderText(const MapHeaderInfo& info)
{
    QString text;
    switch (info.game) {
    case MapGame::Quake1:
        text = QCoreApplication::translate("BspHeader", "Quake map (%1)").arg(info.format);
        break;
    case MapGame::Quake2:
        text = QCoreApplication::translate("BspHeader", "Quake 2 map (%1)").arg(info.format);
        break;
    case MapGame::Unknown:
        // Unknown returns at once, so no title line is added for it.
        return QCoreApplication::translate("BspHeader", "Not a Quake or Quake 2 map: %1").arg(info.format);
    }
    if (!info.title.isEmpty())
        text += QStringLiteral("\n\"%1\"").arg(info.title);
    return text;
}
