#include "platform/CollationKey.h"

#include <windows.h>

namespace {

// The system's sort key for text in the collator's locale, as many bytes as
// LCMapStringEx wrote; keys of texts the locale holds equal are equal.
QByteArray systemKey(const QCollator& collator, const QString& text)
{
    DWORD flags = LCMAP_SORTKEY;
    if (collator.caseSensitivity() == Qt::CaseInsensitive)
        flags |= NORM_IGNORECASE;
    if (collator.ignorePunctuation())
        flags |= NORM_IGNORESYMBOLS;
    const std::wstring locale = collator.locale().bcp47Name().toStdWString();
    const std::wstring wide = text.toStdWString();
    const int size
        = LCMapStringEx(locale.c_str(), flags, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr, 0);
    if (size <= 0)
        return text.toUtf8();
    QByteArray key(size, '\0');
    // With LCMAP_SORTKEY the destination is bytes, counted in bytes.
    const int written = LCMapStringEx(locale.c_str(), flags, wide.data(), int(wide.size()),
                                      reinterpret_cast<LPWSTR>(key.data()), size, nullptr, nullptr, 0);
    if (written <= 0)
        return text.toUtf8();
    key.truncate(written);
    return key;
}

} // namespace

CollationKey::CollationKey(const QCollator& collator, const QString& text)
    : key_(collator.locale().language() == QLocale::C ? decltype(key_)(collator.sortKey(text))
                                                      : decltype(key_)(systemKey(collator, text)))
{
}

int CollationKey::compare(const CollationKey& other) const
{
    if (const auto* mine = std::get_if<QByteArray>(&key_))
        return mine->compare(std::get<QByteArray>(other.key_));
    return std::get<QCollatorSortKey>(key_).compare(std::get<QCollatorSortKey>(other.key_));
}
