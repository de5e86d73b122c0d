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
// A map's text costs what a map is worth: the entity text is read within
// EntityLimits, at most kMaxNamedFiles names are taken, and a map past
// either bound has a problem that says so (its archive then holds it alone).

#include "mapfile/BspFile.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstddef>
#include <vector>

// More distinct names than a map that a game loads gives.
inline constexpr std::size_t kMaxNamedFiles = 8192;

struct NamedFile {
    QByteArray name;                    // as the map gives it, for messages
    std::vector<QByteArray> candidates; // paths below the game folder, any of
                                        // which may be there
};

struct MapReferences {
    std::vector<NamedFile> files;
    // Each refused name with why: "\"../../secret\" leads out of the game folder".
    std::vector<QString> refused;
    // Why the map's lumps cannot be read, or why they are not read to the
    // end; then files and refused are empty.
    QString problem;
    // The stop was raised while the lumps were read; then problem is empty
    // and so are files and refused.
    bool stopped = false;
};

// stop, when given, is looked at between entities.
MapReferences readMapReferences(BspReader& reader, const std::atomic<bool>* stop = nullptr);
