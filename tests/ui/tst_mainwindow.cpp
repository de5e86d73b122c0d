// The main window as built: controls, shape, focus order, settings, modes.
#include "MainWindowFixture.h"
#include "Sandbox.h"
#include "packaging/BspBuilder.h"

#include "components/CoolButton.h"
#include "components/CoolForm.h"
#include "components/LblEffct.h"
#include "core/EntryListModel.h"
#include "core/FoundEntry.h"
#include "ui/EntryListBox.h"
#include "ui/EntryText.h"
#include "ui/HotSpot.h"
#include "ui/PromptPlacement.h"
#include "ui/SkinRegion.h"
#include "ui/Unit2.h"
#include "ui/WindowSlot.h"
#include "ui/assets/SkinAssets.h"

#include <QAccessible>
#include <QSignalSpy>

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>

// Each private slot runs as one test case, and a slot ending in _data feeds named rows to the slot
// of the same name without the suffix. Every case builds its own MainWindowFixture, so a window,
// its settings and its lists never carry over from one row to the next. The fixture's messages
// vector holds what the window told the user, so a test can check the count and wording without a
// dialog appearing.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a control's object name, its exact geometry relative to the window in logical
    // pixels, and whether it is enabled as the window opens. Moving or renaming a control means
    // changing its row here.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("enabled");
        // Image1, Image2 and Image3 are the hot spots on the skin. The tooltip and accessibility
        // tests below show that they close the window, minimise it and open the menu.
        QTest::newRow("Image1") << "Image1" << QRect(384, 8, 25, 25) << true;
        QTest::newRow("Image2") << "Image2" << QRect(352, 8, 25, 25) << true;
        QTest::newRow("Image3") << "Image3" << QRect(16, 8, 25, 25) << true;
        QTest::newRow("LabelEffect1") << "LabelEffect1" << QRect(16, 32, 161, 25) << true;
        // The br rows span 96 to 138 and bl spans 132 to 174, so the two buttons share seven rows
        // of pixels. Any new place for either must keep both rows in step.
        QTest::newRow("br") << "br" << QRect(192, 96, 41, 43) << true;
        QTest::newRow("LabelEffect2") << "LabelEffect2" << QRect(248, 32, 161, 25) << true;
        QTest::newRow("bs") << "bs" << QRect(16, 272, 41, 41) << true;
        QTest::newRow("bgo") << "bgo" << QRect(368, 272, 41, 41) << true;
        QTest::newRow("bl") << "bl" << QRect(192, 132, 41, 43) << true;
        QTest::newRow("LabelEffect3") << "LabelEffect3" << QRect(56, 301, 313, 17) << true;
        // badd starts disabled because no mode is picked yet. modeSwitchDisablesAdd and
        // settingsReachTheModes show it is enabled only in the MOD modes.
        QTest::newRow("badd") << "badd" << QRect(184, 216, 57, 41) << false;
        QTest::newRow("lbf") << "lbf" << QRect(16, 56, 161, 209) << true;
        QTest::newRow("lbs") << "lbs" << QRect(248, 56, 161, 209) << true;
        QTest::newRow("cbmode") << "cbmode" << QRect(56, 272, 113, 27) << true;
        QTest::newRow("cbod") << "cbod" << QRect(176, 272, 193, 27) << true;
        // CoolForm1 covers the whole 424 x 324 window; it is the skin that the other controls sit
        // on.
        QTest::newRow("CoolForm1") << "CoolForm1" << QRect(0, 0, 424, 324) << true;
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(bool, enabled);
        MainWindowFixture f;
        // The lookup goes by object name, so a renamed control fails here with its name printed by
        // QVERIFY2 instead of crashing on a null pointer.
        auto* w = f.form->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->geometry(), place);
        QCOMPARE(w->isEnabled(), enabled);
    }

    void windowLooks()
    {
        MainWindowFixture f;
        TForm1& form = *f.form;
        QCOMPARE(form.size(), QSize(424, 324));
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form.windowTitle(), QStringLiteral("Trelvik"));
        // At a ratio of 1 the skin picture is exactly the window's size; tst_highdpi checks the
        // twice-sized twin separately.
        QCOMPARE(form.CoolForm1->picture().size(), QSize(424, 324));
        QCOMPARE(form.LabelEffect1->text(), QStringLiteral("found:"));
        QCOMPARE(form.LabelEffect2->text(), QStringLiteral("selected:"));
        // The build's version, as --version says it.
        QCOMPARE(form.LabelEffect3->text(), QStringLiteral("Version " TRELVIK_VERSION_TEXT));
        QCOMPARE(form.LabelEffect1->font().pixelSize(), 15);
        QCOMPARE(form.LabelEffect3->font().pixelSize(), 11);
        QCOMPARE(form.br->glyphStrip().size(), QSize(99, 43));
        QCOMPARE(form.badd->glyphStrip().size(), QSize(156, 41));
        // An empty current text together with a placeholder means no mode is chosen when the
        // window opens, so the index is -1.
        QCOMPARE(form.cbmode->currentText(), QString());
        QCOMPARE(form.cbmode->placeholderText(), QStringLiteral("(select mode)"));
        QCOMPARE(form.cbmode->count(), 3);
        QCOMPARE(form.cbmode->itemText(0), QStringLiteral("Maps"));
        QCOMPARE(form.cbmode->itemText(1), QStringLiteral("Q1 MODs"));
        QCOMPARE(form.cbmode->itemText(2), QStringLiteral("Q2 MODs"));
        QCOMPARE(form.cbmode->font().pixelSize(), 13);
        QVERIFY(form.cbmode->font().bold());
        // The output box's hint is no text: typing starts in an empty box.
        QCOMPARE(form.cbod->currentText(), QString());
        // The hint is a placeholder rather than an item or edit text, so the box itself holds no
        // text and has no items.
        QCOMPARE(form.cbod->lineEdit()->placeholderText(), QStringLiteral("(enter output directory)"));
        QCOMPARE(form.cbod->count(), 0);
        QCOMPARE(form.lbf->font().pixelSize(), 11);
        // sizeHintForRow answers -1 when row 0 does not exist. entryRowsAre13PixelsHigh checks the
        // height once a row is there.
        QCOMPARE(form.lbf->sizeHintForRow(0), -1); // empty list
        QCOMPARE(form.lbf->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(form.lbf->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(form.lbf->palette().color(QPalette::Text), QColor(255, 255, 172));
        // There are six items. The first two are checked by their skin-styled text and the other
        // four by object name; their spoken names are checked in windowAndMenuAccessible.
        const QList<QAction*> items = form.PopupMenu1->actions();
        QCOMPARE(items.size(), 6);
        QCOMPARE(items[0]->text(), QStringLiteral("mInimIzE"));
        QCOMPARE(items[1]->text(), QStringLiteral("cLoSe"));
        QCOMPARE(items[2]->objectName(), QStringLiteral("mTarget"));
        QCOMPARE(items[3]->objectName(), QStringLiteral("mTargetLinux"));
        QCOMPARE(items[4]->objectName(), QStringLiteral("mTargetPackage"));
        QCOMPARE(items[5]->objectName(), QStringLiteral("mCompanions"));
        // Form2 is the prompt window. It already exists and has its size before anything asks for
        // it, but it stays hidden until then.
        QVERIFY(form.Form2->isHidden());
        QCOMPARE(form.Form2->size(), QSize(315, 76));
        // Beside the main window, above it only, never above other programs.
        QCOMPARE(form.Form2->geometry(),
                 placePrompt(form.frameGeometry(), QSize(315, 76), form.screen()->availableGeometry()));
        QVERIFY(!(form.Form2->windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(form.Form2->windowTitle(), QStringLiteral("Prompt"));
        // All five image buttons take focus from Tab only and never from a click, so clicking them
        // leaves the focus where it was.
        for (TCoolButton* b : {form.br, form.bl, form.bs, form.bgo, form.badd})
            QCOMPARE(b->focusPolicy(), Qt::TabFocus);
    }

    void entryRowsAre13PixelsHigh()
    {
        MainWindowFixture f;
        // Every test here calls flush after add before it reads the view or the model.
        f.form->foundList().add({"dm1.bsp", "/q/dm1.bsp"});
        f.form->foundList().flush();
        QCOMPARE(f.form->lbf->sizeHintForRow(0), 13);
    }

    void windowShape_data()
    {
        // The points are in window coordinates and come in pairs on either side of an edge of the
        // region table. For example, x 9 on row 2 is inside the left ear and x 8 is not, and x 200
        // is outside in rows 0 to 31 of the notch but inside from row 32.
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("left ear top row") << QPoint(9, 2) << true;
        QTest::newRow("left of left ear top row") << QPoint(8, 2) << false;
        QTest::newRow("right ear right edge") << QPoint(421, 10) << true;
        QTest::newRow("past right edge") << QPoint(422, 10) << false;
        QTest::newRow("notch") << QPoint(200, 10) << false;
        QTest::newRow("notch bottom row") << QPoint(200, 31) << false;
        QTest::newRow("below notch") << QPoint(200, 32) << true;
        QTest::newRow("body left edge") << QPoint(3, 200) << true;
        QTest::newRow("left of body") << QPoint(2, 200) << false;
        // Row 321 is inside at x 9 but not at x 5, because the bottom left corner is cut away.
        QTest::newRow("bottom left corner") << QPoint(5, 321) << false;
        QTest::newRow("bottom row") << QPoint(9, 321) << true;
        QTest::newRow("below bottom") << QPoint(200, 322) << false;
        QTest::newRow("above top") << QPoint(50, 1) << false;
    }
    void windowShape()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        MainWindowFixture f;
        // The form's region and its mask are both compared against mainWindowRegion, so a change
        // to the table reaches the shape through both.
        QCOMPARE(f.form->CoolForm1->windowRegion(), mainWindowRegion());
        QCOMPARE(f.form->mask().contains(point), inside);
    }

    // The prompt window beside the main window: above it where there is
    // room, else below, right, left, else over its top part; always on the
    // screen. Screens of 1280 x 1024, and of 640 x 512 (scale factor 2).
    void promptPlacement_data()
    {
        // main is the main window's frame geometry, screen is the available area, and at is the
        // prompt's expected top left for a 315 x 76 prompt.
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("at");
        const QRect big(0, 0, 1280, 1024);
        const QRect half(0, 0, 640, 512);
        // The rows fit a gap of 8 pixels and an x offset of 50. Here 428 + 50 = 478, and 350 - 76
        // - 8 = 266.
        QTest::newRow("centred: above") << QRect(428, 350, 424, 324) << big << QPoint(478, 266);
        QTest::newRow("moved: follows") << QRect(100, 500, 424, 324) << big << QPoint(150, 416);
        // There is no room above at y 0, so the prompt goes below: 0 + 324 + 8 = 332.
        QTest::newRow("at the top: below") << QRect(428, 0, 424, 324) << big << QPoint(478, 332);
        QTest::newRow("scale 2, centred: above") << QRect(108, 94, 424, 324) << half << QPoint(158, 10);
        QTest::newRow("scale 2, near the top: below") << QRect(108, 40, 424, 324) << half << QPoint(158, 372);
        // The x would be 300 + 50 = 350, but 350 + 315 passes 640. The prompt is slid left to 640
        // - 315 = 325 and, too near the top, placed below at 40 + 324 + 8 = 372.
        QTest::newRow("scale 2, at the right edge: slid in")
            << QRect(300, 40, 424, 324) << half << QPoint(325, 372);
        QTest::newRow("tall as the screen, at the left: right")
            << QRect(0, 0, 424, 512) << QRect(0, 0, 800, 512) << QPoint(432, 0);
        // Neither above nor below fits, and there is no room on the right, so the prompt goes
        // left: 376 - 8 - 315 = 53.
        QTest::newRow("tall as the screen, at the right: left")
            << QRect(376, 0, 424, 512) << QRect(0, 0, 800, 512) << QPoint(53, 0);
        QTest::newRow("no room anywhere: over the top part") << QRect(0, 0, 424, 324) << QRect(0, 0, 424, 324)
                                                              << QPoint(50, 0);
        // Above would start at y -184, so the prompt goes below at -100 + 324 + 8 = 232. Its x of
        // 1150 is pulled back to 1280 - 315 = 965 to stay on the screen.
        QTest::newRow("main window half off the screen") << QRect(1100, -100, 424, 324) << big
                                                         << QPoint(965, 232);
    }
    void promptPlacement()
    {
        QFETCH(QRect, main);
        QFETCH(QRect, screen);
        QFETCH(QPoint, at);
        const QRect place = placePrompt(main, QSize(315, 76), screen);
        QCOMPARE(place.topLeft(), at);
        // Whatever the case, the whole prompt must lie inside the screen area.
        QVERIFY(screen.contains(place));
    }

    // Windows on one display take slots in turn and open offset by them; a
    // closed window's slot is free again; another display has its own.
    void windowSlots()
    {
        // The process id makes the display name unique to this run, so slots taken by other
        // processes running this test cannot shift the indexes.
        const QString display = QStringLiteral("test-%1").arg(QCoreApplication::applicationPid());
        auto first = std::make_unique<WindowSlot>(display);
        WindowSlot second(display);
        WindowSlot elsewhere(display + QStringLiteral("-other"));
        // The first window on a display gets slot 0 and the next one gets slot 1. A different
        // display name counts from 0 on its own.
        QCOMPARE(first->index(), 0);
        QCOMPARE(second.index(), 1);
        QCOMPARE(elsewhere.index(), 0);
        QVERIFY(second.offset() != first->offset());
        // Freeing slot 0 while second still holds slot 1 lets third take slot 0 again, so a freed
        // slot is taken before a new one.
        first.reset();
        WindowSlot third(display);
        QCOMPARE(third.index(), 0);
        // A window system nobody shares (offscreen): always the first place.
        QCOMPARE(WindowSlot(QString()).index(), 0);
        QCOMPARE(WindowSlot(QString()).index(), 0);
    }

    // The window and its prompt get their places while still hidden, and the place of the window
    // must not change when it is shown.
    void placedCentredBeforeShown()
    {
        MainWindowFixture f;
        TForm1& form = *f.form;
        // Moving a window from its show event misleads Qt under a reparenting
        // window manager, so the place is set before the first show.
        const QRect area = form.screen()->availableGeometry();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.geometry().center(), area.center());
        QVERIFY(area.contains(form.Form2->geometry()));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.geometry().center(), area.center());
        // The prompt is shown without activating it, so it does not take the focus from the main
        // window.
        QVERIFY(form.Form2->testAttribute(Qt::WA_ShowWithoutActivating));
    }

    void tabOrder_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("order");
        // A disabled button is passed over.
        QTest::newRow("maps") << "Maps" << QStringList{"br", "bl", "lbs", "bs", "cbmode", "cbod", "bgo", "lbf"};
        QTest::newRow("q1 mods") << "Q1 MODs"
                                 << QStringList{"br", "bl", "badd", "lbs", "bs", "cbmode", "cbod", "bgo", "lbf"};
    }
    // The walk starts on lbf and presses Tab once for each expected name. Because the last
    // expected name is lbf again, the cycle must close where it began.
    void tabOrder()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, order);
        MainWindowFixture f;
        TForm1& form = *f.form;
        f.pickMode(mode);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.lbf->setFocus();
        // QTRY waits for the event loop, since the focus may land only after pending events are
        // handled.
        QTRY_VERIFY(form.lbf->hasFocus());
        QStringList visited;
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            // An editable box has its text field focused; count the box.
            while (w && w != &form && w->parentWidget() != &form)
                w = w->parentWidget();
            visited << (w ? w->objectName() : QString());
        }
        QCOMPARE(visited, order);
    }

    void tooltipsNameTheKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");
        QTest::newRow("bs") << "bs"
                            << "Search 4 Files (Ctrl+F)";
        QTest::newRow("bgo") << "bgo"
                             << "Convert selected Files (Ctrl+Return)";
        QTest::newRow("br") << "br"
                            << "Move to selected (Alt+Right)";
        QTest::newRow("bl") << "bl"
                            << "Move back to found (Alt+Left)";
        QTest::newRow("badd") << "badd"
                              << "Add a MOD folder (Ctrl+D)";
        QTest::newRow("Image1") << "Image1"
                                << "Close";
        QTest::newRow("Image2") << "Image2"
                                << "Minimise";
        // Image3's tip names both mouse uses and Shift+F10, which menuKeyOpensTheWindowMenu checks
        // opens the menu.
        QTest::newRow("Image3") << "Image3"
                                << "Menu: right click; double click closes (Shift+F10)";
    }
    void tooltipsNameTheKeys()
    {
        QFETCH(QString, name);
        QFETCH(QString, tip);
        MainWindowFixture f;
        auto* w = f.form->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->toolTip(), tip);
    }

    // Fixture: found a.bsp, b.bsp with a.bsp marked; selected c.bsp marked.
    void keysWorkTheCommands_data()
    {
        // focus is the object name of the widget focused before the key. found and selected are
        // the lists' display texts afterwards, and prompt is the prompt window's text when the
        // chooser opened, or empty if no chooser opened.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("prompt"); // what the folder chooser was opened for
        const QStringList unchanged{"a.bsp", "b.bsp"};
        const QStringList movedRight{"b.bsp"};
        // Alt+Right works even with focus in the output box. It moves the marked a.bsp over,
        // leaving b.bsp found and a.bsp before c.bsp selected.
        QTest::newRow("Alt+Right") << "cbod" << QKeySequence("Alt+Right") << movedRight << QStringList{"a.bsp", "c.bsp"}
                                   << "";
        QTest::newRow("Alt+Left") << "lbf" << QKeySequence("Alt+Left") << QStringList{"a.bsp", "b.bsp", "c.bsp"}
                                  << QStringList{} << "";
        QTest::newRow("Return in the found list")
            << "lbf" << QKeySequence(Qt::Key_Return) << movedRight << QStringList{"a.bsp", "c.bsp"} << "";
        QTest::newRow("Enter in the found list")
            << "lbf" << QKeySequence(Qt::Key_Enter) << movedRight << QStringList{"a.bsp", "c.bsp"} << "";
        // Plain Return in the selected list changes nothing; converting is Ctrl+Return, which
        // convertKeyClicksConvert checks.
        QTest::newRow("Return in the selected list")
            << "lbs" << QKeySequence(Qt::Key_Return) << unchanged << QStringList{"c.bsp"} << "";
        // Delete or Backspace in the selected list moves its marked entry back to found, which has
        // the same result as Alt+Left.
        QTest::newRow("Delete in the selected list")
            << "lbs" << QKeySequence(Qt::Key_Delete) << QStringList{"a.bsp", "b.bsp", "c.bsp"} << QStringList{} << "";
        QTest::newRow("Backspace in the selected list")
            << "lbs" << QKeySequence(Qt::Key_Backspace) << QStringList{"a.bsp", "b.bsp", "c.bsp"} << QStringList{}
            << "";
        // Delete in the found list leaves both lists as they were.
        QTest::newRow("Delete in the found list")
            << "lbf" << QKeySequence(Qt::Key_Delete) << unchanged << QStringList{"c.bsp"} << "";
        // Ctrl+F empties both lists even though the chooser is cancelled. Its prompt names Quake 1
        // MODS because the mode is Q1 MODs.
        QTest::newRow("Ctrl+F searches") << "lbs" << QKeySequence("Ctrl+F") << QStringList{} << QStringList{}
                                         << "Please specify a directory where I will start my search for Quake 1 MODS";
        // Ctrl+D asks for another MOD folder, and cancelling it leaves the lists as they were.
        QTest::newRow("Ctrl+D adds") << "lbs" << QKeySequence("Ctrl+D") << unchanged << QStringList{"c.bsp"}
                                     << "Please specify the directory of a(nother) Quake 1 MODS";
    }
    void keysWorkTheCommands()
    {
        QFETCH(QString, focus);
        QFETCH(QKeySequence, key);
        QFETCH(QStringList, found);
        QFETCH(QStringList, selected);
        QFETCH(QString, prompt);
        MainWindowFixture f;
        TForm1& form = *f.form;
        f.pickMode("Q1 MODs");
        form.foundList().add({"a.bsp", "/q/a.bsp"});
        form.foundList().add({"b.bsp", "/q/b.bsp"});
        form.foundList().flush();
        form.selectedList().add({"c.bsp", "/q/c.bsp"});
        form.selectedList().flush();
        form.lbf->selectionModel()->select(form.foundList().index(0), QItemSelectionModel::Select);
        form.lbs->selectionModel()->select(form.selectedList().index(0), QItemSelectionModel::Select);
        QString asked;
        TBrowseDirectoryDlg::setChooser([&](QWidget*) {
            asked = form.Form2->promptText();
            return QString(); // cancelled
        });
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* target = form.findChild<QWidget*>(focus);
        target->setFocus();
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        // Only the first key combination of the sequence is sent; each row holds a single key.
        const QKeyCombination combo = key[0];
        QTest::keyClick(focused, combo.key(), combo.keyboardModifiers());
        // QTRY waits because the command may run from a queued event. Rows that open no chooser
        // expect asked to stay empty.
        QTRY_COMPARE(asked, prompt);
        QTRY_COMPARE(MainWindowFixture::displays(form.foundList()), found);
        QCOMPARE(MainWindowFixture::displays(form.selectedList()), selected);
    }

    void convertKeyClicksConvert()
    {
        MainWindowFixture f;
        TForm1& form = *f.form;
        // The spy counts clicked signals from bgo, so a key that works the button shows up as a
        // click.
        QSignalSpy clicks(form.bgo, &QAbstractButton::clicked);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.lbs->setFocus();
        QTest::keyClick(form.lbs, Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(clicks.count(), 1);
        QTest::keyClick(form.lbs, Qt::Key_Escape);
        // The wait gives a late click time to arrive before the count is checked again.
        QTest::qWait(200);
        QCOMPARE(clicks.count(), 1); // Esc stops only while converting
    }

    void menuKeyOpensTheWindowMenu()
    {
        MainWindowFixture f;
        TForm1& form = *f.form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.lbf->setFocus();
        QTest::keyClick(form.lbf, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(form.PopupMenu1->isVisible());
        // Opened by the key, the menu appears at Image3's bottom left corner in global
        // coordinates, not at the pointer as a right click places it.
        QCOMPARE(form.PopupMenu1->pos(), form.Image3->mapToGlobal(QPoint(0, form.Image3->height())));
        form.PopupMenu1->hide();
    }

    void convertShownAsStop()
    {
        MainWindowFixture f;
        TForm1& form = *f.form;
        // The convert glyph is kept so that, after the stop look is undone, the original can be
        // compared pixel for pixel.
        const QImage convertGlyph = form.bgo->glyphStrip().toImage();
        QSignalSpy clicks(form.bgo, &QAbstractButton::clicked);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.lbf->setFocus();

        // Showing convert as stop swaps the glyph, the doubled glyph, the tooltip and the
        // accessible name and description. It also swaps the keys: Ctrl+Return stops clicking and
        // Esc starts.
        form.showConvertAsStop(true);
        QVERIFY(form.isConvertShownAsStop());
        QCOMPARE(form.bgo->glyphStrip().toImage().convertToFormat(QImage::Format_ARGB32),
                 QImage(QString::fromLatin1(skinassets::kStop)).convertToFormat(QImage::Format_ARGB32));
        // The doubled strip is twice 99 x 43, which serves screens with a device pixel ratio of 2.
        QCOMPARE(form.bgo->scaledGlyphStrip().doubled().size(), QSize(198, 86));
        QCOMPARE(form.bgo->toolTip(), QStringLiteral("Stop converting (Esc)"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(form.bgo);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Stop"));
        QVERIFY(a->text(QAccessible::Description).contains(QStringLiteral("Esc")));
        QTest::keyClick(form.lbf, Qt::Key_Return, Qt::ControlModifier); // no longer the convert key
        QTest::qWait(200);
        QCOMPARE(clicks.count(), 0);
        QTest::keyClick(form.lbf, Qt::Key_Escape);
        QTRY_COMPARE(clicks.count(), 1);

        form.showConvertAsStop(false);
        QVERIFY(!form.isConvertShownAsStop());
        QCOMPARE(form.bgo->glyphStrip().toImage(), convertGlyph);
        QCOMPARE(form.bgo->toolTip(), QStringLiteral("Convert selected Files (Ctrl+Return)"));
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Convert"));
        // Once the convert look is back, Esc no longer clicks, so the count stays at the one click
        // that Esc made while stopping.
        QTest::keyClick(form.lbf, Qt::Key_Escape);
        QTest::qWait(200);
        QCOMPARE(clicks.count(), 1);
    }

    void accessibleControls_data()
    {
        // role is the expected QAccessible role, stored as an int so it can go in a data column,
        // and accessibleName is the expected spoken name.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("Image1") << "Image1" << int(QAccessible::Button) << "Close";
        QTest::newRow("Image2") << "Image2" << int(QAccessible::Button) << "Minimise";
        QTest::newRow("Image3") << "Image3" << int(QAccessible::Button) << "Menu";
        QTest::newRow("lbf") << "lbf" << int(QAccessible::List) << "Found";
        QTest::newRow("lbs") << "lbs" << int(QAccessible::List) << "Selected";
        QTest::newRow("br") << "br" << int(QAccessible::Button) << "Move to selected";
        QTest::newRow("bl") << "bl" << int(QAccessible::Button) << "Move back to found";
        QTest::newRow("bs") << "bs" << int(QAccessible::Button) << "Search";
        QTest::newRow("bgo") << "bgo" << int(QAccessible::Button) << "Convert";
        QTest::newRow("badd") << "badd" << int(QAccessible::Button) << "Add MOD folder";
        QTest::newRow("cbmode") << "cbmode" << int(QAccessible::ComboBox) << "Mode";
        QTest::newRow("cbod") << "cbod" << int(QAccessible::ComboBox) << "Output folder";
        QTest::newRow("LabelEffect1") << "LabelEffect1" << int(QAccessible::StaticText) << "found:";
        // The label's spoken name carries the build's version text, the same as its shown text.
        QTest::newRow("LabelEffect3") << "LabelEffect3" << int(QAccessible::StaticText)
                                      << "Version " TRELVIK_VERSION_TEXT;
    }
    void accessibleControls()
    {
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QString, accessibleName);
        MainWindowFixture f;
        auto* w = f.form->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(int(a->role()), role);
        QCOMPARE(a->text(QAccessible::Name), accessibleName);
        // Only editable boxes have a line edit; cbmode is not editable, as typingInModeBox checks,
        // so this part runs for cbod.
        if (auto* box = qobject_cast<QComboBox*>(w); box && box->lineEdit()) {
            // The text field of an editable box, which has the focus, is
            // named for what the box is too.
            a = QAccessible::queryAccessibleInterface(box->lineEdit());
            QCOMPARE(int(a->role()), int(QAccessible::EditableText));
            QCOMPARE(a->text(QAccessible::Name), accessibleName);
        }
    }

    // The window is a frame named after the program; the menu items are
    // spoken as plain words while showing the skin's way of writing them.
    void windowAndMenuAccessible()
    {
        MainWindowFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(f.form.get());
        QCOMPARE(int(window->role()), int(QAccessible::Window));
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Trelvik"));
        // Picking a mode makes the box's accessible value the mode's text.
        f.pickMode("Q1 MODs");
        QAccessibleInterface* mode = QAccessible::queryAccessibleInterface(f.form->cbmode);
        QCOMPARE(mode->text(QAccessible::Name), QStringLiteral("Mode"));
        QCOMPARE(mode->text(QAccessible::Value), QStringLiteral("Q1 MODs"));
        f.form->cbod->setEditText(QStringLiteral("/out"));
        QAccessibleInterface* output = QAccessible::queryAccessibleInterface(f.form->cbod);
        QCOMPARE(output->text(QAccessible::Name), QStringLiteral("Output folder"));
        QCOMPARE(output->text(QAccessible::Value), QStringLiteral("/out"));

        QMenu* menu = f.form->PopupMenu1;
        menu->popup(f.form->mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(menu->isVisible());
        QAccessibleInterface* items = QAccessible::queryAccessibleInterface(menu);
        QCOMPARE(items->childCount(), 6);
        // The spoken name is a plain word, while the action's own text keeps the skin's mixed
        // case.
        QCOMPARE(items->child(0)->text(QAccessible::Name), QStringLiteral("Minimise"));
        QCOMPARE(items->child(1)->text(QAccessible::Name), QStringLiteral("Close"));
        QCOMPARE(int(items->child(1)->role()), int(QAccessible::MenuItem));
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("mInimIzE"));
        QVERIFY(items->child(2)->text(QAccessible::Name).startsWith(QLatin1String("Windows archives")));
        QCOMPARE(items->child(3)->text(QAccessible::Name), QStringLiteral("Linux archives"));
        QCOMPARE(items->child(4)->text(QAccessible::Name), QStringLiteral("Packages for source ports (.pk3, .zip)"));
        QVERIFY(items->child(5)->text(QAccessible::Name).startsWith(QLatin1String("Companions and assets")));
        // Pressing the first menu item through accessibility must minimise the window, just as
        // triggering the action does.
        QAccessibleActionInterface* press = items->child(0)->actionInterface();
        QVERIFY(press);
        press->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(f.form->isMinimized());
    }

    // This walks the window's accessible children and gathers every one without a name, and every
    // button without a description, into one failure message.
    void everyControlHasAName()
    {
        MainWindowFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(f.form.get());
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Trelvik"));
        QStringList unnamed;
        int seen = 0;
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            QObject* o = child->object();
            if (o == f.form->CoolForm1)
                continue; // the skin is the window's own picture, not a control
            ++seen;
            if (child->text(QAccessible::Name).isEmpty())
                unnamed << (o ? o->objectName() : QStringLiteral("?"));
            // Image buttons and hot spots say what they do beyond their name.
            if (child->role() == QAccessible::Button && child->text(QAccessible::Description).isEmpty())
                unnamed << (o ? o->objectName() + QStringLiteral(" (description)") : QStringLiteral("?"));
        }
        // The controls table holds 15 controls besides CoolForm1, so fewer than 15 means a control
        // is missing from the accessible tree.
        QVERIFY(seen >= 15);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
    }

    // The three hot spots are pressed through accessibility in turn. Image3 opens the menu, Image2
    // minimises the window, and Image1 hides it.
    void hotSpotsPressThroughAccessibility()
    {
        MainWindowFixture f;
        TForm1& form = *f.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAccessibleActionInterface* menu = QAccessible::queryAccessibleInterface(form.Image3)->actionInterface();
        QVERIFY(menu);
        menu->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(form.PopupMenu1->isVisible());
        form.PopupMenu1->hide();
        QAccessibleActionInterface* minimise = QAccessible::queryAccessibleInterface(form.Image2)->actionInterface();
        QVERIFY(minimise->actionNames().contains(QAccessibleActionInterface::pressAction()));
        minimise->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(form.isMinimized());
        // The window is brought back between steps, so the close press acts on a window that is
        // shown.
        form.showNormal();
        QAccessibleActionInterface* close = QAccessible::queryAccessibleInterface(form.Image1)->actionInterface();
        close->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!form.isVisible());
    }

    void settingsReachTheModes_data()
    {
        // settings is the content of the settings file, mode is the mode to pick, items is what
        // the output box then lists, and addEnabled is badd's state.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("addEnabled");
        const QByteArray full
            = "[Quake 1]\nPatch=/q1/patch\nMaps=/q1/maps\n[Quake 2]\nPatch=/q2/patch\nMaps=/q2/maps\n";
        // In Maps mode the box lists both games' Maps values, Quake 1 first. The MOD modes list
        // only their own game's Patch value.
        QTest::newRow("maps") << full << "Maps" << QStringList{"/q1/maps", "/q2/maps"} << false;
        QTest::newRow("q1 mods") << full << "Q1 MODs" << QStringList{"/q1/patch"} << true;
        QTest::newRow("q2 mods") << full << "Q2 MODs" << QStringList{"/q2/patch"} << true;
        QTest::newRow("maps, second empty")
            << QByteArray("[Quake 1]\nMaps=/quake/id1/maps\n") << "Maps" << QStringList{"/quake/id1/maps"} << false;
        QTest::newRow("no settings file") << QByteArray() << "Q2 MODs" << QStringList{} << true;
        // Section and key names are matched regardless of letter case.
        QTest::newRow("other letter case")
            << QByteArray("[QUAKE 2]\nPATCH=/p\n") << "Q2 MODs" << QStringList{"/p"} << true;
    }
    void settingsReachTheModes()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, mode);
        QFETCH(QStringList, items);
        QFETCH(bool, addEnabled);
        MainWindowFixture f(settings.isEmpty() ? QByteArray() : settings);
        f.pickMode(mode);
        QCOMPARE(f.form->cbmode->currentText(), mode);
        QCOMPARE(f.outputItems(), items);
        // The values are only offered as items; the box's own text stays empty.
        QCOMPARE(f.form->cbod->currentText(), QString());
        QCOMPARE(f.form->badd->isEnabled(), addEnabled);
    }

    // A settings file that cannot be used, or values in it that cannot: the
    // window's first message, once it is on screen, says which file and why;
    // the defaults are used.
    void unusableSettingsFileTold_data()
    {
        // told is the expected message, with %1 for the settings file's path; an empty told means
        // no message at all. q1Maps is the Q1MapsDir value then in use.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("told"); // %1: the file; empty: no message
        QTest::addColumn<QString>("q1Maps");
        const QString notUsed = QStringLiteral("The settings file \"%1\" is not used: %2.");
        QTest::newRow("good") << QByteArray("[Quake 1]\nMaps=/q1\n") << QString() << "/q1";
        // The explicit length keeps the NUL and the newline after it. Counting "[Quake 1]\n" (10
        // bytes) and "Maps=/q1" (8 bytes) puts the NUL at offset 18.
        QTest::newRow("a NUL byte") << QByteArray("[Quake 1]\nMaps=/q1\0\n", 20)
                                    << notUsed.arg("%1", "it holds a NUL byte (at byte 18)") << "";
        // The whole file is refused, so its good Maps line is not used either and Q1MapsDir is
        // empty.
        QTest::newRow("over 4 MB") << QByteArray("[Quake 1]\nMaps=/q1\n") + QByteArray(4 * 1024 * 1024, ' ')
                                   << notUsed.arg("%1", "it is larger than 4 MB") << "";
        // A bad Target value alone leaves the rest of the file in use, so /q1 is still read, and
        // the target falls back to Windows.
        QTest::newRow("a target that is none") << QByteArray("[Quake 1]\nMaps=/q1\n[Archive]\nTarget=Solaris\n")
                                               << "%1: Target=Solaris is not a target; Windows archives are made."
                                               << "/q1";
        // Both bad values share one message. The message names StallSeconds first even though the
        // file lists Jobs first.
        QTest::newRow("two values, one message")
            << QByteArray("[Archive]\nJobs=abc\nStallSeconds=0\n")
            << "%1: StallSeconds=0 is not a whole number of seconds from 1 up; an archiver silent for 60 seconds "
               "is stopped.\n%1: Jobs=abc is not a whole number from 0 up; one archiver runs per processor."
            << "";
    }
    void unusableSettingsFileTold()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, told);
        QFETCH(QString, q1Maps);
        MainWindowFixture f(settings);
        // Nothing is told before the window is shown, since the message waits until the window is
        // on screen.
        QVERIFY(f.messages.empty());
        f.form->show();
        // None of these rows names a usable target, so Windows is the target in every row.
        QCOMPARE(f.form->packEnvironment().target, ArchiveTarget::Windows);
        QCOMPARE(f.form->suggestions().Q1MapsDir, q1Maps);
        if (told.isEmpty()) {
            // The short wait gives a queued message time to appear before the test checks that
            // none did.
            QTest::qWait(50);
            QVERIFY(f.messages.empty());
            return;
        }
        QTRY_COMPARE(f.messages.size(), std::size_t(1));
        // %1 is filled with the fixture's settings file inside the sandbox.
        QCOMPARE(f.messages[0].text, told.arg(f.at("Omvard.ini")));
        // Hiding and showing the window again must not repeat the message.
        f.form->hide();
        f.form->show();
        QTest::qWait(50);
        QCOMPARE(f.messages.size(), std::size_t(1)); // once only
    }

    // Paths given with trelvik --window: the mode is the first one's kind,
    // and those of that kind join the found list; the rest are named.
    //   maps/a.bsp, maps/B.BSP, maps/notes.txt, q1/ctf/progs.dat,
    //   q2/rogue/gamex86.dll, empty/
    void openPaths_data()
    {
        QTest::addColumn<QStringList>("paths"); // relative to the sandbox
        QTest::addColumn<QString>("mode");      // empty: none chosen
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("told"); // the message's first line; empty: none
        const QString onlyMaps
            = QStringLiteral("Only map files (*.bsp) can be added in this mode; these were left out:");
        const QString onlyMods = QStringLiteral("Only MOD folders can be added in this mode; these were left out:");
        const QString neither = QStringLiteral("These are neither maps nor MOD folders, so they were not added:");
        // Both files are taken whatever their extension's case, and the list reads a.bsp before
        // B.BSP although B.BSP was given first.
        QTest::newRow("maps, any letter case")
            << QStringList{"maps/B.BSP", "maps/a.bsp"} << "Maps" << QStringList{"a.bsp", "B.BSP"} << "";
        QTest::newRow("a Quake MOD") << QStringList{"q1/ctf"} << "Q1 MODs" << QStringList{"ctf"} << "";
        QTest::newRow("a Quake 2 MOD, with a trailing separator")
            << QStringList{"q2/rogue/"} << "Q2 MODs" << QStringList{"rogue"} << "";
        // notes.txt is skipped and q2/rogue, the first usable path, sets Q2 MODs. The map and the
        // Quake 1 MOD are then left out and named in the message.
        QTest::newRow("the first usable one sets the mode")
            << QStringList{"maps/notes.txt", "q2/rogue", "maps/a.bsp", "q1/ctf"} << "Q2 MODs" << QStringList{"rogue"}
            << onlyMods;
        QTest::newRow("a map among MODs is left out")
            << QStringList{"maps/a.bsp", "q1/ctf"} << "Maps" << QStringList{"a.bsp"} << onlyMaps;
        // A folder with no files, a text file and a path that does not exist leave no mode chosen,
        // which gives index -1.
        QTest::newRow("nothing usable") << QStringList{"empty", "maps/notes.txt", "nowhere.bsp"} << "" << QStringList{}
                                        << neither;
    }
    void openPaths()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, mode);
        QFETCH(QStringList, found);
        QFETCH(QString, told);
        MainWindowFixture f;
        for (const char* file :
             {"maps/a.bsp", "maps/B.BSP", "maps/notes.txt", "q1/ctf/progs.dat", "q2/rogue/gamex86.dll"})
            f.box.writeFile(file, "x");
        f.box.makeDir("empty");
        QStringList given;
        for (const QString& p : paths)
            given << f.at(p.toStdString());
        f.form->openPaths(given);
        // findText turns the expected mode into its index, and an empty mode expects -1.
        QCOMPARE(f.form->cbmode->currentIndex(), mode.isEmpty() ? -1 : f.form->cbmode->findText(mode));
        QCOMPARE(MainWindowFixture::displays(f.form->foundList()), found);
        if (told.isEmpty()) {
            QVERIFY(f.messages.empty());
        } else {
            QCOMPARE(f.messages.size(), std::size_t(1));
            // Only the message's first line is fixed; the lines after it name the paths that were
            // left out.
            QVERIFY2(f.messages[0].text.startsWith(told), qPrintable(f.messages[0].text));
        }
    }

    // A relative path is taken from the current folder.
    void openPathsRelative()
    {
        MainWindowFixture f;
        f.box.writeFile("maps/a.bsp", "x");
        const QString before = QDir::currentPath();
        QDir::setCurrent(f.at("maps"));
        f.form->openPaths({QStringLiteral("a.bsp")});
        // The current folder is restored right after the call, so later tests do not inherit it,
        // and the found entry must hold the full path.
        QDir::setCurrent(before);
        QCOMPARE(MainWindowFixture::pathsOf(f.form->foundList()), QStringList{f.at("maps/a.bsp")});
    }

    void modeSwitchDisablesAdd()
    {
        MainWindowFixture f;
        f.pickMode("Q1 MODs");
        QVERIFY(f.form->badd->isEnabled());
        f.pickMode("Maps");
        QVERIFY(!f.form->badd->isEnabled());
    }

    // The mode box takes no typing: a letter that begins a mode picks it
    // (as picking it from the list does), any other key leaves it as it is.
    void typingInModeBox_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("a letter of no mode") << "Maps" << int(Qt::Key_X) << "Maps";
        // M jumps from Q2 MODs to Maps, the mode that begins with that letter.
        QTest::newRow("the first letter of a mode") << "Q2 MODs" << int(Qt::Key_M) << "Maps";
        // With no mode picked, Q picks Q1 MODs, the first mode that begins with Q.
        QTest::newRow("q from no mode") << "" << int(Qt::Key_Q) << "Q1 MODs";
        QTest::newRow("backspace") << "Maps" << int(Qt::Key_Backspace) << "Maps";
        QTest::newRow("x from no mode") << "" << int(Qt::Key_X) << "";
    }
    void typingInModeBox()
    {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(QString, after);
        MainWindowFixture f;
        QVERIFY(!f.form->cbmode->isEditable());
        QCOMPARE(f.form->cbmode->placeholderText(), QStringLiteral("(select mode)"));
        if (!before.isEmpty())
            f.pickMode(before);
        QTest::keyClick(f.form->cbmode, Qt::Key(key));
        QCOMPARE(f.form->cbmode->currentText(), after);
        // The picked mode's suggestions and add button came with it.
        QCOMPARE(f.form->badd->isEnabled(), after.contains(QLatin1String("MODs")));
        if (!after.isEmpty())
            return;
        // With no mode, searching does nothing at all: no prompt, no message.
        bool asked = false;
        TBrowseDirectoryDlg::setChooser([&](QWidget*) {
            asked = true;
            return QString();
        });
        f.form->bsClick();
        QVERIFY(!asked);
        QVERIFY(f.messages.empty());
    }

    // A click anywhere on the mode box opens its list, not only on the arrow.
    void modeBoxOpensOnAnyClick()
    {
        MainWindowFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        // The click lands 12 pixels from the box's left edge, away from the arrow at its right
        // end.
        QTest::mouseClick(f.form->cbmode, Qt::LeftButton, {}, QPoint(12, f.form->cbmode->height() / 2));
        QTRY_VERIFY(f.form->cbmode->view()->isVisible());
        f.form->cbmode->hidePopup();
    }

    void windowCommands()
    {
        MainWindowFixture f;
        TForm1& form = *f.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A single click on Image1 hides the window. A double click on Image3 also hides it, while
        // a single click on Image2 minimises it.
        QTest::mouseClick(form.Image1, Qt::LeftButton);
        QTRY_VERIFY(!form.isVisible());

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseDClick(form.Image3, Qt::LeftButton);
        QTRY_VERIFY(!form.isVisible());

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.Image2, Qt::LeftButton);
        QTRY_VERIFY(form.isMinimized());
    }

    void popupMenu()
    {
        MainWindowFixture f;
        TForm1& form = *f.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A right click on the top-left spot opens the menu at the pointer.
        const QPoint at(5, 6);
        // The context menu event is sent straight to Image3 at local point 5, 6. The menu must pop
        // up at that same point in global coordinates.
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, form.Image3->mapToGlobal(at));
        QCoreApplication::sendEvent(form.Image3, &click);
        QTRY_VERIFY(form.PopupMenu1->isVisible());
        QCOMPARE(form.PopupMenu1->pos(), form.Image3->mapToGlobal(at));
        form.PopupMenu1->hide();

        // The actions are triggered directly, so the menu does not need to be open.
        form.PopupMenu1->actions().at(0)->trigger(); // "mInimIzE"
        QTRY_VERIFY(form.isMinimized());
        form.showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.PopupMenu1->actions().at(1)->trigger(); // "cLoSe"
        QTRY_VERIFY(!form.isVisible());
    }

    // The menu's target items, one per target, show the one the settings
    // file names checked, and choosing one switches the jobs' target for
    // the session; the others are unchecked then.
    void targetItem_data()
    {
        // settings is the file's content, and target is the target that must be checked and in use
        // when the window opens.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<ArchiveTarget>("target");
        QTest::newRow("no settings file") << QByteArray() << ArchiveTarget::Windows;
        QTest::newRow("Target=Linux") << QByteArray("[Archive]\nTarget=Linux\n") << ArchiveTarget::Linux;
        // The Target value is matched regardless of letter case.
        QTest::newRow("Target=windows") << QByteArray("[Archive]\nTarget=windows\n") << ArchiveTarget::Windows;
        QTest::newRow("Target=PACKAGE") << QByteArray("[Archive]\nTarget=PACKAGE\n") << ArchiveTarget::Package;
    }
    void targetItem()
    {
        QFETCH(QByteArray, settings);
        QFETCH(ArchiveTarget, target);
        MainWindowFixture f(settings);
        TForm1& form = *f.form;
        // This maps each target to the object name of its menu action.
        const std::map<ArchiveTarget, QString> names{{ArchiveTarget::Windows, "mTarget"},
                                                     {ArchiveTarget::Linux, "mTargetLinux"},
                                                     {ArchiveTarget::Package, "mTargetPackage"}};
        auto item = [&](ArchiveTarget t) { return form.findChild<QAction*>(names.at(t)); };
        // shows is true only if the environment's target is inUse, every target item is checkable,
        // and only inUse's item is checked.
        auto shows = [&](ArchiveTarget inUse) {
            if (form.packEnvironment().target != inUse)
                return false;
            for (const auto& [t, name] : names)
                if (!item(t)->isCheckable() || item(t)->isChecked() != (t == inUse))
                    return false;
            return true;
        };
        QVERIFY(shows(target));
        // Each target is triggered twice. The second trigger must leave the item checked rather
        // than toggle it off.
        for (const ArchiveTarget chosen : {ArchiveTarget::Package, ArchiveTarget::Linux, ArchiveTarget::Windows}) {
            item(chosen)->trigger();
            QVERIFY(shows(chosen));
            item(chosen)->trigger(); // choosing it again keeps it
            QVERIFY(shows(chosen));
        }
    }

    // The package target chosen from the emblem's menu, as a user does (the
    // menu opened, its item pressed): a MOD's tooltip then says where its
    // zip goes, and a map's where its .pk3 goes.
    //   <box>/quake/ctf/progs.dat, <box>/quake/ad/progs.dat, ad/maps/x.bsp
    void packageChosenFromTheMenu()
    {
        MainWindowFixture f;
        f.box.writeFile("quake/ctf/progs.dat", "progs");
        f.box.writeFile("quake/ad/progs.dat", "progs");
        f.box.writeFile("quake/ad/maps/x.bsp", BspBuilder{MapGame::Quake1, {{0, "{ classname worldspawn }"}}}.build());
        QMenu* menu = f.form->PopupMenu1;
        menu->popup(f.form->mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(menu->isVisible());
        QAccessibleInterface* items = QAccessible::queryAccessibleInterface(menu);
        QAccessibleInterface* package = nullptr;
        // The item is found by its spoken name instead of its place, and pressed through
        // accessibility as a screen reader would.
        for (int i = 0; i < items->childCount(); ++i)
            if (items->child(i)->text(QAccessible::Name) == QLatin1String("Packages for source ports (.pk3, .zip)"))
                package = items->child(i);
        QVERIFY(package);
        package->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // QTRY waits because the press may take effect from a queued event.
        QTRY_COMPARE(f.form->packEnvironment().target, ArchiveTarget::Package);
        menu->hide();
        QVERIFY(f.form->findChild<QAction*>("mTargetPackage")->isChecked());
        // mTarget is the Windows item, which must lose its check when the package target is
        // chosen.
        QVERIFY(!f.form->mTarget->isChecked());

        const std::optional<Entry> mod = modEntry(f.box.path("quake/ctf"), ModeKind::Q1Mods);
        QVERIFY(mod);
        // The MOD's tooltip must end by saying to unzip it in quake/, the folder that holds ctf.
        QVERIFY(
            entryToolTip(*mod, true, f.form->packEnvironment().target).endsWith(QLatin1String("\nunzip it in quake/")));
        // The map's tooltip must say it unpacks as maps/x.bsp and goes into ad/, the folder above
        // maps.
        const QString map = entryToolTip(mapEntry(f.box.path("quake/ad/maps/x.bsp")), true, ArchiveTarget::Package);
        QVERIFY2(map.contains(QLatin1String("unpacks as maps/x.bsp\nput it into ad/")), qPrintable(map));
    }

    // The companions item starts as Companions= says and switches what a
    // map's archive takes along, which its tooltip shows:
    //   <box>/id1/maps/m.bsp, m.lit
    void companionsItem_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("on");
        QTest::newRow("no settings file") << QByteArray() << true;
        QTest::newRow("Companions=No") << QByteArray("[Archive]\nCompanions=No\n") << false;
        QTest::newRow("Companions=yes") << QByteArray("[Archive]\nCompanions=yes\n") << true;
    }
    void companionsItem()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, on);
        MainWindowFixture f(settings);
        TForm1& form = *f.form;
        // A separate sandbox keeps the map apart from the fixture's own folder.
        Sandbox box;
        const PathString map = box.writeFile("id1/maps/m.bsp", BspBuilder{MapGame::Quake1, {{0, "{}"}}}.build());
        box.writeFile("id1/maps/m.lit", "light");
        form.foundList().add({"m.bsp", map});
        form.foundList().flush();
        auto tip = [&] { return form.foundList().data(form.foundList().index(0), Qt::ToolTipRole).toString(); };
        // This expected line names the map's one companion, m.lit. It appears only while
        // companions are on.
        const QString along = QStringLiteral("unpacks as id1/maps/m.bsp with 1 file: maps/m.lit");
        QAction* item = form.mCompanions;
        QVERIFY(item->isCheckable());
        QCOMPARE(item->isChecked(), on);
        QCOMPARE(form.packEnvironment().companions, on);
        QCOMPARE(tip().contains(along), on);

        // After the trigger the same row's tooltip changes without the entry being added again, so
        // the tooltip follows the current setting each time it is read.
        item->trigger();
        QCOMPARE(form.packEnvironment().companions, !on);
        QCOMPARE(tip().contains(along), !on);
    }
};

// QTEST_MAIN supplies main: it creates the application object and runs every test slot in the
// order they are declared.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
