/*
 * Returns the path made of outputFolder and archiveName, with a separator added only when missing,
 * when something exists there; otherwise an empty path.
 */
#include "packaging/NameTaken.h"

#include "platform/FileOps.h"
#include "platform/PathRules.h"

PathString takenArchiveName(const PathString& outputFolder, const PathString& archiveName)
{
    PathString target = paths::withTrailingSeparator(outputFolder, kPathSeparator) + archiveName;
    return fileops::exists(target) ? target : PathString();
}
