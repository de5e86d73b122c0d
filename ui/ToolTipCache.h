#pragma once
// The lists' tooltips, made off the window's thread. A map's tooltip reads
// the map and lists folders beside it, which on a slow or stuck disk takes
// as long as the disk likes; the window asks here instead, gets what is
// known at once ("…" the first time), and is told when a text arrives.
//
// Texts are kept per entry, per companions choice and per target; one older than a few
// seconds is shown and made afresh, so a map changed on disk is shown as it
// is now the next time its tooltip shows. The texts are entryToolTip's.

#include "core/ArchiveTargets.h"
#include "core/EntryListModel.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>

class ToolTipCache : public QObject {
    Q_OBJECT
public:
    // What a tooltip shows while its text is being made.
    static QString pendingText() { return QStringLiteral("\u2026"); }

    explicit ToolTipCache(QObject* parent = nullptr);
    // Does not wait for a text under way (a stuck disk would hold the
    // window's close): its thread keeps only what it shares with us, and
    // what it makes afterwards goes nowhere.
    ~ToolTipCache() override;

    // The text known for entry, or pendingText(); starts making it when it
    // is not known or no longer fresh. Never touches the disk.
    QString text(const Entry& entry, bool withCompanions, ArchiveTarget target = ArchiveTarget::Windows);

signals:
    // A text asked for has arrived; ask again to get it.
    void textReady();

private:
    struct Known {
        QString text;
        QElapsedTimer age;
        bool making = false;
    };
    QHash<QString, Known> known_;
    struct Maker; // the thread that makes texts, one at a time
    std::shared_ptr<Maker> maker_;
};
