#pragma once
// Folders that belong to a running program for as long as it lives: each is
// locked (an advisory lock the system drops when the holder ends, however it
// ends), so that another program can tell a folder in use from one whose
// owner died, and clear only the latter.
//
// Creating, sweeping and removing the parent all happen under a short lock on
// the parent folder itself, so a sweep never sees a new folder before its
// owner has locked it, and the parent is never removed from under a folder
// being made in it.

#include "platform/FileOps.h"

#include <functional>

namespace fileops {

class LockedFolder {
public:
    LockedFolder() = default;
    ~LockedFolder(); // unlocks; the folder stays (see remove())
    LockedFolder(LockedFolder&& other) noexcept;
    LockedFolder& operator=(LockedFolder&& other) noexcept;
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    // Makes parent (private, see makePrivateFolder) and a fresh folder of
    // mode 0700 in it whose name starts with prefix, locked before anyone
    // else can see it unlocked.
    Failure create(const PathString& parent, const PathString& prefix);

    // The folder's path, without trailing separator; empty when none is held.
    const PathString& path() const { return path_; }

    // Removes the folder with everything in it, then drops the lock.
    void remove();

private:
    PathString path_;
    int fd_ = -1;
};

// Removes every folder parent/prefix* whose lock is free: its owner has
// ended without clearing it. Before each is removed, beforeRemoving(folder)
// may clear what the dead owner left elsewhere. A folder whose owner lives
// is not touched.
void removeAbandonedFolders(const PathString& parent, const PathString& prefix,
                            const std::function<void(const PathString& folder)>& beforeRemoving = {});

// Removes parent when it is empty, unless a LockedFolder is being made in it
// at that moment. Anything else in it stays.
void removeFolderIfEmpty(const PathString& parent);

} // namespace fileops
