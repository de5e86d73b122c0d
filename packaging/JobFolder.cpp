/*
 * Creates and clears the per-try job folders inside a staging folder, naming each by a hash of the
 * item's text.
 */
#include "packaging/JobFolder.h"

#include <QCryptographicHash>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

PathString keyPrefix(const PathString& item)
{
    // Hashes the path's raw code units, so the key depends on the platform's character width. The
    // first 16 hex digits give a prefix shaped like "job-0123456789abcdef-".
    const QByteArray raw(reinterpret_cast<const char*>(item.data()), qsizetype(item.size() * sizeof(PathChar)));
    const QByteArray hex = QCryptographicHash::hash(raw, QCryptographicHash::Sha256).toHex().left(16);
    return TPATH("job-") + fromDisplay(QString::fromLatin1(hex)) + TPATH("-");
}

} // namespace

fileops::Failure makeJobFolder(const PathString& staging, const PathString& item, PathString& job)
{
    if (auto failed = fileops::makePrivateFolder(staging); !failed.isEmpty())
        return failed;
    return fileops::makeUniqueFolder(staging, keyPrefix(item), job);
}

void clearJobFolder(const PathString& job, const PathString& keep)
{
    std::error_code ec;
    std::vector<fs::path> children;
    // Children are listed first and removed afterwards, so removal never disturbs the iteration.
    for (fs::directory_iterator it(job, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().native() != keep)
            children.push_back(it->path());
    for (const auto& c : children) {
        std::error_code rec;
        fs::remove_all(c, rec);
    }
    // Removing job fails quietly, through ec, if anything is still left in it.
    if (keep.empty())
        fs::remove(job, ec);
}
