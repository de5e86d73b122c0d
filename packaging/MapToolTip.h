#pragma once
// The found list's tooltip for a map: what its header says, the folder it
// lies in, where it unpacks and what comes along with it (MapContents.h).
// Computed only when the tooltip shows.

#include "platform/NativePath.h"

#include <QString>

QString mapToolTip(const PathString& mapFile, bool withCompanions);
