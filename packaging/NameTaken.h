#pragma once
// The check every archive job makes before it builds anything: delivery never
// replaces a file in the output folder, so an archive whose name is already
// taken there would be built only to be left behind. Delivery still refuses
// to replace, since a file of that name may appear while the job runs.

#include "platform/NativePath.h"

// What lies at outputFolder/archiveName (a separator is added when
// outputFolder lacks one), even a dangling link; empty when nothing does.
PathString takenArchiveName(const PathString& outputFolder, const PathString& archiveName);
