#pragma once
// One entry list (found or selected): entries kept in display order, sorted by
// display text without regard to case in the user's locale, stable for equal
// texts, each entry carrying its path. Additions are queued and merged into
// place in one step (flush), so filling a list with a hundred thousand entries
// costs one sort, not one sorted insertion each.

#include "core/Modes.h"
#include "platform/CollationKey.h"
#include "platform/NativePath.h"

#include <QAbstractListModel>
#include <QCollator>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

struct Entry {
    QString display;      // what the list shows
    PathString path;      // the map file, or the MOD's parent folder with trailing separator
    PathString name = {}; // a MOD folder's own name as the file system spells it (display
                          // text can lose bytes that are not text); empty for maps
    PathString searchedFolder = {}; // a found map: the folder whose search found it;
                                    // empty for one given by its path
    EntryKind kind = EntryKind::map; // what path and name stand for (see above)
    // The mode that listed it; its job packs the entry, whatever mode the
    // window is in when it is converted (a MOD stays a MOD).
    ModeKind mode = ModeKind::Maps;

    // The name to hand to the file system: name when set, else the display text.
    PathString nativeName() const { return name.empty() ? fromDisplay(display) : name; }
    // The folder the item lies in, as display text (see FolderRole).
    QString folder() const;
};

// The order of both lists and of what the command line prints: entries by
// their sort keys, equal keys kept in the order they came.
QCollator entryCollator();
CollationKey entrySortKey(const QCollator& collator, const Entry& entry);

// The entries in display order (stable for equal texts), each item once: an
// item reached twice (folders that overlap, a path given twice) would only
// fail the second time for want of its archive name.
std::vector<Entry> inDisplayOrder(std::vector<Entry> entries);

class EntryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The folder the entry lies in (a map's folder, a MOD's parent), as
    // display text without a trailing separator except for the root.
    static constexpr int FolderRole = Qt::UserRole + 2;

    explicit EntryListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Queues an entry; it takes its sorted place at the next flush (or at the
    // next call below that reads or changes positions).
    void add(Entry entry);
    void addAll(std::vector<Entry> entries);
    bool hasPending() const { return !pending_.empty(); }

    // Merges the queued entries into place. Rows already listed keep their
    // selection and the view its scroll position.
    void flush();

    int count();
    const Entry& at(int row);
    void removeAt(int row);
    // Removes the given rows (ascending, no duplicates) in one step.
    void removeRows(const std::vector<int>& rows);
    // Moves the given rows (ascending, no duplicates) to target, where they
    // take their sorted places unselected; then removes them here in one step.
    // Returns the rows they took in target, ascending.
    std::vector<int> moveRowsTo(const std::vector<int>& rows, EntryListModel& target);
    void clear();

    // The tooltip text for an entry, computed only when a view asks for it
    // (when the tooltip shows); empty, or no provider: the entry's path.
    void setToolTipProvider(std::function<QString(const Entry&)> provider) { toolTipProvider_ = std::move(provider); }

private:
    std::function<QString(const Entry&)> toolTipProvider_;
    struct Item {
        Entry entry;
        CollationKey key;
    };
    // Items live on the heap and the lists hold pointers: merging and
    // reordering a hundred thousand entries then moves small pointers only.
    using ItemPtr = std::unique_ptr<Item>;
    ItemPtr makeItem(Entry entry) const;
    static bool less(const ItemPtr& a, const ItemPtr& b) { return a->key.compare(b->key) < 0; }

    QCollator collator_ = entryCollator();
    std::vector<ItemPtr> items_;
    std::vector<ItemPtr> pending_;
    // Kept between merges so that large lists do not take fresh memory from
    // the system (and fault it in) on every merge.
    std::vector<ItemPtr> scratch_;
    // A cleared list's entries, released a slice at a time from the event
    // loop: freeing a hundred thousand entries at once stalls the window.
    std::vector<ItemPtr> graveyard_;
    QTimer reaper_;
    void reap();
};
