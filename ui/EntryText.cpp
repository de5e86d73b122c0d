#include "ui/EntryText.h"

#include "core/EntryListModel.h"
#include "mapfile/BspHeader.h"
#include "packaging/ArchiveFormat.h"
#include "platform/PathRules.h"
#include "ui/MapToolTip.h"

#include <QCoreApplication>

namespace {

// The last `parts` components of a folder, or the whole folder when it has
// fewer.
QString folderEnd(const QStringList& components, qsizetype parts, const QString& whole)
{
    if (parts > components.size())
        return whole;
    return components.mid(components.size() - parts).join(QLatin1Char('/'));
}

} // namespace

QStringList distinguishingFolders(const QStringList& folders)
{
    std::vector<QStringList> components;
    components.reserve(std::size_t(folders.size()));
    for (const QString& f : folders)
        components.push_back(f.split(QLatin1Char('/'), Qt::SkipEmptyParts));
    QStringList ends;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QStringList& mine = components[std::size_t(i)];
        QString found = folders[i];
        for (qsizetype parts = 1; parts <= mine.size(); ++parts) {
            const QString end = folderEnd(mine, parts, folders[i]);
            bool shared = false;
            // The very same folder twice cannot be told apart by its path.
            // Without regard to case: "id1/MAPS" and "baseq2/maps" both read
            // as "maps" to a person, and the lists group names that way too.
            for (qsizetype j = 0; j < folders.size() && !shared; ++j)
                shared = j != i && folders[j] != folders[i]
                    && folderEnd(components[std::size_t(j)], parts, folders[j]).compare(end, Qt::CaseInsensitive) == 0;
            if (!shared) {
                found = end;
                break;
            }
        }
        ends << found;
    }
    return ends;
}

QString nameWithFolder(const QString& name, const QString& folderEnd)
{
    return QStringLiteral("%1 \u2014 %2").arg(name, folderEnd);
}

QStringList entryToolTipLines(const Entry& entry, bool withCompanions, ArchiveTarget target)
{
    QStringList lines{entry.display, QCoreApplication::translate("MapToolTip", "in %1").arg(entry.folder())};
    if (entry.kind == EntryKind::map) { // a map: what its header says and what its archive will hold
        lines << mapHeaderText(readMapHeader(entry.path)).split(QLatin1Char('\n'))
              << mapContentsToolTipLines(entry.path, withCompanions, target);
        return lines;
    }
    // A MOD's package is unzipped in the folder the MOD folder lies in.
    const PathString parent
        = paths::fileNamePart(paths::withoutTrailingSeparator(entry.path, kPathSeparator), kPathSeparator);
    const ItemKind kind = entry.mode == ModeKind::Q1Mods ? ItemKind::q1Mod : ItemKind::q2Mod;
    if (const QString where = placementNote(target, kind, parent); !where.isEmpty())
        lines << where;
    else if (entry.mode == ModeKind::Q1Mods)
        lines << QCoreApplication::translate("EntryText", "unpacks as the contents of %1: run it inside %1 (a Windows "
                                                          "archive run in a game folder makes %1 there)")
                     .arg(entry.display);
    else
        lines << QCoreApplication::translate("EntryText", "unpacks as the folder %1: run it in the game folder")
                     .arg(entry.display);
    return lines;
}

QString entryToolTip(const Entry& entry, bool withCompanions, ArchiveTarget target)
{
    return entryToolTipLines(entry, withCompanions, target).join(QLatin1Char('\n'));
}
