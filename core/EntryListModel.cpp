#include "core/EntryListModel.h"

#include "core/FoundEntry.h"

#include <QDir>
#include <algorithm>
#include <set>
#include <unordered_set>

namespace {

// Makes room for size items, growing geometrically: an exact reserve on every
// merge would move the whole list to fresh memory each time.
template <class V> void makeRoom(V& v, std::size_t size)
{
    if (v.capacity() < size)
        v.reserve(std::max(size, v.capacity() * 2));
}

} // namespace

QCollator entryCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

CollationKey entrySortKey(const QCollator& collator, const Entry& entry)
{
    // Folding first makes the key case-blind in every locale: Qt's collator
    // ignores the case setting in the C locale when it makes sort keys.
    return CollationKey(collator, entry.display.toCaseFolded());
}

std::vector<Entry> inDisplayOrder(std::vector<Entry> entries)
{
    std::set<PathString> seen;
    const QCollator collator = entryCollator();
    std::vector<std::pair<CollationKey, Entry>> keyed;
    keyed.reserve(entries.size());
    for (Entry& e : entries)
        if (seen.insert(entryLocation(e)).second) {
            CollationKey key = entrySortKey(collator, e);
            keyed.emplace_back(std::move(key), std::move(e));
        }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    std::vector<Entry> sorted;
    sorted.reserve(keyed.size());
    for (auto& [key, e] : keyed)
        sorted.push_back(std::move(e));
    return sorted;
}

QString Entry::folder() const
{
    QString text = QDir::fromNativeSeparators(toDisplay(path));
    // A map's path is its file; a MOD's path is already its parent folder.
    if (kind == EntryKind::map)
        text.truncate(std::max<qsizetype>(text.lastIndexOf(QLatin1Char('/')), 0) + 1);
    while (text.size() > 1 && text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

EntryListModel::EntryListModel(QObject* parent)
    : QAbstractListModel(parent)
{
    reaper_.setInterval(0);
    connect(&reaper_, &QTimer::timeout, this, &EntryListModel::reap);
}

void EntryListModel::reap()
{
    constexpr std::size_t kSlice = 2048;
    const std::size_t keep = graveyard_.size() > kSlice ? graveyard_.size() - kSlice : 0;
    graveyard_.resize(keep);
    if (graveyard_.empty())
        reaper_.stop();
}

int EntryListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(items_.size()); }

QVariant EntryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(items_.size()) || !items_[std::size_t(index.row())])
        return {};
    const Entry& e = items_[std::size_t(index.row())]->entry;
    switch (role) {
    case Qt::DisplayRole:
        return e.display;
    case Qt::ToolTipRole:
        // Asked only when a tooltip is about to show, so a provider that
        // reads the file costs nothing while lists fill.
        if (toolTipProvider_)
            if (QString tip = toolTipProvider_(e); !tip.isEmpty())
                return tip;
        return toDisplay(e.path);
    case FolderRole:
        return e.folder();
    default:
        return {};
    }
}

Qt::ItemFlags EntryListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

EntryListModel::ItemPtr EntryListModel::makeItem(Entry entry) const
{
    CollationKey key = entrySortKey(collator_, entry);
    return std::make_unique<Item>(Item{std::move(entry), std::move(key)});
}

void EntryListModel::add(Entry entry) { pending_.push_back(makeItem(std::move(entry))); }

void EntryListModel::addAll(std::vector<Entry> entries)
{
    makeRoom(pending_, pending_.size() + entries.size());
    for (Entry& e : entries)
        pending_.push_back(makeItem(std::move(e)));
}

