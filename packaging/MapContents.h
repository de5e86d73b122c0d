#pragma once
// What a map's archive holds, worked out from the map and the folders around
// it. Read only when asked (a job, a tooltip, a dry run), never during a
// search.
//
// Where the map goes: when it lies in a folder named "maps" (any letter case)
// inside a game or MOD folder, it goes under that folder's name
// ("ad/maps/ad_tfuma.bsp", "rogue/maps/rmine1.bsp"); else under the folder
// of its header's game (gameFolder: "id1/maps/", "baseq2/maps/"). The maps
// folder is always written "maps", in small letters, where games look; the
// game or MOD folder keeps its own spelling ("Rogue/MAPS/x.bsp" goes in as
// "Rogue/maps/x.bsp"). A game or MOD folder is one named id1 or baseq2, one
// holding a file that marks a MOD folder for a search (progs.dat, a Quake 2
// game library: marksModFolder in core/Modes.h) or a .pak file, or one beside
// an id1 or baseq2 folder (any letter case).
//
// With companions, the archive also holds:
// - the map's companions: the files beside it named as the map without
//   ".bsp" plus .lit, .vis, .ent, .loc or .txt (any letter case), in the
//   map's folder;
// - its assets: the files the map names (mapfile/MapReferences.h) that lie
//   loose below its game folder (the folder holding its "maps" folder),
//   found as Windows finds them, without regard to letter case; each goes at
//   the same place relative to the folder the map goes under. A file named
//   but not loose is taken to be in the game's .pak files and left out.
// A map whose lumps cannot be read, or whose text is past the bounds of what
// a map is worth reading (MapReferences.h), goes in alone; packedAlone says
// why.

#include "platform/NativePath.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

struct ArchiveFile {
    PathString source;    // the file to pack
    PathString inArchive; // "/"-separated, relative to where the archive unpacks
    // How the job opens it again to stage it: belowRoot ("/"-separated)
    // below the folder root, by the rule it was found by (LooseFiles.h);
    // with root empty (a map that is a link the map rule allowed), source as
    // it stands.
    PathString root;
    PathString belowRoot;
};

struct MapContents {
    std::vector<ArchiveFile> files; // the map first, then its companions and assets
    QString packedAlone;            // why only the map goes in; empty otherwise
    QStringList leftOut;            // names and files refused, one phrase each
    int inPaks = 0;                 // files named that are not loose
    int notLookedFor = 0;           // files named, for a map in no "maps" folder
    bool stopped = false;           // the stop was raised while the map was read
};

// stop, when given, is looked at while the map's text is read (several
// times a second however large it is); once it is raised, the contents are
// the map alone and stopped is set.
MapContents mapContents(const PathString& mapPath, bool withCompanions, const std::atomic<bool>* stop = nullptr);

// What comes along beyond the map and why something does not, one line
// each, for the tooltip and the dry run: "packed alone: …", "left out: …",
// "N named files are not loose: taken to be in the game's .pak files".
QStringList mapContentsNotes(const MapContents& contents);
