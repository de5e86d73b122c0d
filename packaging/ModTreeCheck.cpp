/*
 * Checks whether a MOD's files can be carried in a Windows archive, and judges where symbolic
 * links lead. judgeLink resolves a link fully and sorts it as a loop, dangling, outside a
 * canonical root, or inside as a file, folder or special file. The size and name checks each
 * return an empty string when every file passes. Otherwise they return one message, which ends
 * with the advice to pack a Linux archive instead. checkModTree stages the tree and hands back the
 * staged paths together with any refusal.
 */
#include "packaging/ModTreeCheck.h"

#include "archiver/WindowsArchiveLimits.h"
#include "archiver/WindowsArchiveNames.h"
#include "packaging/MessagePath.h"
#include "platform/NativeBytes.h"
#include "platform/PathRules.h"

#include <QCoreApplication>
#include <filesystem>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

// This is a plain string comparison, so both paths must already be canonical; the separator test
// keeps "/q/id1x" from counting as inside "/q/id1".
bool isInside(const fs::path& target, const fs::path& root)
{
    const PathString t = target.native();
    const PathString r = root.native();
    return t == r || (t.size() > r.size() && t.compare(0, r.size(), r) == 0 && t[r.size()] == kPathSeparator);
}

QString sizeInWords(quint64 bytes) { return QString::fromStdString(windowslimits::sizeInWords(bytes)); }

QString useLinux()
{
    return QCoreApplication::translate(
        "ModTreeCheck",
        "Nothing was packed; as a Linux archive it can be (Target=Linux in the settings, \"--target linux\", or "
        "choose \"Linux archives\" in the emblem's menu).");
}

} // namespace

// The link is resolved all the way; a loop is told apart by its error code, and any other failure,
// such as a missing target, counts as Dangling.
LinkTarget judgeLink(const fs::path& link, const fs::path& canonicalRoot)
{
    std::error_code ec;
    const fs::path target = fs::canonical(link, ec);
    if (ec == std::errc::too_many_symbolic_link_levels)
        return LinkTarget::Loop;
    if (ec)
        return LinkTarget::Dangling;
    if (!isInside(target, canonicalRoot))
        return LinkTarget::Outside;
    // A target whose status cannot be read is neither a regular file nor a folder, so it is judged
    // Special.
    const fs::file_status ts = fs::status(target, ec);
    return fs::is_regular_file(ts) || fs::is_directory(ts) ? LinkTarget::Inside : LinkTarget::Special;
}

// Only regular files whose size can be read are measured; anything else is skipped silently and
// left for the archiver to report.
QString checkWindowsSizes(const PathString& folder, const std::vector<PathString>& relativeFiles)
{
    std::vector<SizedFile> files;
    for (const PathString& relative : relativeFiles) {
        // No second separator is added when folder already ends in one.
        const PathString path = folder.empty() || folder.back() == kPathSeparator ? folder + relative
                                                                                  : folder + kPathSeparator + relative;
        std::error_code ec;
        if (!fs::is_regular_file(fs::path(path), ec))
            continue; // not a file: the archiver tells what it is
        const auto bytes = quint64(fs::file_size(fs::path(path), ec));
        if (!ec)
            files.push_back({path, bytes});
    }
    return checkWindowsSizes(files);
}

// The per-file limit is tested as files are met, so the first file at or over it is named. The
// total is tested only after every size is summed and must exceed its limit. Because of ">=", a
// tie for the largest file goes to the later one.
QString checkWindowsSizes(const std::vector<SizedFile>& files)
{
    quint64 total = 0, largestBytes = 0;
    PathString largest;
    for (const SizedFile& f : files) {
        const quint64 bytes = f.bytes;
        if (bytes >= windowslimits::kMaxWindowsFileBytes)
            return QCoreApplication::translate(
                       "ModTreeCheck", "\"%1\" is %2, and a Windows archive cannot hold a file of 2 GiB or more. ")
                       .arg(messagePath(f.path), sizeInWords(bytes))
                + useLinux();
        total += bytes;
        if (bytes >= largestBytes) {
            largestBytes = bytes;
            largest = f.path;
        }
    }
    if (total > windowslimits::kMaxWindowsArchiveBytes)
        return QCoreApplication::translate(
                   "ModTreeCheck",
                   "The files come to %1, more than a Windows archive can hold (2 GiB); the largest is "
                   "\"%2\", %3. ")
                   .arg(sizeInWords(total), messagePath(largest), sizeInWords(largestBytes))
            + useLinux();
    return {};
}

