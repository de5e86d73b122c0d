#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/FoundItems.h"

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

    const char end = options.nulSeparated ? '\0' : '\n';
    for (const Entry& e : inWindowOrder(searchEntries(*options.mode, folders))) {
        writePath(stdout, entryLocation(e));
        std::fputc(end, stdout);
    }
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}
