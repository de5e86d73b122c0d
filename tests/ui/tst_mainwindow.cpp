// The main window as built: controls, shape, focus order, settings, modes.
#include "MainWindowFixture.h"

#include "components/CoolButton.h"
#include "components/CoolForm.h"
#include "components/LblEffct.h"
#include "core/EntryListModel.h"
#include "ui/EntryListBox.h"
#include "ui/HotSpot.h"
#include "ui/SkinRegion.h"
#include "ui/Unit2.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Image1") << "Image1" << QRect(384, 8, 25, 25) << true;
        QTest::newRow("Image2") << "Image2" << QRect(352, 8, 25, 25) << true;
        QTest::newRow("Image3") << "Image3" << QRect(16, 8, 25, 25) << true;
        QTest::newRow("LabelEffect1") << "LabelEffect1" << QRect(16, 32, 161, 25) << true;
        QTest::newRow("br") << "br" << QRect(192, 96, 41, 43) << true;
        QTest::newRow("LabelEffect2") << "LabelEffect2" << QRect(248, 32, 161, 25) << true;
        QTest::newRow("bs") << "bs" << QRect(16, 272, 41, 41) << true;
        QTest::newRow("bgo") << "bgo" << QRect(368, 272, 41, 41) << true;
        QTest::newRow("bl") << "bl" << QRect(192, 132, 41, 43) << true;
        QTest::newRow("LabelEffect3") << "LabelEffect3" << QRect(56, 301, 313, 17) << true;
        QTest::newRow("badd") << "badd" << QRect(184, 216, 57, 41) << false;
        QTest::newRow("lbf") << "lbf" << QRect(16, 56, 161, 209) << true;
        QTest::newRow("lbs") << "lbs" << QRect(248, 56, 161, 209) << true;
        QTest::newRow("cbmode") << "cbmode" << QRect(56, 272, 113, 27) << true;
        QTest::newRow("cbod") << "cbod" << QRect(176, 272, 193, 27) << true;
        QTest::newRow("CoolForm1") << "CoolForm1" << QRect(0, 0, 424, 324) << true;
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(bool, enabled);
        MainWindowFixture f;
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
        QCOMPARE(form.CoolForm1->picture().size(), QSize(424, 324));
        QCOMPARE(form.LabelEffect1->text(), QStringLiteral("found:"));
        QCOMPARE(form.LabelEffect2->text(), QStringLiteral("selected:"));
        QCOMPARE(form.LabelEffect3->text(), QStringLiteral("Version 1.0"));
        QCOMPARE(form.LabelEffect1->font().pixelSize(), 15);
        QCOMPARE(form.LabelEffect3->font().pixelSize(), 11);
        QCOMPARE(form.bs->toolTip(), QStringLiteral("Search 4 Files"));
        QCOMPARE(form.bgo->toolTip(), QStringLiteral("Convert selected Files"));
        QCOMPARE(form.br->glyphStrip().size(), QSize(99, 43));
        QCOMPARE(form.badd->glyphStrip().size(), QSize(156, 41));
        QCOMPARE(form.cbmode->currentText(), QStringLiteral("(select mode)"));
        QCOMPARE(form.cbmode->count(), 3);
        QCOMPARE(form.cbmode->itemText(0), QStringLiteral("Maps"));
        QCOMPARE(form.cbmode->itemText(1), QStringLiteral("Q1 MODs"));
        QCOMPARE(form.cbmode->itemText(2), QStringLiteral("Q2 MODs"));
        QCOMPARE(form.cbmode->font().pixelSize(), 13);
        QVERIFY(form.cbmode->font().bold());
        QCOMPARE(form.cbod->currentText(), QStringLiteral("(enter output directory)"));
        QCOMPARE(form.cbod->count(), 0);
        QCOMPARE(form.lbf->font().pixelSize(), 11);
        QCOMPARE(form.lbf->sizeHintForRow(0), -1); // empty list
        QCOMPARE(form.lbf->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(form.lbf->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(form.lbf->palette().color(QPalette::Text), QColor(255, 255, 172));
        const QList<QAction*> items = form.PopupMenu1->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), QStringLiteral("mInimIzE"));
        QCOMPARE(items[1]->text(), QStringLiteral("cLoSe"));
        QCOMPARE(items[2]->objectName(), QStringLiteral("mTarget"));
        QVERIFY(form.Form2->isHidden());
        QCOMPARE(form.Form2->size(), QSize(315, 76));
        QCOMPARE(form.Form2->pos(), QPoint(350, 102));
        QVERIFY(form.Form2->windowFlags() & Qt::WindowStaysOnTopHint);
        for (TCoolButton* b : {form.br, form.bl, form.bs, form.bgo, form.badd})
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }

    void entryRowsAre13PixelsHigh()
    {
        MainWindowFixture f;
        f.form->foundList().add({"dm1.bsp", "/q/dm1.bsp"});
        f.form->foundList().flush();
        QCOMPARE(f.form->lbf->sizeHintForRow(0), 13);
    }

    void windowShape_data()
    {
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
        QCOMPARE(f.form->CoolForm1->windowRegion(), mainWindowRegion());
        QCOMPARE(f.form->mask().contains(point), inside);
    }

    void tabOrder()
    {
        MainWindowFixture f;
        TForm1& form = *f.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        form.lbf->setFocus();
        QTRY_VERIFY(form.lbf->hasFocus());
        QList<QWidget*> visited;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            // An editable box has its text field focused; count the box.
            while (w && w != &form && !qobject_cast<QComboBox*>(w) && !qobject_cast<TEntryListBox*>(w))
                w = w->parentWidget();
            visited << w;
        }
        QCOMPARE(visited, (QList<QWidget*>{form.lbs, form.cbmode, form.cbod, form.lbf}));
    }

    void settingsReachTheModes_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("addEnabled");
        const QByteArray full
            = "[Quake 1]\nPatch=/q1/patch\nMaps=/q1/maps\n[Quake 2]\nPatch=/q2/patch\nMaps=/q2/maps\n";
        QTest::newRow("maps") << full << "Maps" << QStringList{"/q1/maps", "/q2/maps"} << false;
        QTest::newRow("q1 mods") << full << "Q1 MODs" << QStringList{"/q1/patch"} << true;
        QTest::newRow("q2 mods") << full << "Q2 MODs" << QStringList{"/q2/patch"} << true;
        QTest::newRow("maps, second empty")
            << QByteArray("[Quake 1]\nMaps=/quake/id1/maps\n") << "Maps" << QStringList{"/quake/id1/maps", ""} << false;
        QTest::newRow("no settings file") << QByteArray() << "Q2 MODs" << QStringList{""} << true;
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
        QCOMPARE(f.form->cbod->currentText(), QStringLiteral("(enter output directory)"));
        QCOMPARE(f.form->badd->isEnabled(), addEnabled);
    }

    void modeSwitchDisablesAdd()
    {
        MainWindowFixture f;
        f.pickMode("Q1 MODs");
        QVERIFY(f.form->badd->isEnabled());
        f.pickMode("Maps");
        QVERIFY(!f.form->badd->isEnabled());
    }

    void typingInModeBoxSnapsBack_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("a letter of no mode") << int(Qt::Key_X);
        QTest::newRow("the first letter of a mode") << int(Qt::Key_M);
        QTest::newRow("backspace") << int(Qt::Key_Backspace);
    }
    void typingInModeBoxSnapsBack()
    {
        QFETCH(int, key);
        MainWindowFixture f;
        f.pickMode("Maps");
        f.form->cbmode->lineEdit()->selectAll();
        QTest::keyClick(f.form->cbmode->lineEdit(), Qt::Key(key));
        QCOMPARE(f.form->cbmode->currentText(), QStringLiteral("(select mode)"));
        // Searching now does nothing at all: no prompt, no message.
        bool asked = false;
        TBrowseDirectoryDlg::setChooser([&](QWidget*) {
            asked = true;
            return QString();
        });
        f.form->bsClick();
        QVERIFY(!asked);
        QVERIFY(f.messages.empty());
    }

    void windowCommands()
    {
        MainWindowFixture f;
        TForm1& form = *f.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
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
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, form.Image3->mapToGlobal(at));
        QCoreApplication::sendEvent(form.Image3, &click);
        QTRY_VERIFY(form.PopupMenu1->isVisible());
        QCOMPARE(form.PopupMenu1->pos(), form.Image3->mapToGlobal(at));
        form.PopupMenu1->hide();

        form.PopupMenu1->actions().at(0)->trigger(); // "mInimIzE"
        QTRY_VERIFY(form.isMinimized());
        form.showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.PopupMenu1->actions().at(1)->trigger(); // "cLoSe"
        QTRY_VERIFY(!form.isVisible());
    }

    // The menu's target item shows the target from the settings file and
    // switches the jobs' target for the session.
    void targetItem_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("windows");
        QTest::newRow("no settings file") << QByteArray() << true;
        QTest::newRow("Target=Linux") << QByteArray("[Archive]\nTarget=Linux\n") << false;
        QTest::newRow("Target=windows") << QByteArray("[Archive]\nTarget=windows\n") << true;
    }
    void targetItem()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, windows);
        MainWindowFixture f(settings);
        TForm1& form = *f.form;
        QAction* item = form.mTarget;
        auto inUse = [&] { return form.packEnvironment().target == ArchiveTarget::Windows; };
        QVERIFY(item->isCheckable());
        QCOMPARE(item->isChecked(), windows);
        QCOMPARE(inUse(), windows);
        QCOMPARE(item->text().contains(QLatin1String("Linux")), !windows);

        item->trigger();
        QCOMPARE(item->isChecked(), !windows);
        QCOMPARE(inUse(), !windows);
        QCOMPARE(item->text().contains(QLatin1String("Linux")), windows);
        item->trigger();
        QCOMPARE(inUse(), windows);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
