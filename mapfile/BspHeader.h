#pragma once
// What a map file's header says: which game it is for and its title. Only the
// header (and, for the title, the first entity) is read, and only when asked:
// never during a search.

#include "mapfile/BspFile.h"
#include "platform/NativePath.h"

#include <QString>

// The folder a map of that game is played from: "id1" for Quake 1, else
// "baseq2".
PathString gameFolder(MapGame game);

struct MapHeaderInfo {
    // Quake 1 for BSP version 29, "BSP2" and "2PSB"; Quake 2 for "IBSP"
    // version 38; Unknown for anything else, a file too short to hold a
    // header included, or one that cannot be read.
    MapGame game = MapGame::Unknown;
    QString format; // "BSP 29", "BSP2", "2PSB", "IBSP 38", or what is wrong
    QString title;  // the first entity's "message", empty when none
};

MapHeaderInfo readMapHeader(const PathString& mapFile);
