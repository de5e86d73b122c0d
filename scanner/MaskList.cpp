#include "scanner/MaskList.h"

#include <algorithm>

MaskList::MaskList() { collator_.setCaseSensitivity(Qt::CaseInsensitive); }

// The locale's case-insensitive order, made total by a plain case-insensitive
// comparison for texts the locale calls equal without being case variants.
bool MaskList::less(const QString& a, const QString& b) const
{
    if (const int c = collator_.compare(a, b); c != 0)
        return c < 0;
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

void MaskList::add(const QString& mask)
{
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), mask,
                                     [this](const QString& a, const QString& b) { return less(a, b); });
    if (at != entries_.end() && QString::compare(*at, mask, Qt::CaseInsensitive) == 0)
        return;
    entries_.insert(at, mask);
}
