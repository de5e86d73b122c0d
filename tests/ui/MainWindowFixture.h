#pragma once
// Shared set-up for tests of the main window: a window whose settings come
// from a sandbox, whose folder chooser and message box are answered in code.

#include "Sandbox.h"
#include "components/BrowseDr.h"
#include "components/MessageDialog.h"
#include "core/EntryListModel.h"
#include "ui/EntryListBox.h"
#include "ui/Unit1.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QStringList>
#include <QtTest>
#include <memory>

struct MessageRecord {
    QString title;
    QString text;
};

class MainWindowFixture {
public:
    explicit MainWindowFixture(const QByteArray& settings = {})
    {
        if (!settings.isNull())
            box.writeFile("Omvard.ini", settings);
        // The close-time clean-up works on the staging folder below here.
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(box.makeDir("cache")));
        // Nor may a settings file of the machine's user reach the test.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(box.makeDir("config")));
        // The window's state is the sandbox's too.
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(box.path("state")));
        MessageDialog::setInterceptor([this](const QString& title, const QString& text) {
            messages.push_back({title, text});
        });
        TBrowseDirectoryDlg::resetTestHooks();
        form = std::make_unique<TForm1>(nullptr, box.rootString() + "/");
    }
    ~MainWindowFixture()
    {
        MessageDialog::resetInterceptor();
        TBrowseDirectoryDlg::resetTestHooks();
    }

    // Picks a mode as the user does, from the box's list.
    void pickMode(const QString& mode)
    {
        const int i = form->cbmode->findText(mode);
        QVERIFY2(i >= 0, qPrintable(mode));
        form->cbmode->setCurrentIndex(i);
        emit form->cbmode->activated(i);
    }

    // A search and a batch run on worker threads and the handlers that start
    // them return at once: these run the event loop until the window has
    // shown the end.
    void waitForSearch() const { QTRY_VERIFY_WITH_TIMEOUT(!form->searchRunning(), 60000); }
    void waitForBatch() const { QTRY_VERIFY_WITH_TIMEOUT(!form->batchRunning(), 120000); }

    QStringList outputItems() const
    {
        QStringList items;
        for (int i = 0; i < form->cbod->count(); ++i)
            items << form->cbod->itemText(i);
        return items;
    }

    static QStringList displays(EntryListModel& list)
    {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.at(i).display;
        return out;
    }
    static QStringList pathsOf(EntryListModel& list)
    {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << toDisplay(list.at(i).path);
        return out;
    }

    // The sandbox path as display text, with a trailing "/" when asked.
    QString at(const std::string& relative = {}) const
    {
        return toDisplay(relative.empty() ? box.rootString() : box.path(relative));
    }

    // The messages said, but the one that ends a batch that packed
    // everything ("2 archives packed into /out.").
    std::vector<MessageRecord> complaints() const
    {
        static const QRegularExpression packed(QStringLiteral("^\\d+ archives? packed into .*\\.$"));
        std::vector<MessageRecord> said;
        for (const MessageRecord& m : messages)
            if (!packed.match(m.text).hasMatch())
                said.push_back(m);
        return said;
    }

    Sandbox box;
    std::unique_ptr<TForm1> form;
    std::vector<MessageRecord> messages;
};
