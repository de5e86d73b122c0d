/*
 * Checks the folder typed for output and turns it into a usable path or a single error sentence.
 * "~" is expanded first. The result must then be a full path, lead to a folder, and pass a write
 * probe, in that order. The first test that fails returns its message with an empty folder.
 */
#include "packaging/OutputFolder.h"

#include <QCoreApplication>

#include "platform/AppPaths.h"
#include "platform/FileOps.h"
#include "platform/PathRules.h"

namespace {
// How a full path starts, by the platform's rule (paths::chosenFolderStart),
// marked here so that each reads in the user's language.
[[maybe_unused]] const char* const kFolderStarts[] = {
    QT_TRANSLATE_NOOP("OutputFolder", "a drive letter (\"C:\\\")"),
    QT_TRANSLATE_NOOP("OutputFolder", "\"/\""),
};
} // namespace

OutputFolderCheck checkOutputFolder(const QString& typed)
{
    const PathString text = fromDisplay(typed);
    // Expansion comes before the full-path test, so "~/out" is accepted once it becomes a path
    // under homeFolder().
    const PathString folder = paths::expandHome(text, homeFolder(), kPathSeparator);
    const QString shown = toDisplay(folder);
    auto refused = [](const QString& why) { return OutputFolderCheck{{}, why}; };
    // This message quotes the text as typed, while later messages show the expanded path.
    // chosenFolderStart's string is translated under "OutputFolder", which is why kFolderStarts
    // marks both strings in that context.
    if (!paths::isAcceptedChosenFolder(folder))
        return refused(QCoreApplication::translate("OutputFolder",
                                                   "The output folder \"%1\" is not a full path: type one that "
                                                   "starts with %2 (or \"~/\" for your home folder).")
                           .arg(typed, QCoreApplication::translate("OutputFolder", paths::chosenFolderStart())));
    if (!fileops::leadsToFolder(folder)) {
        // exists separates something that is not a folder from nothing at all.
        const QString why = fileops::exists(folder)
            ? QCoreApplication::translate("OutputFolder", "The output folder \"%1\" is not a folder.").arg(shown)
            : QCoreApplication::translate("OutputFolder", "The output folder \"%1\" does not exist.").arg(shown);
        return refused(why);
    }
    if (const fileops::Failure failed = fileops::probeWritable(folder); !failed.isEmpty())
        return refused(
            QCoreApplication::translate("OutputFolder", "Trelvik cannot write into the output folder \"%1\": %2.")
                .arg(shown, failed));
    return {folder, {}};
}
