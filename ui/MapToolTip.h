#pragma once
// The parts of the found list's tooltip for a map (EntryText.h puts them
// together): what its header says, where it unpacks and what comes along with
// it (MapContents.h). Computed only when the tooltip shows. Window text, so it
// lives with the window; the core gives the facts.

#include "core/ArchiveTargets.h"
#include "mapfile/BspHeader.h"
#include "platform/NativePath.h"

#include <QString>
#include <QStringList>

// The header's part of a map's tooltip: its game and format, and its title.
QString mapHeaderText(const MapHeaderInfo& info);

// The part after the header and the folder: where the map unpacks, what comes
// along, and why anything is left out.
// For target: where the archive goes too, when it does not unpack itself.
QStringList mapContentsToolTipLines(const PathString& mapFile, bool withCompanions,
                                    ArchiveTarget target = ArchiveTarget::Windows);
