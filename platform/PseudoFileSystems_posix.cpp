/*
 * Tells kernel pseudo file systems apart by type name and lists where they are mounted, reading
 * this process's mount table.
 */
#include "platform/PseudoFileSystems.h"

#include <array>
#include <mntent.h>

bool isPseudoFileSystemType(std::string_view type)
{
    static constexpr std::array<std::string_view, 24> kTypes{
        "autofs",     "binfmt_misc", "bpf",        "cgroup",   "cgroup2",  "configfs", "debugfs", "devpts",
        "devtmpfs",   "efivarfs",    "fusectl",    "hugetlbfs", "mqueue",  "nfsd",     "nsfs",    "proc",
        "pstore",     "rpc_pipefs",  "securityfs", "selinuxfs", "sockfs",  "sysfs",    "tracefs", "usbfs"};
    // Matches are exact and case-sensitive, found by a linear scan of the 24 names.
    for (std::string_view t : kTypes)
        if (t == type)
            return true;
    return false;
}

std::vector<PathString> pseudoFileSystemMounts()
{
    std::vector<PathString> mounts;
    // getmntent undoes the table's escapes (a space is "\040" there).
    FILE* table = ::setmntent("/proc/self/mounts", "re");
    if (!table)
        return mounts;
    mntent entry{};
    // getmntent_r keeps each entry's strings in this buffer, so mnt_dir is copied into mounts
    // before the next call reuses it.
    std::array<char, 4096> buffer{};
    while (::getmntent_r(table, &entry, buffer.data(), int(buffer.size())))
        if (entry.mnt_type && entry.mnt_dir && isPseudoFileSystemType(entry.mnt_type))
            mounts.emplace_back(entry.mnt_dir);
    ::endmntent(table);
    return mounts;
}
