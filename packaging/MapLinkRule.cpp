#include "packaging/MapLinkRule.h"

#include "packaging/MessagePath.h"
#include "packaging/ModTreeCheck.h"
#include "platform/PathRules.h"

#include <QCoreApplication>
#include <filesystem>

namespace fs = std::filesystem;

QString refusedMapLink(const PathString& mapPath, const PathString& searchedFolder)
{
    std::error_code ec;
    if (searchedFolder.empty() || !fs::is_symlink(fs::path(mapPath), ec))
        return {};
    const auto refused = [&](const QString& why) {
        const PathString written = fs::read_symlink(fs::path(mapPath), ec).native();
        return QCoreApplication::translate("MapLinkRule",
                                           "The map \"%1\" is a link to \"%2\", which %3; nothing was packed.")
            .arg(messagePath(mapPath), messagePath(written), why);
    };
    // The searched folder as it really is: it may itself be reached through a
    // link. One that cannot be resolved holds nothing.
    std::error_code rootError;
    const fs::path root = fs::canonical(fs::path(searchedFolder), rootError);
    // The same rule as for links inside a MOD.
    LinkTarget judged = judgeLink(fs::path(mapPath), root);
    if (rootError && (judged == LinkTarget::Inside || judged == LinkTarget::Special))
        judged = LinkTarget::Outside;
    switch (judged) {
    case LinkTarget::Loop:
        return refused(QCoreApplication::translate("MapLinkRule", "is a link loop"));
    case LinkTarget::Dangling:
        return refused(QCoreApplication::translate("MapLinkRule", "leads nowhere"));
    case LinkTarget::Inside:
    case LinkTarget::Special: // inside; the job says what it is
        return {};
    case LinkTarget::Outside:
        break;
    }
    const fs::path target = fs::canonical(fs::path(mapPath), ec);
    return QCoreApplication::translate(
               "MapLinkRule",
               "The map \"%1\" is a link to \"%2\", outside the searched folder \"%3\"; it is packed only "
               "when given by its own path.")
        .arg(messagePath(mapPath), messagePath(target.native()),
             messagePath(paths::withoutTrailingSeparator(searchedFolder, kPathSeparator)));
}
