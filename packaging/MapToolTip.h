#pragma once
// The found list's tooltip for a map: what its header says, the folder it
// lies in, where it unpacks and what comes along with it (MapContents.h).
// Computed only when the tooltip shows.

#include "platform/NativePath.h"

#include <QString>
#include <QStringList>

QString mapToolTip(const PathString& mapFile, bool withCompanions);

// The part after the header and the folder: where the map unpacks, what comes
// along, and why anything is left out.
QStringList mapContentsToolTipLines(const PathString& mapFile, bool withCompanions);
