#pragma once
// The files a map names that the game loads beside it, read from the map's
// own lumps:
// - Quake 2: the textures of its texture-info lump (textures/<name> as .wal,
//   .tga, .png or .jpg), the worldspawn's sky (env/<sky><side> as .tga,
//   .pcx, .png or .jpg, six sides), sounds named by "noise" keys
//   (sound/<noise>, ".wav" added when it has no extension) and models named
//   by "model" keys (as given; not the map's own "*N" models);
// - Quake 1: the worldspawn's sky (gfx/env/<sky><side>, as for Quake 2) and
//   sounds named by "noise" keys (its textures are inside the map).
// Every name passes checkAssetName first; refused names are listed with why.

#include "mapfile/BspFile.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct NamedFile {
    QByteArray name;                    // as the map gives it, for messages
    std::vector<QByteArray> candidates; // paths below the game folder, any of
                                        // which may be there
};

struct MapReferences {
    std::vector<NamedFile> files;
    // Each refused name with why: "\"../../secret\" leads out of the game folder".
    std::vector<QString> refused;
    // Why the map's lumps cannot be read; then files and refused are empty.
    QString problem;
};

MapReferences readMapReferences(BspReader& reader);
