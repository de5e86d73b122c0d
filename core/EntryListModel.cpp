#include "core/EntryListModel.h"

#include <algorithm>

EntryListModel::EntryListModel(QObject* parent) : QAbstractListModel(parent)
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

int EntryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(items_.size()))
        return {};
    const Entry& e = items_[std::size_t(index.row())].entry;
    switch (role) {
    case Qt::DisplayRole:
        return e.display;
    case Qt::ToolTipRole:
    case PathRole:
        return toDisplay(e.path);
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

EntryListModel::Item EntryListModel::makeItem(Entry entry) const
{
    // Folding first makes the key case-blind in every locale: Qt's collator
    // ignores the case setting in the C locale when it makes sort keys.
    QCollatorSortKey key = collator_.sortKey(entry.display.toCaseFolded());
    return Item{std::move(entry), std::move(key)};
}

void EntryListModel::add(Entry entry)
{
    pending_.push_back(makeItem(std::move(entry)));
}

void EntryListModel::addAll(std::vector<Entry> entries)
{
    pending_.reserve(pending_.size() + entries.size());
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

    beginInsertRows({}, n, n + k - 1);
    items_.reserve(std::size_t(n + k));
    const bool inOrder = n == 0 || !less(pending_.front(), items_.back());
    std::move(pending_.begin(), pending_.end(), std::back_inserter(items_));
    pending_.clear();
    endInsertRows();
    if (inOrder)
        return;

    // The new rows went in at the end; now merge them into place. Existing
    // rows come first among equal texts, so earlier entries stay earlier.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRow(std::size_t(n + k));
    std::vector<Item> merged;
    merged.reserve(std::size_t(n + k));
    int i = 0;
    int j = n;
    while (i < n || j < n + k) {
        const bool takeOld = j == n + k || (i < n && !less(items_[std::size_t(j)], items_[std::size_t(i)]));
        const int from = takeOld ? i++ : j++;
        newRow[std::size_t(from)] = int(merged.size());
        merged.push_back(std::move(items_[std::size_t(from)]));
    }
    items_ = std::move(merged);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& idx : before)
        after << index(newRow[std::size_t(idx.row())], idx.column());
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
    return items_.at(std::size_t(row)).entry;
}

std::vector<Entry> EntryListModel::entriesAt(const std::vector<int>& rows)
{
    flush();
    std::vector<Entry> out;
    out.reserve(rows.size());
    for (int r : rows)
        out.push_back(items_.at(std::size_t(r)).entry);
    return out;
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
        std::vector<Item> reordered;
        reordered.reserve(std::size_t(n));
        for (int pass = 0; pass < 2; ++pass)
            for (int row = 0; row < n; ++row)
                if (doomed[std::size_t(row)] == pass) {
                    newRow[std::size_t(row)] = int(reordered.size());
                    reordered.push_back(std::move(items_[std::size_t(row)]));
                }
        items_ = std::move(reordered);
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

void EntryListModel::clear()
{
    beginResetModel();
    items_.clear();
    pending_.clear();
    endResetModel();
}
