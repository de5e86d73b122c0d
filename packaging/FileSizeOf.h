#pragma once

#include "platform/NativePath.h"

#include <QtGlobal>

// The size in bytes, low 32 bits, of the file at path (a link counts with the
// size of its target); 0 when nothing is there. A folder has size 0, as the
// directory listing of Windows reports it.
qint32 FileSizeOf(const PathString& path);
