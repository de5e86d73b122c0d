#pragma once
// A list box showing one entry list: black, pale-yellow text, rows 13 pixels
// high, extended multiple selection (click, Shift range, Ctrl toggle, Ctrl+A).
//
// Drags start by themselves: a press on a selected entry keeps the whole
// selection and drags it once the pointer has moved the drag distance; a press
// on an unselected entry selects it as a click does and drags it; with Shift or
// Ctrl held the press only extends or toggles the selection and never drags.
// A drag from either list of this window is accepted as a drop; a drag of
// files from another program only when the owner's file check takes at
// least one of them; anything else is refused. What a drop does is the
// owner's.
// Same-named entries show their folders after the name (see EntryText.h).
// An entry's tooltip comes from the owner's tooltip source, which answers at
// once (see ToolTipCache.h); the model is not asked, since its tooltip may
// read the disk.

#include <QListView>
#include <QPersistentModelIndex>
#include <functional>

class EntryListModel;
struct Entry;

class TEntryListBox : public QListView {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 13;

    explicit TEntryListBox(QWidget* parent = nullptr);

    EntryListModel* entries() const { return entries_; }
    void setEntries(EntryListModel* model);

    // Whether the entry at row is selected.
    bool isRowSelected(int row) const;
    // The selected rows, ascending.
    std::vector<int> selectedRowsAscending() const;
    // What the list shows for row: the name, and for a name that occurs
    // more than once, as much of the folder as tells the entries apart.
    QString shownText(int row) const;
    // Makes row the current row and the only marked one (none for row < 0).
    void markRow(int row);
    // Marks exactly rows (ascending); the first becomes current.
    void markRows(const std::vector<int>& rows);

    // How many drags this box has started (for checking the press rules).
    int dragsStarted() const { return dragsStarted_; }

    // Whether a dropped local file or folder may be added (the owner's
    // rules); none set: no file drop is taken.
    void setFileCheck(std::function<bool(const QString& path)> check) { fileCheck_ = std::move(check); }

    // The tooltip text for an entry, at once and without touching the disk;
    // none set: the entry's path.
    void setToolTipSource(std::function<QString(const Entry& entry)> source) { toolTipSource_ = std::move(source); }
    // A text the source lacked has arrived: a tooltip still showing for this
    // box's entry under the pointer shows it.
    void refreshToolTip();

signals:
    // Entries dragged from `source` (one of the window's lists) were dropped here.
    void dropped(QObject* source);
    // Local files or folders from another program were dropped here.
    void filesDropped(const QStringList& paths);

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What a drag carries that this box takes: entries of a list, files, or nothing.
    enum class DropKind { None, Entries, Files };
    DropKind dropKind(const QDropEvent* event) const;
    QStringList localPaths(const QMimeData* mime) const;

    QString toolTipFor(const QModelIndex& index) const;
    void showToolTip(const QModelIndex& index, const QPoint& globalPos);

    std::function<bool(const QString& path)> fileCheck_;
    std::function<QString(const Entry& entry)> toolTipSource_;
    QPersistentModelIndex toolTipIndex_; // the entry the tooltip shows, while it shows
    EntryListModel* entries_ = nullptr;
    bool dragAllowed_ = false;
    int dragsStarted_ = 0;
};
