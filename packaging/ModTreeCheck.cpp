#include "packaging/ModTreeCheck.h"

#include "archiver/WindowsArchiveLimits.h"
#include "packaging/MessagePath.h"
#include "platform/PathRules.h"

#include <QCoreApplication>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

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
        "uncheck \"Windows archives\" in the emblem's menu).");
}

} // namespace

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
    const fs::file_status ts = fs::status(target, ec);
    return fs::is_regular_file(ts) || fs::is_directory(ts) ? LinkTarget::Inside : LinkTarget::Special;
}

QString checkWindowsSizes(const PathString& folder, const std::vector<PathString>& relativeFiles)
{
    std::vector<SizedFile> files;
    for (const PathString& relative : relativeFiles) {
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

QString checkModTree(const PathString& modFolder, const PathString& prefix, std::vector<PathString>& files)
{
    StagedTree tree;
    const QString refused = stageModTree(modFolder, prefix, {}, tree);
    for (const ExpectedFile& f : tree.files)
        files.push_back(f.path);
    return refused;
}
