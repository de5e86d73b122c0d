// The folder chooser and the message box: their test hooks answer without a
// dialog, and the real dialogs are set up as promised (closed by the test
// itself as soon as they are open, so nothing waits on a person).

#include "components/BrowseDr.h"
#include "components/MessageDialog.h"

#include "support/Sandbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs `act` on the modal dialog once it is open (from inside its own loop).
void whenModalOpens(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        if (QWidget* modal = QApplication::activeModalWidget())
            act(modal);
        else
            whenModalOpens(act);
    });
}

bool centredOnScreen(const QWidget* w)
{
    const QPoint screenCentre = w->screen()->availableGeometry().center();
    const QPoint delta = w->frameGeometry().center() - screenCentre;
    return std::abs(delta.x()) <= 1 && std::abs(delta.y()) <= 1;
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        TBrowseDirectoryDlg::resetTestHooks();
        MessageDialog::resetInterceptor();
    }

    void queuedAnswers_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QList<bool>>("results");
        QTest::newRow("one folder") << QStringList{QStringLiteral("/games/quake")} << QList<bool>{true};
        QTest::newRow("cancelled") << QStringList{QString()} << QList<bool>{false};
        QTest::newRow("folder, cancel, root")
            << QStringList{QStringLiteral("/a"), QString(), QStringLiteral("/")} << QList<bool>{true, false, true};
        QTest::newRow("passed on unchecked") << QStringList{QStringLiteral("relative/dir")} << QList<bool>{true};
    }

    void queuedAnswers()
    {
        QFETCH(QStringList, answers);
        QFETCH(QList<bool>, results);
        for (const QString& a : answers)
            TBrowseDirectoryDlg::setNextAnswer(a);
        TBrowseDirectoryDlg dopen;
        for (int i = 0; i < answers.size(); ++i) {
            QCOMPARE(dopen.Execute(), results[i]);
            QCOMPARE(dopen.Directory(), answers[i]);
        }
        QCOMPARE(TBrowseDirectoryDlg::pendingAnswers(), 0);
    }

    void chooserAfterQueue()
    {
        QWidget parent;
        QWidget* seen = nullptr;
        int calls = 0;
        TBrowseDirectoryDlg::setNextAnswer(QStringLiteral("/first"));
        TBrowseDirectoryDlg::setChooser([&](QWidget* p) {
            seen = p;
            ++calls;
            return calls == 1 ? QStringLiteral("/from chooser") : QString();
        });
        TBrowseDirectoryDlg dopen;
        QVERIFY(dopen.Execute(&parent));
        QCOMPARE(dopen.Directory(), QStringLiteral("/first"));
        QCOMPARE(calls, 0);
        QVERIFY(dopen.Execute(&parent));
        QCOMPARE(dopen.Directory(), QStringLiteral("/from chooser"));
        QCOMPARE(seen, &parent);
        QVERIFY(!dopen.Execute(&parent));
        QVERIFY(dopen.Directory().isEmpty());
        QCOMPARE(calls, 2);
    }

    // Sandbox: <root>/Spiele Ærø/
    void realFolderDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("folder chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void realFolderDialog()
    {
        QFETCH(bool, accept);
        Sandbox box;
        QVERIFY(box.isValid());
        const QString folder = toDisplay(box.makeDir("Spiele \xC3\x86r\xC3\xB8"));
        // Seen on the open dialog; compared after it has closed, so that a
        // failed check can never leave the dialog waiting.
        struct Seen {
            bool isFolderDialog = false;
            QString title;
            bool foldersOnly = false;
            QString startsAt;
            bool modal = false;
            bool centred = false;
        } seen;
        whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            seen.isFolderDialog = true;
            seen.title = dialog->windowTitle();
            seen.foldersOnly
                = dialog->fileMode() == QFileDialog::Directory && dialog->testOption(QFileDialog::ShowDirsOnly);
            seen.startsAt = QDir(dialog->directory()).absolutePath();
            seen.modal = dialog->isModal();
            seen.centred = centredOnScreen(dialog);
            if (accept) {
                dialog->setDirectory(folder);
                QMetaObject::invokeMethod(dialog, "accept");
            } else {
                dialog->reject();
            }
        });
        TBrowseDirectoryDlg dopen;
        dopen.setTitle(QStringLiteral("Choose a start folder"));
        const bool result = dopen.Execute();
        QVERIFY(seen.isFolderDialog);
        QCOMPARE(seen.title, QStringLiteral("Choose a start folder"));
        QVERIFY(seen.foldersOnly);
        QCOMPARE(seen.startsAt, QDir::rootPath());
        QVERIFY(seen.modal);
        QVERIFY(seen.centred);
        QCOMPARE(result, accept);
        QCOMPARE(dopen.Directory(), accept ? folder : QString());
    }

    void interceptedMessage()
    {
        QStringList seen;
        MessageDialog::setInterceptor([&](const QString& title, const QString& text) { seen << title << text; });
        showMessageBox(nullptr, QStringLiteral("Trelvik"), QStringLiteral("Please choose a drive or directory!"));
        QCOMPARE(seen, (QStringList{QStringLiteral("Trelvik"), QStringLiteral("Please choose a drive or directory!")}));
    }

    void realMessageBox()
    {
        struct Seen {
            bool isMessageBox = false;
            QString title, text;
            QMessageBox::Icon icon = QMessageBox::Information;
            qsizetype buttons = 0;
            QMessageBox::StandardButtons standard;
            bool modal = false;
            bool centred = false;
        } seen;
        whenModalOpens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                modal->close();
                return;
            }
            seen = {true,           box->windowTitle(),    box->text(),
                    box->icon(),    box->buttons().size(), box->standardButtons(),
                    box->isModal(), centredOnScreen(box)};
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->close();
        });
        showMessageBox(nullptr, QStringLiteral("Trelvik"), QStringLiteral("Please choose a drive or directory!"));
        QVERIFY(seen.isMessageBox);
        QCOMPARE(seen.title, QStringLiteral("Trelvik"));
        QCOMPARE(seen.text, QStringLiteral("Please choose a drive or directory!"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.buttons, qsizetype(1));
        QCOMPARE(seen.standard, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(seen.modal);
        QVERIFY(seen.centred);
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
