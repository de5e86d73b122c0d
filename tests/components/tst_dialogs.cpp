// The folder chooser and the message box: their test hooks answer without a
// dialog, and the real dialogs are set up as promised (closed by the test
// itself as soon as they are open, so nothing waits on a person).

#include "components/BrowseDr.h"
#include "components/MessageDialog.h"

#include "support/Sandbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Runs `act` on the modal dialog once it is open (from inside its own loop).
void whenModalOpens(std::function<void(QWidget*)> act)
{
    // The zero-delay timer runs from whichever event loop is spinning, so once the dialog's own
    // modal loop has started, the callback finds the dialog. Until then it posts itself again
    // instead of recursing on the stack, and act is copied into each posting.
    QTimer::singleShot(0, qApp, [act] {
        if (QWidget* modal = QApplication::activeModalWidget())
            act(modal);
        else
            whenModalOpens(act);
    });
}

// Compares the frame's centre with the centre of the screen's available area, allowing 3 pixels of
// difference on each axis.
bool centredOnScreen(const QWidget* w)
{
    const QPoint screenCentre = w->screen()->availableGeometry().center();
    const QPoint delta = w->frameGeometry().center() - screenCentre;
    // The offscreen platform adds a 2-pixel frame once a window shows.
    return std::abs(delta.x()) <= 3 && std::abs(delta.y()) <= 3;
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    // The queued answers, the chooser and the interceptor are static, so each test clears them to
    // keep them out of the next one.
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
        // An empty answer stands for a cancel: Execute returns false and Directory is empty.
        QTest::newRow("cancelled") << QStringList{QString()} << QList<bool>{false};
        QTest::newRow("folder, cancel, root")
            << QStringList{QStringLiteral("/a"), QString(), QStringLiteral("/")} << QList<bool>{true, false, true};
        // A relative path comes back exactly as given; Execute does not check it.
        QTest::newRow("passed on unchecked") << QStringList{QStringLiteral("relative/dir")} << QList<bool>{true};
    }

    void queuedAnswers()
    {
        QFETCH(QStringList, answers);
        QFETCH(QList<bool>, results);
        // All answers are queued before the dialog object exists, so the queue belongs to the
        // class and is consumed in the order it was filled.
        for (const QString& a : answers)
            TBrowseDirectoryDlg::setNextAnswer(a);
        TBrowseDirectoryDlg dopen;
        for (int i = 0; i < answers.size(); ++i) {
            QCOMPARE(dopen.Execute(), results[i]);
            QCOMPARE(dopen.Directory(), answers[i]);
        }
        // Zero pending answers means every queued answer was used.
        QCOMPARE(TBrowseDirectoryDlg::pendingAnswers(), 0);
    }

    void chooserAfterQueue()
    {
        QWidget parent;
        QWidget* seen = nullptr;
        int calls = 0;
        // The queued answer is used before the chooser, so the first Execute takes it and leaves
        // the chooser uncalled.
        TBrowseDirectoryDlg::setNextAnswer(QStringLiteral("/first"));
        TBrowseDirectoryDlg::setChooser([&](QWidget* p) {
            seen = p;
            ++calls;
            // The first call returns a folder and the second an empty string, which Execute
            // reports as false.
            return calls == 1 ? QStringLiteral("/from chooser") : QString();
        });
        TBrowseDirectoryDlg dopen;
        QVERIFY(dopen.Execute(&parent));
        QCOMPARE(dopen.Directory(), QStringLiteral("/first"));
        QCOMPARE(calls, 0);
        QVERIFY(dopen.Execute(&parent));
        QCOMPARE(dopen.Directory(), QStringLiteral("/from chooser"));
        // The chooser receives the parent that was passed to Execute.
        QCOMPARE(seen, &parent);
        QVERIFY(!dopen.Execute(&parent));
        QVERIFY(dopen.Directory().isEmpty());
        QCOMPARE(calls, 2);
    }

    // Sandbox: <root>/Spiele Ærø/. The dialog opens at the folder it is
    // given, else (none, or one that is gone) at home.
    void realFolderDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("openAt"); // "box": the sandbox's folder
        QTest::addColumn<QString>("startsAt"); // "box" as above
        QTest::newRow("folder chosen") << true << "" << QDir::homePath();
        QTest::newRow("cancelled") << false << "" << QDir::homePath();
        QTest::newRow("opened at the folder given") << true << "box" << "box";
        QTest::newRow("a folder that is gone") << false << "/no/such/folder" << QDir::homePath();
    }

    void realFolderDialog()
    {
        QFETCH(bool, accept);
        QFETCH(QString, openAt);
        QFETCH(QString, startsAt);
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
        // Runs inside the dialog's own loop. Every path through it closes the dialog, so Execute
        // returns.
        whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // Any modal other than a file dialog is closed at once and leaves isFolderDialog
            // false, so the check after Execute fails.
            if (!dialog) {
                modal->close();
                return;
            }
            seen.isFolderDialog = true;
            seen.title = dialog->windowTitle();
            seen.foldersOnly
                = dialog->fileMode() == QFileDialog::Directory && dialog->testOption(QFileDialog::ShowDirsOnly);
            // The directory is made absolute so it compares with the home path and the sandbox
            // folder in the same form.
            seen.startsAt = QDir(dialog->directory()).absolutePath();
            seen.modal = dialog->isModal();
            seen.centred = centredOnScreen(dialog);
            if (accept) {
                // Setting the directory before accepting makes the sandbox folder the chosen one,
                // and Directory must then return it.
                dialog->setDirectory(folder);
                QMetaObject::invokeMethod(dialog, "accept");
            } else {
                dialog->reject();
            }
        });
        TBrowseDirectoryDlg dopen;
        dopen.setTitle(QStringLiteral("Choose a start folder"));
        // The "box" rows open at the sandbox folder. The other rows pass openAt on as written,
        // either empty or a missing path.
        dopen.setOpenAt(openAt == QLatin1String("box") ? folder : openAt);
        const bool result = dopen.Execute();
        QVERIFY(seen.isFolderDialog);
        QCOMPARE(seen.title, QStringLiteral("Choose a start folder"));
        QVERIFY(seen.foldersOnly);
        // Where openAt was empty or missing, the dialog is expected to open at the home folder.
        QCOMPARE(seen.startsAt, startsAt == QLatin1String("box") ? folder : startsAt);
        QVERIFY(seen.modal);
        QVERIFY(seen.centred);
        QCOMPARE(result, accept);
        QCOMPARE(dopen.Directory(), accept ? folder : QString());
    }

    void interceptedMessage()
    {
        QStringList seen;
        // While the interceptor is set, showMessageBox hands it the title and text and opens no
        // box, so whenModalOpens is not needed here.
        MessageDialog::setInterceptor([&](const QString& title, const QString& text) { seen << title << text; });
        showMessageBox(nullptr, QStringLiteral("Trelvik"), QStringLiteral("Please choose a drive or directory!"));
        QCOMPARE(seen, (QStringList{QStringLiteral("Trelvik"), QStringLiteral("Please choose a drive or directory!")}));
    }

    void realMessageBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("closed by Return") << int(Qt::Key_Return);
        QTest::newRow("closed by Enter") << int(Qt::Key_Enter);
        QTest::newRow("closed by Esc") << int(Qt::Key_Escape);
    }

    void realMessageBox()
    {
        QFETCH(int, key);
        struct Seen {
            bool isMessageBox = false;
            QString title, text;
            qsizetype buttons = 0;
            QString button;
            bool hasDetails = true;
            bool modal = false;
            bool centred = false;
        } seen;
        whenModalOpens([&seen, key](QWidget* modal) {
            // The box is recognised by its object name. Any other modal is closed so that
            // showMessageBox returns and the checks fail.
            if (modal->objectName() != QLatin1String("MessageBox")) {
                modal->close();
                return;
            }
            auto* summary = modal->findChild<QLabel*>(QStringLiteral("summary"));
            // Every button in the box is counted; exactly one, labelled OK, is expected.
            const QList<QAbstractButton*> buttons = modal->findChildren<QAbstractButton*>();
            seen = {true,
                    modal->windowTitle(),
                    summary ? summary->text() : QString(),
                    buttons.size(),
                    buttons.isEmpty() ? QString() : buttons.front()->text().remove(QLatin1Char('&')),
                    modal->findChild<QPlainTextEdit*>() != nullptr,
                    modal->isModal(),
                    centredOnScreen(modal)};
            // The key goes to the focused widget if there is one, otherwise to the box itself.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key(key));
            // Should the key not close it, the test must still end.
            QTimer::singleShot(2000, modal, [modal] { modal->close(); });
        });
        QElapsedTimer open;
        open.start();
        showMessageBox(nullptr, QStringLiteral("Trelvik"), QStringLiteral("Please choose a drive or directory!"));
        QVERIFY(seen.isMessageBox);
        // The 1500 ms bound sits below the 2000 ms fallback timer, so a box closed only by that
        // timer fails this check.
        QVERIFY2(open.elapsed() < 1500, "the key did not close the box");
        QCOMPARE(seen.title, QStringLiteral("Trelvik"));
        QCOMPARE(seen.text, QStringLiteral("Please choose a drive or directory!"));
        QCOMPARE(seen.buttons, qsizetype(1));
        QCOMPARE(seen.button, QStringLiteral("OK"));
        QVERIFY(!seen.hasDetails);
        QVERIFY(seen.modal);
        QVERIFY(seen.centred);
    }

    void placedBeforeShown()
    {
        // A window that moves itself from its show event misleads Qt under a
        // reparenting window manager; the box has its place before it shows.
        std::unique_ptr<QDialog> box(MessageDialog::build(nullptr, QStringLiteral("Trelvik"),
                                                          QStringLiteral("Please choose a drive or directory!"), {}));
        // build returns the dialog unshown and owned by the caller, here through the unique_ptr.
        QVERIFY(!box->isVisible());
        // WA_Moved being set means the position was given explicitly before the box was shown.
        QVERIFY(box->testAttribute(Qt::WA_Moved));
        QVERIFY(centredOnScreen(box.get()));
        const QPoint before = box->pos();
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // Showing the box keeps the position it was given beforehand.
        QCOMPARE(box->pos(), before);
    }

    void longListFitsTheScreen_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("scrolls");
        // The rows range from one item that fits without scrolling to 400 that must scroll. The
        // offset row moves the area away from the origin, so the box must be placed inside it
        // rather than at (0, 0).
        const QRect laptop(0, 0, 1440, 900);
        QTest::newRow("one failure") << 1 << laptop << false;
        QTest::newRow("40 failures, 900 pixels high") << 40 << laptop << true;
        QTest::newRow("40 failures, 600 pixels high, offset") << 40 << QRect(100, 40, 800, 600) << true;
        QTest::newRow("400 failures") << 400 << laptop << true;
    }

    void longListFitsTheScreen()
    {
        QFETCH(int, items);
        QFETCH(QRect, area);
        QFETCH(bool, scrolls);
        QStringList lines;
        // Two lines an item, as a failed delivery reads.
        for (int i = 1; i <= items; ++i)
            lines << QStringLiteral("map%1.bsp: the archive could not be moved into the output folder.").arg(i)
                  << QStringLiteral("    The archive is at \"/home/user/.cache/omvd.tmp/job-%1/map%1.exe\".").arg(i);
        const QString summary = QStringLiteral("%1 items were not packed. They stay in the selected list.").arg(items);
        std::unique_ptr<QDialog> box(
            MessageDialog::build(nullptr, QStringLiteral("Trelvik"), summary, lines.join(QLatin1Char('\n')), area));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // Using the frame geometry means the height includes the window frame, so the whole window
        // must fit the area's height.
        QVERIFY2(box->frameGeometry().height() <= area.height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(box->frameGeometry().height()).arg(area.height())));
        QVERIFY(area.contains(box->frameGeometry()));
        // The summary stays on top, the OK button on screen, the list scrolls.
        auto* summaryLabel = box->findChild<QLabel*>(QStringLiteral("summary"));
        QCOMPARE(summaryLabel->text(), summary);
        QVERIFY(summaryLabel->textInteractionFlags() & Qt::TextSelectableByMouse);
        auto* details = box->findChild<QPlainTextEdit*>(QStringLiteral("details"));
        QVERIFY(details);
        QCOMPARE(details->toPlainText(), lines.join(QLatin1Char('\n')));
        QVERIFY(details->isReadOnly());
        QVERIFY(details->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        // The list starts below the bottom edge of the summary.
        QVERIFY(details->geometry().top() > summaryLabel->geometry().bottom());
        // A scroll bar maximum above 0 means the list is longer than its view.
        QCOMPARE(details->verticalScrollBar()->maximum() > 0, scrolls);
        auto* ok = box->findChild<QAbstractButton*>();
        QVERIFY(ok);
        const QRect okOnScreen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        QVERIFY(area.contains(okOnScreen));
        // The OK button holds focus when the box opens.
        QVERIFY(ok->hasFocus());

        // Selecting and copying: Ctrl+A and Ctrl+C in the list copy its text;
        // Ctrl+C elsewhere copies the whole message.
        QGuiApplication::clipboard()->clear();
        box->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(box.get()));
        // Ctrl+C pressed with focus on the button copies wholeText of the summary and the details.
        QTest::keyClick(ok, Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(),
                     MessageDialog::wholeText(summary, lines.join(QLatin1Char('\n'))));
        details->setFocus();
        // Selecting all of the list's text makes Ctrl+C copy only that text.
        details->selectAll();
        QTest::keyClick(details, Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), lines.join(QLatin1Char('\n')));
    }

    void interceptorSeesTheWholeText()
    {
        QStringList seen;
        MessageDialog::setInterceptor([&](const QString& title, const QString& text) { seen << title << text; });
        showMessageBox(nullptr, QStringLiteral("Trelvik"), QStringLiteral("2 items were not packed."),
                       QStringLiteral("a: one\nb: two"));
        // The interceptor receives the summary and the details joined by one empty line.
        QCOMPARE(
            seen,
            (QStringList{QStringLiteral("Trelvik"), QStringLiteral("2 items were not packed.\n\na: one\nb: two")}));
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
