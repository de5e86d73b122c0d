#pragma once
// What the window remembers from one session to the next: the mode, the
// output folder of each mode, and the two menu toggles (the archives'
// target, companions with maps). Kept in a file of its own (see
// windowStateFile() in platform/AppPaths.h), never in the settings file,
// which is the user's to write.
//
// Several Trelviks may run at once. A save writes only what this window
// changed since it loaded or last saved, into what the file holds by then,
// so the last change to each value wins and nothing another window wrote is
// undone; the file is replaced in one rename under a lock file beside it
// (QSettings' INI writer), so no reader sees half of it.
//
// A broken file is ignored as a whole: one that holds a NUL byte or lines
// that are no INI reads as nothing remembered, and the next save replaces
// it with what this window changed. Something that is not a regular file,
// or a file larger than kMaxFileSize, is neither read nor replaced (a save
// says why). Values that are not what they should be are ignored one by one.

#include "core/ArchiveSettings.h"
#include "platform/NativePath.h"

#include <QString>
#include <map>
#include <optional>

class WindowState {
public:
    static constexpr qint64 kMaxFileSize = 64 * 1024;

    // Nothing remembered, and nowhere to save.
    WindowState() = default;

    // What file remembers; nothing when it is missing or broken.
    static WindowState load(const PathString& file);

    // Writes what changed to the file (making its folder); true when there
    // was nothing to write. Otherwise false, and problem (when given) says
    // in one sentence what could not be remembered where.
    bool save(QString* problem = nullptr);

    const PathString& file() const { return file_; }

    // The mode last chosen, as the mode box names it; empty for none.
    QString mode() const { return current_.mode; }
    void setMode(const QString& mode) { current_.mode = mode; }

    // The output folder last used in mode; empty for none.
    QString outputFolder(const QString& mode) const;
    void setOutputFolder(const QString& mode, const QString& folder);

    std::optional<ArchiveTarget> target() const { return current_.target; }
    void setTarget(ArchiveTarget target) { current_.target = target; }

    std::optional<bool> companions() const { return current_.companions; }
    void setCompanions(bool companions) { current_.companions = companions; }

private:
    struct Values {
        QString mode;
        std::map<QString, QString> outputFolders;
        std::optional<ArchiveTarget> target;
        std::optional<bool> companions;
    };

    PathString file_;
    bool broken_ = false; // the file was there but not used
    Values loaded_;  // as the file said, or as last saved
    Values current_; // as the window has it now
};
