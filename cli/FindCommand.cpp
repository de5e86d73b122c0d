#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/FoundItems.h"
#include "core/FoundEntry.h"

int runFind(const CliOptions& options)
{
    std::vector<PathString> folders;
    QStringList errors;
    for (const PathString& given : options.paths) {
        folders.push_back(absolutePath(given));
        if (const QString error = checkSearchFolder(given, folders.back()); !error.isEmpty())
            errors << error;
    }
    if (!errors.isEmpty()) {
        for (const QString& e : errors)
            writeError(e);
        writeText(stderr, usageHint() + QLatin1Char('\n'));
        return kExitUsage;
    }

    // Every folder that can be read is searched; one that cannot is named
    // as the search meets it and makes the status 1.
    SearchFinds finds = searchAndTell(*options.mode, folders, options.hidden);
    const int unreadable = finds.unreadable;
    const char end = options.nulSeparated ? '\0' : '\n';
    for (const Entry& e : inDisplayOrder(std::move(finds.entries))) {
        writePath(stdout, entryLocation(e));
        console::write(stdout, &end, 1);
    }
    // A write that failed is told by the caller, once.
    const bool written = console::flush(stdout);
    if (unreadable > 0)
        writeError(unreadableSummary(unreadable));
    return written && unreadable == 0 ? kExitOk : kExitFailed;
}
