/*
 * Each key holds Qt's own sort key for the text, and compare defers to it.
 */
#include "platform/CollationKey.h"

// Qt's keys are whole here.
CollationKey::CollationKey(const QCollator& collator, const QString& text)
    : key_(collator.sortKey(text))
{
}

int CollationKey::compare(const CollationKey& other) const
{
    return std::get<QCollatorSortKey>(key_).compare(std::get<QCollatorSortKey>(other.key_));
}
