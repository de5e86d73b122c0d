/*
 * Builds a FolderContents from an open listing. Folders become subfolder names ending in the
 * separator, and files and links are kept when any mask matches. Entries of other kinds are
 * dropped. Both lists are then sorted by the collator, with byte order breaking ties. bytes()
 * estimates the memory the result holds.
 */
#include "scanner/FolderContents.h"

#include "scanner/WildcardMatch.h"

#include <QCollator>
#include <algorithm>

namespace {

// Keys are built once per entry, never per comparison.
void sortByName(std::vector<FolderContents::Name>& items, const QCollator& collator)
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
        keyed.push_back({toDisplay(items[i].name), i});
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (const int c = collator.compare(a.key, b.key); c != 0)
            return c < 0;
        // Names the collator calls equal, such as ones differing only in case, get a fixed order
        // by their stored bytes.
        return items[a.index].name < items[b.index].name;
    });
    std::vector<FolderContents::Name> sorted;
    sorted.reserve(items.size());
    // Each Name is moved out of items in key order, and the moved-from originals are discarded
    // when items is replaced.
    for (const Keyed& k : keyed)
        sorted.push_back(std::move(items[k.index]));
    items = std::move(sorted);
}

} // namespace

std::size_t FolderContents::bytes() const
{
    // Counts the struct and both vectors' reserved Name slots. Each name whose capacity exceeds an
    // empty PathString's also adds its heap buffer plus one terminator byte.
    std::size_t total = sizeof(*this) + (subfolders.capacity() + files.capacity()) * sizeof(Name);
    for (const auto* list : {&subfolders, &files})
        for (const Name& n : *list)
            if (n.name.capacity() > PathString().capacity()) // beyond the small-string buffer
                total += n.name.capacity() + 1;
    return total;
}

FolderContents folderContentsOf(const DirectoryListing& listing, const std::vector<WildcardMatch>& masks,
                                const QCollator& collator)
{
    FolderContents contents;
    contents.stamp = listing.settledStamp();
    for (std::size_t i = 0; i < listing.count(); ++i) {
        const auto kind = listing.kind(i);
        const auto name = listing.name(i);
        if (kind == DirectoryListing::Kind::Folder) {
            PathString path(name);
            path.push_back(kPathSeparator);
            // entry records i, the position in this listing, which sorting does not change.
            contents.subfolders.push_back({std::move(path), listing.hidden(i), std::uint32_t(i)});
            continue;
        }
        if (kind != DirectoryListing::Kind::File && kind != DirectoryListing::Kind::Link)
            continue;
        // One listing serves every mask, so a name matched by several masks
        // is kept once.
        if (std::any_of(masks.begin(), masks.end(), [&](const WildcardMatch& m) { return m.matches(name); }))
            contents.files.push_back({PathString(name), listing.hidden(i), std::uint32_t(i)});
    }
    sortByName(contents.subfolders, collator);
    sortByName(contents.files, collator);
    return contents;
}
