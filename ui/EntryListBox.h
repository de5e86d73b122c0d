#pragma once
// A list box showing one entry list: black, pale-yellow text, rows 13 pixels
// high, extended multiple selection (click, Shift range, Ctrl toggle, Ctrl+A).
//
// Drags start by themselves: a press on a selected entry keeps the whole
// selection and drags it once the pointer has moved the drag distance; a press
// on an unselected entry selects it as a click does and drags it; with Shift or
// Ctrl held the press only extends or toggles the selection and never drags.
// Every drag is accepted as a drop; what happens on a drop is the owner's.
// Same-named entries show their folders after the name (see EntryText.h).

#include <QListView>

class EntryListModel;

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

signals:
    // A drag was dropped on this box.
    void dropped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    EntryListModel* entries_ = nullptr;
    bool dragAllowed_ = false;
    int dragsStarted_ = 0;
};
