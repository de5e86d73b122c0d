#pragma once
// A text's key for a collator's order, made once and compared many times:
// keys compare as their texts do under the collator (0 for texts it holds
// equal, so that a stable sort keeps equal texts in the order they came).
//
// Qt 6.4's own keys on Windows are unusable for this: QCollator::sortKey
// takes LCMapString's key length in bytes for a length in characters and
// leaves the second half of every key uninitialised, so equal texts compare
// unequal at random. The Windows twin makes the system's key itself.

#include <QByteArray>
#include <QCollator>
#include <QString>
#include <variant>

class CollationKey {
public:
    CollationKey(const QCollator& collator, const QString& text);
    int compare(const CollationKey& other) const;

private:
    std::variant<QCollatorSortKey, QByteArray> key_;
};
