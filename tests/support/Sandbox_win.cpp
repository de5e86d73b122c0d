// The sandbox's own folder and its removal on Windows.
#include "Sandbox.h"

#include <QDir>
#include <QRandomGenerator>

#include <system_error>
#include <windows.h>

namespace fs = std::filesystem;

bool removeTree(const PathString& path)
{
    // A read-only file or folder refuses removal until its attribute is cleared;
    // links (reparse points) are removed, never followed.
    std::error_code ec;
    const fs::path top(path);
    if (fs::is_directory(fs::symlink_status(top, ec)))
        for (fs::recursive_directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec))
            SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesW(top.c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(top, ec);
    return !fs::exists(fs::symlink_status(top, ec));
}

Sandbox::Sandbox()
{
    const QString base = QDir::tempPath() + QStringLiteral("/trelvik sandbox \u00C6r\u00F8-\u00DF\u00E9-");
    for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
        const fs::path folder(fromDisplay(base + QString::number(QRandomGenerator::global()->generate(), 36)));
        if (CreateDirectoryW(folder.c_str(), nullptr))
            root_ = folder;
    }
}

PathString Sandbox::makeFifo(const std::string&) const { return {}; }
