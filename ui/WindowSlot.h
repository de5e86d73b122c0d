#pragma once
// Which Trelvik window this is on its display: the first one opens centred,
// a second one beside it, offset so that neither hides the other. Each
// window holds a lock file named after its display and slot for as long as
// it lives; a crashed one's lock is taken over as stale.

#include <QPoint>
#include <QString>
#include <memory>

class QLockFile;

class WindowSlot {
public:
    // Takes the first free slot of the display `display` (empty: no window
    // system others share, such as the offscreen one; slot 0 always).
    explicit WindowSlot(const QString& display);
    ~WindowSlot();

    int index() const { return index_; }
    // How far this window opens from the centre.
    QPoint offset() const;

    // The display the running program shows on, as the slots name it.
    static QString currentDisplay();

private:
    std::unique_ptr<QLockFile> lock_;
    int index_ = 0;
};
