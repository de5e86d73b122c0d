#include "cli/FoundItems.h"

#include "cli/Console.h"
#include "platform/FileOps.h"
#include "scanner/TreeScan.h"

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

std::vector<Entry> searchEntries(const ModeInfo& mode, const std::vector<PathString>& folders, int* unreadable)
{
    std::vector<Entry> entries;
    int failed = 0;
    for (const PathString& folder : folders) {
        TTreeScanner scanner;
        scanner.setFileMaskCommaText(mode.scannerMask);
        scanner.setInitialDirectory(folder);
        scanner.setOnFileFound([&](TTreeScanner* s) {
            if (std::optional<Entry> entry = foundEntry(mode, s->FileFound(), s->InitialDirectory()))
                entries.push_back(std::move(*entry));
        });
        scanner.setOnDirectoryUnreadable([](TTreeScanner* s) {
            PathString shown = s->FileFound();
            if (shown.size() > 1 && shown.back() == kPathSeparator)
                shown.pop_back();
            writeError(QStringLiteral("The folder \"%1\" could not be read: %2.")
                           .arg(toDisplay(shown), QString::fromLocal8Bit(s->ReadError().message())));
        });
        scanner.StartSearch();
        failed += scanner.UnreadableCount();
    }
    if (unreadable)
        *unreadable = failed;
    return entries;
}

QString unreadableSummary(int unreadable)
{
    return unreadable == 1 ? QStringLiteral("1 folder could not be read; what it holds is not listed.")
                           : QStringLiteral("%1 folders could not be read; what they hold is not listed.")
                                 .arg(unreadable);
}

std::vector<Entry> inWindowOrder(const std::vector<Entry>& entries)
{
    std::set<PathString> seen;
    std::vector<Entry> once;
    for (const Entry& e : entries)
        if (seen.insert(entryLocation(e)).second)
            once.push_back(e);
    EntryListModel list;
    list.addAll(std::move(once));
    std::vector<Entry> sorted;
    const int count = list.count();
    sorted.reserve(std::size_t(count));
    for (int row = 0; row < count; ++row)
        sorted.push_back(list.at(row));
    return sorted;
}

PathString absolutePath(const PathString& given)
{
    std::error_code ec;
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
        return QStringLiteral("\"%1\" cannot be found: the current folder cannot be read.").arg(toDisplay(given));
    if (fileops::leadsToFolder(folder))
        return {};
    if (fileops::exists(folder))
        return QStringLiteral("\"%1\" is not a folder.").arg(toDisplay(given));
    return QStringLiteral("The folder \"%1\" does not exist.").arg(toDisplay(given));
}
