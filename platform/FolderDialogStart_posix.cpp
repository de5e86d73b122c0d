/*
 * Starts the folder dialog in the user's home folder.
 */
#include "platform/FolderDialogStart.h"

#include <QDir>

QString folderDialogStart() { return QDir::homePath(); }
