/*
 * Implements the list view over an EntryListModel. A delegate fixes each row's height and swaps in
 * shownText, which adds distinguishing folders to same-named neighbours. Selection is read and set
 * as sorted row numbers, with consecutive rows packed into ranges. A press records whether later
 * moves may drag, and startDrag sends only a marker naming the source box. dropKind sorts each
 * incoming drag into entries from a sibling list, acceptable local files, or nothing, and the drop
 * signals leave the work to the owner. Tooltips are built on demand from the owner's source, after
 * pending model changes are flushed.
 */
#include "ui/EntryListBox.h"

#include "components/FontByName.h"
#include "components/LblEffct.h"
#include "core/EntryListModel.h"
#include "ui/EntryText.h"

#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>
#include <QUrl>
#include <QStyledItemDelegate>

namespace {

// Marks a drag as coming from one of these list boxes; its payload is only the source box's object
// name.
const QString kDragMime = QStringLiteral("application/x-trelvik-entries");

// How far a row looks up and down the list for entries of its name; beyond
// that the group shows whole folders.
constexpr int kSameNameReach = 64;

// Both indexes must be valid, so a sibling past either end of the list never counts as a
// neighbour. Names compare without regard to case, matching the order the list is sorted in.
bool sameName(const QModelIndex& a, const QModelIndex& b)
{
    return a.isValid() && b.isValid()
        && a.data().toString().compare(b.data().toString(), Qt::CaseInsensitive) == 0;
}

// Gives each row the fixed height kItemHeight while keeping the width the style computes, and
// draws the box's shownText instead of the model's plain name.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), TEntryListBox::kItemHeight);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The cast fails when the parent is not a TEntryListBox, and the model's own text is then
        // drawn unchanged.
        if (auto* box = qobject_cast<const TEntryListBox*>(parent()))
            option->text = box->shownText(index.row());
    }
};

} // namespace

// Sets up extended selection, uniform row sizes for quick layout of long lists, names cut at the
// right with no horizontal scroll bar, and drag and drop that defaults to a move.
TEntryListBox::TEntryListBox(QWidget* parent)
    : QListView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setItemDelegate(new FixedRowDelegate(this));
    setFont(fontByName(QStringLiteral("MS Sans Serif"), 11));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setFocusPolicy(Qt::StrongFocus);

    // Black field with pale-yellow text; a selected row inverts to black on pale yellow, and on a
    // slightly darker yellow while the list lacks focus.
    QPalette pal = palette();
    const QColor paleYellow = TLabelEffect::textColor();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, paleYellow);
    pal.setColor(QPalette::Highlight, paleYellow);
    pal.setColor(QPalette::HighlightedText, Qt::black);
    pal.setColor(QPalette::Inactive, QPalette::Highlight, paleYellow.darker(130));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    setPalette(pal);
}

// The typed pointer feeds tooltips and the flush before them. A model set through setModel alone
// leaves entries_ behind, and toolTipFor then returns nothing.
void TEntryListBox::setEntries(EntryListModel* model)
{
    entries_ = model;
    setModel(model);
}

bool TEntryListBox::isRowSelected(int row) const
{
    return selectionModel() && selectionModel()->isRowSelected(row, QModelIndex());
}

