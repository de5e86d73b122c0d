#pragma once
// Records every event of a scanner as one line of text, with the sandbox root
// shown as "~" so expected sequences read like the trees drawn in the tests:
//   "found ~/maps/ 0", "file ~/maps/c.bsp 3", "done ~/maps/c.bsp 0", "search done"
// The number is FileSize at the time of the event.

#include "platform/NativePath.h"
#include "scanner/TreeScan.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <filesystem>
#include <unistd.h>

class EventLog {
public:
    EventLog(TTreeScanner& scanner, const PathString& root)
        : root_(root)
    {
        scanner.setOnDirectoryFound([this](TTreeScanner* s) { record("found", s); });
        scanner.setOnFileFound([this](TTreeScanner* s) { record("file", s); });
        scanner.setOnDirectoryDone([this](TTreeScanner* s) { record("done", s); });
        scanner.setOnSearchDone([this](TTreeScanner* s) {
            if (s->SearchInProgress())
                lines.append(QStringLiteral("search done while in progress"));
            else
                lines.append(QStringLiteral("search done"));
        });
    }

    // The path with the sandbox root replaced by "~".
    QString rel(const PathString& path) const
    {
        if (path.compare(0, root_.size(), root_) == 0)
            return QStringLiteral("~") + toDisplay(path.substr(root_.size()));
        return toDisplay(path);
    }

    void record(const char* what, TTreeScanner* s)
    {
        lines.append(QStringLiteral("%1 %2 %3").arg(QLatin1String(what), rel(s->FileFound())).arg(s->FileSize()));
        paths.push_back(s->FileFound());
        openListings = qMax(openListings, openFoldersUnderRoot());
    }

    // Folder handles this process holds below the sandbox root right now.
    int openFoldersUnderRoot() const
    {
        int count = 0;
        const QString root = toDisplay(root_);
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const auto target = std::filesystem::read_symlink(e.path(), ec);
            if (!ec && toDisplay(target.native()).startsWith(root) && std::filesystem::is_directory(target, ec))
                ++count;
        }
        return count;
    }

    QStringList lines;
    std::vector<PathString> paths; // FileFound of every folder and file event, exact bytes
    int openListings = 0;          // most folder handles seen open during a handler

private:
    PathString root_;
};
