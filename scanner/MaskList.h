#pragma once
// The scanner's file masks: kept sorted alphabetically without regard to case
// (in the user's locale), and a mask that equals one already held, ignoring
// case, is not added again ("*.BSP" after "*.bsp" leaves one entry).

#include <QCollator>
#include <QString>
#include <QStringList>

class MaskList {
public:
    MaskList();

    const QStringList& entries() const { return entries_; }
    bool isEmpty() const { return entries_.isEmpty(); }
    // The first mask in sorted order, or empty when there is none.
    QString first() const { return entries_.isEmpty() ? QString() : entries_.front(); }

    void clear() { entries_.clear(); }
    void add(const QString& mask);

private:
    bool less(const QString& a, const QString& b) const;

    QStringList entries_;
    QCollator collator_;
};
