#include "packaging/Delivery.h"

#include "platform/FileOps.h"
#include "platform/PathRules.h"

void deliverArchive(const PathString& archive, const PathString& archiveName, const PathString& outputFolder,
                    JobOutcome& outcome)
{
    const PathString target = paths::withTrailingSeparator(outputFolder, kPathSeparator) + archiveName;
    const fileops::Failure failed = fileops::moveFileNoReplace(archive, target);
    if (failed.isEmpty()) {
        outcome.delivered = true;
        outcome.reason.clear();
        outcome.archive = target;
        return;
    }
    outcome.delivered = false;
    outcome.archive = archive;
    outcome.reason = QStringLiteral("The archive was not delivered (%1); it was left at \"%2\".")
                         .arg(failed.chopped(failed.endsWith(QLatin1Char('.')) ? 1 : 0), toDisplay(archive));
}
