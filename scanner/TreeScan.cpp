#include "scanner/TreeScan.h"

#include "platform/DirectoryListing.h"
#include "platform/PathRules.h"
#include "scanner/CommaText.h"
#include "scanner/WildcardMatch.h"

#include <QCollator>
#include <algorithm>
#include <filesystem>
#include <system_error>

// What one search needs besides the scanner's own state. Masks cannot change
// while a search runs, so they are compiled once; the listing buffer is reused
// from folder to folder (it is never in use while a handler runs).
struct TTreeScanner::Search {
    std::vector<WildcardMatch> masks;
    QCollator collator;
    DirectoryListing listing;
    bool atStart = true;
};

struct TTreeScanner::FoundFile {
    PathString path;
    qint32 size;
};

namespace {

// Sorts full paths that share the prefix of length prefix by the rest of the
// path, case-insensitively in the locale; equal keys fall back to the bytes.
// Keys are built only for the entries kept, never per comparison.
template <class T, class PathOf>
void sortByName(std::vector<T>& items, std::size_t prefix, const QCollator& collator, PathOf pathOf)
{
    if (items.size() < 2)
        return;
    struct Keyed {
        QString key;
        std::size_t index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        keyed.push_back({toDisplay(pathOf(items[i]).substr(prefix)), i});
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (const int c = collator.compare(a.key, b.key); c != 0)
            return c < 0;
        return pathOf(items[a.index]) < pathOf(items[b.index]);
    });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const Keyed& k : keyed)
        sorted.push_back(std::move(items[k.index]));
    items = std::move(sorted);
}

PathString currentFolder()
{
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    // Without a working folder (it was removed) search "." rather than the
    // root the empty text would normalise to.
    return ec ? PathString(TPATH(".")) : cwd.native();
}

} // namespace

TTreeScanner::TTreeScanner() = default;
TTreeScanner::~TTreeScanner() = default;

QString TTreeScanner::FileMask() const { return Masks_.first(); }

void TTreeScanner::setFileMask(const QString& mask)
{
    if (SearchInProgress_)
        return;
    Masks_.clear();
    Masks_.add(mask);
}

QString TTreeScanner::FileMaskCommaText() const { return commaText::join(Masks_.entries()); }

void TTreeScanner::setFileMaskCommaText(const QString& text)
{
    if (SearchInProgress_)
        return;
    Masks_.clear();
    for (const QString& mask : commaText::split(text))
        Masks_.add(mask);
}

void TTreeScanner::Fire(const NotifyEvent& event)
{
    if (event)
        event(this);
}

void TTreeScanner::StartSearch()
{
    SearchInProgress_ = true;
    FileFound_.clear();
    FileSize_ = 0;
    if (InitialDirectory_.empty())
        InitialDirectory_ = currentFolder();
    InitialDirectory_ = paths::normaliseFolder(InitialDirectory_, kPathSeparator);

    Search search;
    search.masks.reserve(std::size_t(Masks_.entries().size()));
    for (const QString& mask : Masks_.entries())
        search.masks.emplace_back(mask);
    search.collator.setCaseSensitivity(Qt::CaseInsensitive);

    ScanDirectory(InitialDirectory_, search);

    SearchInProgress_ = false;
    Fire(OnSearchDone_);
}

void TTreeScanner::ScanDirectory(const PathString& dir, Search& search)
{
    if (ProcessPendingEvents_)
        ProcessPendingEvents_();
    FileSize_ = 0;
    FileFound_ = dir;
    Fire(OnDirectoryFound_);

    std::vector<PathString> subfolders;
    {
        // Released before the first subfolder is entered, so only the
        // subfolder lists of the folders on the current path stay in memory.
        std::vector<FoundFile> files;
        ListDirectory(dir, search, subfolders, files);
        for (FoundFile& file : files) {
            FileFound_ = std::move(file.path);
            FileSize_ = file.size;
            Fire(OnFileFound_);
        }
    }
    FileSize_ = 0;

    for (const PathString& subfolder : subfolders) {
        if (Recursive_) {
            ScanDirectory(subfolder, search);
        } else {
            FileFound_ = subfolder;
            Fire(OnDirectoryFound_);
        }
    }
    subfolders = {};
    Fire(OnDirectoryDone_);
}

void TTreeScanner::ListDirectory(const PathString& dir, Search& search, std::vector<PathString>& subfolders,
                                 std::vector<FoundFile>& files) const
{
    DirectoryListing& listing = search.listing;
    // The start folder may be given as a link to a folder; below it, links to
    // folders are never entered.
    const bool followLink = search.atStart;
    search.atStart = false;
    if (!listing.open(dir, followLink))
        return;

    for (std::size_t i = 0; i < listing.count(); ++i) {
        const auto kind = listing.kind(i);
        const auto name = listing.name(i);
        if (kind == DirectoryListing::Kind::Folder) {
            if (!listing.hidden(i) || FindHiddenFolders_) {
                PathString path = dir;
                path.append(name);
                path.push_back(kPathSeparator);
                subfolders.push_back(std::move(path));
            }
            continue;
        }
        if (kind != DirectoryListing::Kind::File && kind != DirectoryListing::Kind::Link)
            continue;
        if (listing.hidden(i) && !FindHiddenFiles_)
            continue;
        // One listing serves every mask, so a name matched by several masks
        // is kept once.
        const bool matched = std::any_of(search.masks.begin(), search.masks.end(),
                                         [&](const WildcardMatch& m) { return m.matches(name); });
        if (!matched)
            continue;
        const auto size = listing.fileSize(i);
        if (!size)
            continue; // a link to something other than a file, or gone meanwhile
        PathString path = dir;
        path.append(name);
        files.push_back({std::move(path), qint32(quint32(*size & 0xFFFFFFFFu))});
    }
    listing.close();

    sortByName(subfolders, dir.size(), search.collator, [](const PathString& p) -> const PathString& { return p; });
    sortByName(files, dir.size(), search.collator, [](const FoundFile& f) -> const PathString& { return f.path; });
}