void EntryListModel::flush()
{
    if (pending_.empty())
        return;
    std::stable_sort(pending_.begin(), pending_.end(), less);
    const int n = int(items_.size());
    const int k = int(pending_.size());

    const bool inOrder = n == 0 || !less(pending_.front(), items_.back());
    beginInsertRows({}, n, n + k - 1);
    makeRoom(items_, std::size_t(n + k));
    std::move(pending_.begin(), pending_.end(), std::back_inserter(items_));
    pending_.clear();
    endInsertRows();
    if (inOrder)
        return;

    // The new rows went in at the end; now merge them into place. Existing
    // rows come first among equal texts, so earlier entries stay earlier.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<ItemPtr>& merged = scratch_;
    merged.clear();
    makeRoom(merged, std::size_t(n + k));
    // Each new item finds its place among the old ones by binary search and
    // the old run before it moves across whole: few comparisons, one pass.
    // places[j] is how many old items precede new item j.
    std::vector<int> places;
    places.reserve(std::size_t(k));
    const auto oldBegin = std::make_move_iterator(items_.begin());
    int i = 0;
    for (int j = n; j < n + k; ++j) {
        const int place = int(std::upper_bound(items_.begin() + i, items_.begin() + n, items_[std::size_t(j)], less)
                              - items_.begin());
        merged.insert(merged.end(), oldBegin + i, oldBegin + place);
        merged.push_back(std::move(items_[std::size_t(j)]));
        places.push_back(place);
        i = place;
    }
    merged.insert(merged.end(), oldBegin + i, oldBegin + n);
    items_.swap(merged);
    scratch_.clear();

    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& idx : before) {
        const int row = idx.row();
        const int moved = row < n ? row + int(std::upper_bound(places.begin(), places.end(), row) - places.begin())
                                  : places[std::size_t(row - n)] + (row - n);
        after << index(moved, idx.column());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int EntryListModel::count()
{
    flush();
    return int(items_.size());
}

const Entry& EntryListModel::at(int row)
{
    flush();
    return items_.at(std::size_t(row))->entry;
}

void EntryListModel::removeAt(int row)
{
    flush();
    if (row < 0 || row >= int(items_.size()))
        return;
    beginRemoveRows({}, row, row);
    items_.erase(items_.begin() + row);
    endRemoveRows();
}

void EntryListModel::removeRows(const std::vector<int>& rows)
{
    flush();
    if (rows.empty())
        return;
    const int n = int(items_.size());
    const int r = int(rows.size());
    const bool tail = rows.front() == n - r; // ascending and unique: a run at the end
    if (!tail) {
        // Move the doomed rows to the end in one reordering, then drop the tail.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<char> doomed(static_cast<std::size_t>(n), 0);
        for (int row : rows)
            doomed[std::size_t(row)] = 1;
        std::vector<int> newRow(static_cast<std::size_t>(n));
        std::vector<ItemPtr>& reordered = scratch_;
        reordered.clear();
        makeRoom(reordered, std::size_t(n));
        for (int pass = 0; pass < 2; ++pass)
            for (int row = 0; row < n; ++row)
                if (doomed[std::size_t(row)] == pass) {
                    newRow[std::size_t(row)] = int(reordered.size());
                    reordered.push_back(std::move(items_[std::size_t(row)]));
                }
        items_.swap(reordered);
        scratch_.clear();
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& idx : before)
            after << index(newRow[std::size_t(idx.row())], idx.column());
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    beginRemoveRows({}, n - r, n - 1);
    items_.erase(items_.end() - r, items_.end());
    endRemoveRows();
}

std::vector<int> EntryListModel::moveRowsTo(const std::vector<int>& rows, EntryListModel& target)
{
    flush();
    if (rows.empty() || &target == this)
        return {};
    // The items travel with their sort keys; the rows left empty here are
    // removed before anything can look at them.
    makeRoom(target.pending_, target.pending_.size() + rows.size());
    std::unordered_set<const Item*> moved;
    moved.reserve(rows.size());
    for (int r : rows) {
        moved.insert(items_.at(std::size_t(r)).get());
        target.pending_.push_back(std::move(items_.at(std::size_t(r))));
    }
    target.flush();
    removeRows(rows);
    std::vector<int> landed;
    landed.reserve(rows.size());
    for (std::size_t i = 0; i < target.items_.size() && landed.size() < rows.size(); ++i)
        if (moved.count(target.items_[i].get()))
            landed.push_back(int(i));
    return landed;
}

void EntryListModel::clear()
{
    beginResetModel();
    graveyard_.reserve(graveyard_.size() + items_.size() + pending_.size());
    std::move(items_.begin(), items_.end(), std::back_inserter(graveyard_));
    std::move(pending_.begin(), pending_.end(), std::back_inserter(graveyard_));
    items_.clear();
    pending_.clear();
    endResetModel();
    if (graveyard_.size() > 2048)
        reaper_.start();
    else
        graveyard_.clear();
}
