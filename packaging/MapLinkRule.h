#pragma once
// Which map links may be packed. A map found by a search can be a symbolic
// link to any file on the machine (a downloaded map pack can hold one to
// ~/.ssh/id_rsa); packing it would put that file into an archive the user
// shares. So a found map that is a link is packed only when its target lies
// inside the folder that was searched. A map the user named by its path
// (typed, chosen, on the command line) is packed whatever it is: the user
// chose that very file.

#include "platform/NativePath.h"

#include <QString>

// Empty when mapPath may be packed; else one sentence naming the link and
// its target. searchedFolder is the folder whose search found the map, empty
// for a map given by its path.
QString refusedMapLink(const PathString& mapPath, const PathString& searchedFolder);
