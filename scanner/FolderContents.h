#pragma once
// What the scanner keeps of one folder's listing: its subfolders and the files
// that match the masks, each sorted the way the scanner reports them, with
// hidden ones kept and marked. The hidden switches may change between the
// moment a folder is read and the moment it is reported, so they are applied
// only when it is reported; dropping entries from a sorted list keeps the rest
// in order.
//
// Sorting is case-insensitive in the collator's locale over the names as the
// scanner holds them (subfolders with their trailing separator); names that
// the collator calls equal are ordered by their bytes.

#include "platform/DirectoryListing.h"
#include "platform/NativePath.h"

#include <cstdint>
#include <optional>
#include <vector>

class QCollator;
class WildcardMatch;

struct FolderContents {
    struct Name {
        PathString name; // subfolders end with the separator
        bool hidden;
        std::uint32_t entry; // its index in the listing it was read from
    };
    std::vector<Name> subfolders;
    std::vector<Name> files; // regular files and links whose target is still to be looked at
    // The folder's stamp when it was read, when that stamp can tell a later
    // change (see DirectoryListing::settledStamp).
    std::optional<FolderStamp> stamp;

    // Memory held, roughly, for keeping read-ahead within bounds.
    std::size_t bytes() const;
};

// Sorts and filters the entries of an open listing.
FolderContents folderContentsOf(const DirectoryListing& listing, const std::vector<WildcardMatch>& masks,
                                const QCollator& collator);