// Rows are gathered range by range, then sorted with duplicates removed, so ranges 5-6 and 2-3
// give 2, 3, 5, 6.
std::vector<int> TEntryListBox::selectedRowsAscending() const
{
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    // Walk the ranges rather than every index: a selection of many thousand
    // rows is usually a handful of ranges.
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.push_back(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Returns the bare name for a row with no same-named neighbour. Otherwise it gathers the run of
// same-named rows around it and appends the folder end that tells this row apart within that run.
QString TEntryListBox::shownText(int row) const
{
    if (!model())
        return {};
    const QModelIndex index = model()->index(row, 0);
    const QString name = index.data().toString();
    // The list is sorted by name without regard to case, so entries of one
    // name are neighbours.
    const QModelIndex above = index.siblingAtRow(row - 1);
    const QModelIndex below = index.siblingAtRow(row + 1);
    if (!sameName(index, above) && !sameName(index, below))
        return name;
    int first = row;
    // Each walk stops at a list end, at a differently named row, or after kSameNameReach steps. So
    // a name that occurs 200 times is compared within at most 129 rows.
    while (first > 0 && row - first < kSameNameReach && sameName(index, index.siblingAtRow(first - 1)))
        --first;
    int last = row;
    const int rows = model()->rowCount();
    while (last + 1 < rows && last - row < kSameNameReach && sameName(index, index.siblingAtRow(last + 1)))
        ++last;
    QStringList folders;
    for (int r = first; r <= last; ++r)
        folders << index.siblingAtRow(r).data(EntryListModel::FolderRole).toString();
    // row - first is this row's place in the run; with rows 10 to 12 sharing a name, row 11 takes
    // the second folder end.
    return nameWithFolder(name, distinguishingFolders(folders).at(row - first));
}

void TEntryListBox::markRow(int row)
{
    if (!selectionModel())
        return;
    // A negative or out-of-range row, or no model, clears the selection instead of marking
    // anything.
    if (row < 0 || !model() || row >= model()->rowCount()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

// Each run of consecutive numbers becomes one range, so 3, 4, 5, 9 gives ranges 3-5 and 9-9.
// rows.front() becomes current, so the lowest row should come first.
void TEntryListBox::markRows(const std::vector<int>& rows)
{
    if (!selectionModel() || !model())
        return;
    // Runs of consecutive rows become one range each.
    QItemSelection marked;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        marked.select(model()->index(rows[i], 0), model()->index(rows[j], 0));
        i = j + 1;
    }
    // An empty list only clears the selection and leaves the current index where it was.
    if (rows.empty()) {
        selectionModel()->clearSelection();
        return;
    }
    // NoUpdate moves the current index without touching the selection. The ClearAndSelect that
    // follows then sets the whole marked set in one step.
    selectionModel()->setCurrentIndex(model()->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
    selectionModel()->select(marked, QItemSelectionModel::ClearAndSelect);
    scrollTo(model()->index(rows.front(), 0));
}

// Empty for an index of any model other than the stored entries model. Otherwise it is the owner's
// text when that is not empty, else the entry's path in display form.
QString TEntryListBox::toolTipFor(const QModelIndex& index) const
{
    if (!entries_ || index.model() != entries_)
        return {};
    const Entry& entry = entries_->at(index.row());
    if (toolTipSource_)
        if (QString tip = toolTipSource_(entry); !tip.isEmpty())
            return tip;
    return toDisplay(entry.path);
}

void TEntryListBox::showToolTip(const QModelIndex& index, const QPoint& globalPos)
{
    toolTipIndex_ = index;
    // Passing the row's rectangle makes Qt hide the tooltip once the pointer leaves that row.
    QToolTip::showText(globalPos, toolTipFor(index), viewport(), visualRect(index));
}

bool TEntryListBox::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // Rows take their places first, so the row under the pointer is the
    // entry the tooltip names.
    if (entries_ && entries_->hasPending())
        entries_->flush();
    const QModelIndex index = indexAt(help->pos());
    // Empty space under the pointer hides any tooltip and forgets its entry; the event still
    // counts as handled.
    if (!index.isValid()) {
        toolTipIndex_ = QPersistentModelIndex();
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    showToolTip(index, help->globalPos());
    return true;
}

void TEntryListBox::refreshToolTip()
{
    // The persistent index follows its entry through model changes. Redrawing only while the
    // pointer is still over that entry keeps late text from popping a tooltip for a row the
    // pointer has left.
    if (!QToolTip::isVisible() || !toolTipIndex_.isValid())
        return;
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    if (indexAt(pointer) == toolTipIndex_)
        showToolTip(toolTipIndex_, QCursor::pos());
}

void TEntryListBox::mousePressEvent(QMouseEvent* event)
{
    // Only a plain left press on a row allows a drag. Shift, Ctrl, other buttons and presses on
    // empty space clear dragAllowed_, which both mouseMoveEvent and startDrag check.
    dragAllowed_ = event->button() == Qt::LeftButton
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        && indexAt(event->position().toPoint()).isValid();
    QListView::mousePressEvent(event);
}

void TEntryListBox::mouseMoveEvent(QMouseEvent* event)
{
    // A press with Shift or Ctrl only changes the selection: moving the pointer
    // afterwards neither drags nor sweeps the selection further.
    if ((event->buttons() & Qt::LeftButton) && !dragAllowed_) {
        event->accept();
        return;
    }
    QListView::mouseMoveEvent(event);
}

void TEntryListBox::startDrag(Qt::DropActions supportedActions)
{
    // Refuses when the last press did not allow a drag or nothing is selected. Otherwise it counts
    // the drag and runs it.
    if (!dragAllowed_ || selectedRowsAscending().empty())
        return;
    ++dragsStarted_;
    // The drop side never looks at what is dragged, so the data only says
    // where the drag came from.
    auto* mime = new QMimeData;
    mime->setData(kDragMime, objectName().toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // exec returns only once the drag ends. Nothing here removes rows; a move happens only where
    // the receiving side's owner acts on dropped.
    drag->exec(supportedActions, Qt::MoveAction);
}

TEntryListBox::DropKind TEntryListBox::dropKind(const QDropEvent* event) const
{
    // Entries come only from a list of this program; another program (or
    // another Trelvik) cannot hand over entries, only files.
    if (qobject_cast<const TEntryListBox*>(event->source()) && event->mimeData()->hasFormat(kDragMime))
        return DropKind::Entries;
    // With no file check set, or no URLs, no files are taken.
    if (!fileCheck_ || !event->mimeData()->hasUrls())
        return DropKind::None;
    // One acceptable path is enough to take the whole drag. filesDropped still hands over every
    // local path, so checking each path is left to the owner.
    for (const QString& path : localPaths(event->mimeData()))
        if (fileCheck_(path))
            return DropKind::Files;
    return DropKind::None;
}

// Only URLs that name local files are kept, so a drag of web links alone yields an empty list.
QStringList TEntryListBox::localPaths(const QMimeData* mime) const
{
    QStringList paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

void TEntryListBox::dragEnterEvent(QDragEnterEvent* event)
{
    // Ignoring refuses the drag here; accepting takes the proposed action.
    if (dropKind(event) == DropKind::None) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void TEntryListBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (dropKind(event) == DropKind::None) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void TEntryListBox::dropEvent(QDropEvent* event)
{
    // The kind is worked out again at the drop because it picks the signal: entries report only
    // their source list, and files report their local paths.
    switch (dropKind(event)) {
    case DropKind::None:
        event->ignore();
        return;
    case DropKind::Entries:
        event->acceptProposedAction();
        emit dropped(event->source());
        return;
    case DropKind::Files:
        // Files are copied into the list, never moved away from their program.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit filesDropped(localPaths(event->mimeData()));
        return;
    }
}
