#include "packaging/MapLinkRule.h"

#include "packaging/MessagePath.h"
#include "platform/PathRules.h"

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool isInside(const PathString& path, const PathString& folder)
{
    const PathString root = paths::withTrailingSeparator(folder, kPathSeparator);
    return path.compare(0, root.size(), root) == 0;
}

} // namespace

QString refusedMapLink(const PathString& mapPath, const PathString& searchedFolder)
{
    std::error_code ec;
    if (searchedFolder.empty() || !fs::is_symlink(fs::path(mapPath), ec))
        return {};
    const PathString written = fs::read_symlink(fs::path(mapPath), ec).native();
    const fs::path target = fs::canonical(fs::path(mapPath), ec);
    if (ec)
        return QStringLiteral("The map \"%1\" is a link to \"%2\", which %3; nothing was packed.")
            .arg(messagePath(mapPath), messagePath(written),
                 ec.value() == ELOOP ? QStringLiteral("is a link loop") : QStringLiteral("leads nowhere"));
    // The searched folder as it really is: it may itself be reached through a link.
    std::error_code rootError;
    const fs::path root = fs::canonical(fs::path(searchedFolder), rootError);
    if (!rootError && isInside(target.native(), root.native()))
        return {};
    return QStringLiteral("The map \"%1\" is a link to \"%2\", outside the searched folder \"%3\"; it is packed only "
                          "when given by its own path.")
        .arg(messagePath(mapPath), messagePath(target.native()),
             messagePath(paths::withoutTrailingSeparator(searchedFolder, kPathSeparator)));
}
