/*
 * Wraps the core search for the command line and turns its words into absolute paths. runFind
 * makes each word absolute with absolutePath, checks it with checkSearchFolder, and only then
 * calls searchAndTell, whose callback names each unreadable folder as the search meets it;
 * unreadableSummary closes with their count.
 */
#include "cli/FoundItems.h"

#include "cli/Console.h"
#include "platform/FileOps.h"

#include <QCoreApplication>
#include <filesystem>

namespace fs = std::filesystem;

SearchFinds searchAndTell(const ModeInfo& mode, const std::vector<PathString>& folders, bool hidden)
{
    return searchEntries(
        mode, folders,
        [](const PathString& folder, std::error_code why) {
            writeError(QCoreApplication::translate("FoundItems", "The folder \"%1\" could not be read: %2.")
                           .arg(toDisplay(folder), QString::fromLocal8Bit(why.message())));
        },
        hidden ? HiddenEntries::searched : HiddenEntries::skipped);
}

QString unreadableSummary(int unreadable)
{
    return QCoreApplication::translate(
        "FoundItems", "%n folder(s) could not be read; what it/they hold(s) is not listed.", nullptr, unreadable);
}

PathString absolutePath(const PathString& given)
{
    std::error_code ec;
    // This fails only when the current folder cannot be read. The empty result is what
    // checkSearchFolder reports as exactly that.
    const fs::path full = fs::absolute(fs::path(given), ec);
    if (ec)
        return {};
    fs::path clean;
    for (const fs::path& part : full) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // "x/.." is x's parent unless x is a link: then it is the parent
            // of wherever the link leads, and ".." has to stay.
            if (clean == clean.root_path())
                continue;
            std::error_code linkError;
            // A ".." already kept means a link stood earlier, so later ones stay too: with l a
            // link, "/l/../.." is kept whole, while "/a/b/../c" becomes "/a/c". A failed link test
            // counts as no link.
            if (clean.filename() != ".." && !fs::is_symlink(clean, linkError)) {
                clean = clean.parent_path();
                continue;
            }
        }
        clean /= part;
    }
    return clean.native();
}

QString checkSearchFolder(const PathString& given, const PathString& folder)
{
    if (folder.empty())
        return QCoreApplication::translate("FoundItems", "\"%1\" cannot be found: the current folder cannot be read.")
            .arg(toDisplay(given));
    if (fileops::leadsToFolder(folder))
        return {};
    if (fileops::exists(folder))
        return QCoreApplication::translate("FoundItems", "\"%1\" is not a folder.").arg(toDisplay(given));
    return QCoreApplication::translate("FoundItems", "The folder \"%1\" does not exist.").arg(toDisplay(given));
}
