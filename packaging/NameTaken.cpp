#include "packaging/NameTaken.h"

#include <QCoreApplication>

#include "platform/FileOps.h"
#include "platform/PathRules.h"

QString nameTakenReason(const PathString& outputFolder, const PathString& archiveName)
{
    const PathString target = paths::withTrailingSeparator(outputFolder, kPathSeparator) + archiveName;
    if (!fileops::exists(target))
        return {};
    return QCoreApplication::translate("NameTaken",
                                       "The archive was not delivered (\"%1\" already exists and is not replaced).")
        .arg(toDisplay(target));
}
