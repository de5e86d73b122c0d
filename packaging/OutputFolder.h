#pragma once
// The output folder as the user typed it, checked before a batch starts so
// that no archive is built for a folder it cannot reach.

#include "platform/NativePath.h"

#include <QString>

struct OutputFolderCheck {
    PathString folder; // the folder to deliver to, "~" expanded; empty on error
    QString error;     // empty when usable, else one message naming the path and the cause
};

// "~" and "~/..." stand for the home folder. A relative path, a missing
// folder, something that is not a folder, or a folder Trelvik cannot write
// into is refused.
OutputFolderCheck checkOutputFolder(const QString& typed);