// Walks each path part by part. For "ad/maps/x.bsp", upTo becomes "ad", "ad/maps" and
// "ad/maps/x.bsp" in turn; each part's own name is checked, and each prefix is recorded under its
// case-folded form.
QString checkWindowsNames(const std::vector<PathString>& archivePaths)
{
    using windowsnames::Problem;
    // Every path and every folder on its way, as Windows compares them; the
    // folders first met stand for the name.
    std::unordered_map<std::u32string, PathString> folded;
    for (const PathString& path : archivePaths) {
        // from runs up to path.size() inclusive, so the last part is seen; empty parts from
        // doubled or edge slashes are skipped.
        for (std::size_t from = 0; from <= path.size();) {
            const std::size_t slash = std::min(path.find('/', from), path.size());
            const PathString upTo = path.substr(0, slash);
            const std::string name = nativeBytes(path.substr(from, slash - from));
            from = slash + 1;
            if (name.empty())
                continue;
            const windowsnames::NameCheck check = windowsnames::checkName(name);
            QString why;
            switch (check.problem) {
            case Problem::None:
                break;
            case Problem::NotUtf8:
                why = QCoreApplication::translate("ModTreeCheck", "the name is not UTF-8 text");
                break;
            case Problem::ControlCharacter:
                why = QCoreApplication::translate("ModTreeCheck", "the name holds a control character");
                break;
            case Problem::ForbiddenCharacter:
                why = QCoreApplication::translate("ModTreeCheck", "the name holds \"%1\", which Windows does not allow")
                          .arg(QLatin1Char(check.character));
                break;
            case Problem::EndsInDotOrSpace:
                why = QCoreApplication::translate("ModTreeCheck",
                                                  "the name ends in a dot or space, which Windows drops");
                break;
            case Problem::ReservedDevice:
                why = QCoreApplication::translate("ModTreeCheck", "Windows reserves the name %1 for a device")
                          .arg(QString::fromStdString(check.device));
                break;
            }
            if (!why.isEmpty())
                return QCoreApplication::translate("ModTreeCheck",
                                                   "\"%1\" cannot be carried in a Windows archive: %2. ")
                           .arg(messagePath(upTo), why)
                    + useLinux();
            // A folder met again in the same spelling passes, since paths share folders; "ad/Maps"
            // after "ad/maps" fails, because both fold to one key.
            const auto [taken, isNew] = folded.emplace(windowsnames::caseFolded(nativeBytes(upTo)), upTo);
            if (!isNew && taken->second != upTo)
                return QCoreApplication::translate("ModTreeCheck",
                                                   "\"%1\" and \"%2\" differ only in letter case: Windows would "
                                                   "unpack them as one, so they cannot be carried in a Windows "
                                                   "archive. ")
                           .arg(messagePath(taken->second), messagePath(upTo))
                    + useLinux();
        }
    }
    return {};
}

// The staged paths are appended to files, even when staging refused; folders, when given, is
// replaced by the staged folders.
QString checkModTree(const PathString& modFolder, const PathString& prefix, std::vector<PathString>& files,
                     std::vector<PathString>* folders)
{
    StagedTree tree;
    const QString refused = stageModTree(modFolder, prefix, {}, tree);
    for (const ExpectedFile& f : tree.files)
        files.push_back(f.path);
    if (folders)
        *folders = std::move(tree.folders);
    return refused;
}
