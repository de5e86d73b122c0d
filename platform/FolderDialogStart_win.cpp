#include "platform/FolderDialogStart.h"

// Qt's file system model shows the computer's drives at its empty root.
QString folderDialogStart() { return QString(); }
