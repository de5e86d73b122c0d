// Moving entries between the found and the selected list: the arrow buttons,
// drops, and the press rules that start drags.
#include "MainWindowFixture.h"

#include "components/CoolButton.h"

#include <QMimeData>
#include <QUrl>

namespace {

struct Row {
    QString display;
    QString path;
    bool selected;
};
using Rows = QList<Row>;

void fill(TEntryListBox* box, EntryListModel& list, const Rows& rows)
{
    for (const Row& r : rows)
        list.add({r.display, fromDisplay(r.path)});
    list.flush();
    for (const Row& r : rows)
        if (r.selected)
            for (int i = 0; i < list.count(); ++i)
                if (list.at(i).display == r.display && toDisplay(list.at(i).path) == r.path)
                    box->selectionModel()->select(list.index(i), QItemSelectionModel::Select);
}

// "display=path" for each entry, in list order, "*" after a selected one.
QStringList contents(TEntryListBox* box, EntryListModel& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.at(i).display + "=" + toDisplay(list.at(i).path) + (box->isRowSelected(i) ? "*" : "");
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Rows)

class TestTransfers : public QObject {
    Q_OBJECT
private slots:
    void moves_data()
    {
        QTest::addColumn<bool>("right"); // br (found -> selected), else bl
        QTest::addColumn<Rows>("found");
        QTest::addColumn<Rows>("selected");
        QTest::addColumn<QStringList>("foundAfter");
        QTest::addColumn<QStringList>("selectedAfter");

        QTest::newRow("one to its sorted place")
            << true << Rows{{"a.bsp", "/m/a.bsp", false}, {"c.bsp", "/m/c.bsp", true}}
            << Rows{{"b.bsp", "/m/b.bsp", false}} << QStringList{"a.bsp=/m/a.bsp*"}
            << QStringList{"b.bsp=/m/b.bsp", "c.bsp=/m/c.bsp*"};
        QTest::newRow("same text, two paths")
            << true
            << Rows{{"dm1.bsp", "/one/dm1.bsp", true}, {"dm1.bsp", "/two/dm1.bsp", true}, {"e.bsp", "/e", false}}
            << Rows{} << QStringList{"e.bsp=/e*"} << QStringList{"dm1.bsp=/one/dm1.bsp*", "dm1.bsp=/two/dm1.bsp*"};
        QTest::newRow("empty source") << true << Rows{} << Rows{{"b", "/b", false}} << QStringList{}
                                      << QStringList{"b=/b"};
        QTest::newRow("no selection") << true << Rows{{"a", "/a", false}} << Rows{} << QStringList{"a=/a"}
                                      << QStringList{};
        QTest::newRow("everything") << true << Rows{{"a", "/a", true}, {"B", "/B", true}, {"c", "/c", true}}
                                    << Rows{{"b", "/b", false}} << QStringList{}
                                    << QStringList{"a=/a*", "b=/b", "B=/B*", "c=/c*"}; // the one already there stays first
        // The list that gains entries has just them marked, ready to go
        // back with one key; the one that lost them marks the row where its
        // cursor was, or its last row.
        QTest::newRow("back to found, only the arrivals marked")
            << false << Rows{{"a", "/a", true}, {"z", "/z", false}} << Rows{{"m", "/m", true}, {"n", "/n", false}}
            << QStringList{"a=/a", "m=/m*", "z=/z"} << QStringList{"n=/n*"};
        QTest::newRow("the last row left marked after the tail moved")
            << true << Rows{{"a", "/a", false}, {"b", "/b", false}, {"c", "/c", true}, {"d", "/d", true}} << Rows{}
            << QStringList{"a=/a", "b=/b*"} << QStringList{"c=/c*", "d=/d*"};
        QTest::newRow("the same place marked after a middle row moved")
            << true << Rows{{"a", "/a", false}, {"b", "/b", true}, {"c", "/c", false}, {"d", "/d", false}} << Rows{}
            << QStringList{"a=/a", "c=/c*", "d=/d"} << QStringList{"b=/b*"};
    }
    void moves()
    {
        QFETCH(bool, right);
        QFETCH(Rows, found);
        QFETCH(Rows, selected);
        QFETCH(QStringList, foundAfter);
        QFETCH(QStringList, selectedAfter);
        MainWindowFixture f;
        TForm1& form = *f.form;
        fill(form.lbf, form.foundList(), found);
        fill(form.lbs, form.selectedList(), selected);
        if (right)
            QTest::mouseClick(form.br, Qt::LeftButton);
        else
            QTest::mouseClick(form.bl, Qt::LeftButton);
        QCOMPARE(contents(form.lbf, form.foundList()), foundAfter);
        QCOMPARE(contents(form.lbs, form.selectedList()), selectedAfter);
    }

    // Enter in the found list and Delete in the selected list, pressed over
    // and over with no other key between, walk down the lists.
    void keyboardPlaceKept()
    {
        MainWindowFixture f;
        TForm1& form = *f.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        fill(form.lbf, form.foundList(), {{"a", "/a", false}, {"b", "/b", false}, {"c", "/c", false}});
        form.activateWindow();
        form.lbf->setFocus();
        QTest::keyClick(form.lbf, Qt::Key_Home);
        QTest::keyClick(form.lbf, Qt::Key_Return);
        QTest::keyClick(form.lbf, Qt::Key_Return);
        QCOMPARE(contents(form.lbf, form.foundList()), QStringList{"c=/c*"});
        QCOMPARE(contents(form.lbs, form.selectedList()), (QStringList{"a=/a", "b=/b*"}));
        QTest::keyClick(form.lbf, Qt::Key_Return);
        QCOMPARE(form.foundList().count(), 0);
        QCOMPARE(contents(form.lbs, form.selectedList()), (QStringList{"a=/a", "b=/b", "c=/c*"}));

        form.lbs->setFocus();
        QTest::keyClick(form.lbs, Qt::Key_Home);
        QTest::keyClick(form.lbs, Qt::Key_Delete);
        QCOMPARE(contents(form.lbs, form.selectedList()), (QStringList{"b=/b*", "c=/c"}));
        QCOMPARE(contents(form.lbf, form.foundList()), QStringList{"a=/a*"});
        // End works at once: there is a current row to move from.
        QTest::keyClick(form.lbs, Qt::Key_End);
        QTest::keyClick(form.lbs, Qt::Key_Backspace);
        QCOMPARE(contents(form.lbs, form.selectedList()), QStringList{"b=/b*"});
        QCOMPARE(contents(form.lbf, form.foundList()), (QStringList{"a=/a", "c=/c*"}));
        form.lbf->setFocus();
        QTest::keyClick(form.lbf, Qt::Key_Up);
        QCOMPARE(form.lbf->currentIndex().row(), 0);
    }

    void nothingWhileBusy()
    {
        MainWindowFixture f;
        TForm1& form = *f.form;
        fill(form.lbf, form.foundList(), {{"a", "/a", true}});
        fill(form.lbs, form.selectedList(), {{"b", "/b", true}});
        form.SetBusy(false);
        form.brClick();
        form.blClick();
        form.lbsDragDrop(form.lbf);
        form.lbfDragDrop(form.lbs);
        QCOMPARE(contents(form.lbf, form.foundList()), QStringList{"a=/a*"});
        QCOMPARE(contents(form.lbs, form.selectedList()), QStringList{"b=/b*"});
    }

    // Sends a whole drag-enter / move / drop sequence to a list, as a drag
    // from another program (a file manager) does; whether it was taken.
    static bool dropOn(TEntryListBox* box, const QMimeData& mime)
    {
        const QPoint at = box->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box->viewport(), &move);
        if (!enter.isAccepted() || !move.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box->viewport(), &drop);
        return drop.isAccepted();
    }
    static bool dropFiles(TEntryListBox* box, const QStringList& paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        return dropOn(box, mime);
    }

    // Entries dropped on a list: the other list's marked entries come
    // across when the drag came from there; a drop on its own list, or of
    // text from another program, moves nothing.
    void entryDrops()
    {
        MainWindowFixture f;
        TForm1& form = *f.form;
        fill(form.lbf, form.foundList(), {{"a", "/a", true}, {"b", "/b", false}});
        fill(form.lbs, form.selectedList(), {{"s", "/s", true}});
        form.lbfDragDrop(form.lbf); // dragged from the found list back onto it
        form.lbsDragDrop(form.lbs);
        QCOMPARE(contents(form.lbf, form.foundList()), (QStringList{"a=/a*", "b=/b"}));
        QCOMPARE(contents(form.lbs, form.selectedList()), QStringList{"s=/s*"});
        QMimeData text;
        text.setText(QStringLiteral("/anything/at/all"));
        QVERIFY(!dropOn(form.lbs, text));
        QVERIFY(!dropOn(form.lbf, text));
        QCOMPARE(form.selectedList().count(), 1);
        form.lbsDragDrop(form.lbf);
        QCOMPARE(contents(form.lbf, form.foundList()), QStringList{"b=/b*"});
        QCOMPARE(contents(form.lbs, form.selectedList()), (QStringList{"a=/a*", "s=/s"}));
        form.lbfDragDrop(form.lbs);
        QCOMPARE(contents(form.lbf, form.foundList()), (QStringList{"a=/a*", "b=/b"}));

        // While busy a drop does nothing.
        form.SetBusy(false);
        form.lbsDragDrop(form.lbf);
        QCOMPARE(form.selectedList().count(), 1);
    }

    // Files and folders from another program join the list they are dropped
    // on when they fit the mode; a drop with nothing that fits is refused.
    //   maps/dm1.bsp, maps/E2M1.BSP, maps/readme.txt, mods/ctf/progs.dat
    void fileDrops_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("messages");
        QTest::newRow("maps") << "Maps" << QStringList{"maps/dm1.bsp", "maps/E2M1.BSP"} << true
                              << QStringList{"dm1.bsp=maps/dm1.bsp", "E2M1.BSP=maps/E2M1.BSP"} << 0;
        QTest::newRow("a map and a text file: the map, and a word")
            << "Maps" << QStringList{"maps/readme.txt", "maps/dm1.bsp"} << true
            << QStringList{"dm1.bsp=maps/dm1.bsp"} << 1;
        QTest::newRow("only text: refused") << "Maps" << QStringList{"maps/readme.txt"} << false << QStringList{}
                                            << 0;
        QTest::newRow("a folder in Maps mode: refused") << "Maps" << QStringList{"mods/ctf"} << false
                                                        << QStringList{} << 0;
        QTest::newRow("a MOD folder") << "Q1 MODs" << QStringList{"mods/ctf"} << true
                                      << QStringList{"ctf=mods/"} << 0;
        QTest::newRow("a map in MOD mode: refused") << "Q2 MODs" << QStringList{"maps/dm1.bsp"} << false
                                                    << QStringList{} << 0;
        QTest::newRow("no mode: refused") << "" << QStringList{"maps/dm1.bsp"} << false << QStringList{} << 0;
        QTest::newRow("missing file: refused") << "Maps" << QStringList{"maps/gone.bsp"} << false << QStringList{}
                                               << 0;
    }
    void fileDrops()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, dropped);
        QFETCH(bool, taken);
        QFETCH(QStringList, listed);
        QFETCH(int, messages);
        for (bool onSelected : {true, false}) {
            MainWindowFixture f;
            f.box.writeFile("maps/dm1.bsp");
            f.box.writeFile("maps/E2M1.BSP");
            f.box.writeFile("maps/readme.txt");
            f.box.writeFile("mods/ctf/progs.dat");
            if (!mode.isEmpty())
                f.pickMode(mode);
            // What was marked in the other list stays where it is.
            TEntryListBox* other = onSelected ? f.form->lbf : f.form->lbs;
            EntryListModel& otherList = onSelected ? f.form->foundList() : f.form->selectedList();
            fill(other, otherList, {{"marked.bsp", "/m/marked.bsp", true}});
            QStringList paths;
            for (const QString& p : dropped)
                paths << f.at(p.toStdString());
            TEntryListBox* box = onSelected ? f.form->lbs : f.form->lbf;
            EntryListModel& list = onSelected ? f.form->selectedList() : f.form->foundList();
            QCOMPARE(dropFiles(box, paths), taken);
            QStringList want;
            for (const QString& l : listed)
                want << l.section('=', 0, 0) + "=" + f.at(l.section('=', 1).toStdString());
            QCOMPARE(f.pathsOf(list).size(), want.size());
            QStringList got;
            for (int i = 0; i < list.count(); ++i)
                got << list.at(i).display + "=" + toDisplay(list.at(i).path);
            QCOMPARE(got, want);
            QCOMPARE(otherList.count(), 1);
            QCOMPARE(int(f.messages.size()), messages);
        }
    }

    void pressRules()
    {
        MainWindowFixture f;
        TForm1& form = *f.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        fill(form.lbf, form.foundList(),
             {{"a", "/a", false}, {"b", "/b", false}, {"c", "/c", false}, {"d", "/d", false}});
        QWidget* vp = form.lbf->viewport();
        auto centre = [&](int row) { return form.lbf->visualRect(form.foundList().index(row)).center(); };
        const QPoint away(QApplication::startDragDistance() + 5, 0);
        // A press, two moves beyond the drag distance, a release.
        auto pressAndDrag = [&](int row, Qt::KeyboardModifiers mods) {
            QTest::mousePress(vp, Qt::LeftButton, mods, centre(row));
            QTest::mouseMove(vp, centre(row) + away / 2);
            QTest::mouseMove(vp, centre(row) + away);
            QTest::mouseRelease(vp, Qt::LeftButton, mods, centre(row) + away);
        };

        // Click a, Ctrl-click c: a and c selected, no drag.
        QTest::mouseClick(vp, Qt::LeftButton, {}, centre(0));
        QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, centre(2));
        QCOMPARE(form.lbf->selectedRowsAscending(), (std::vector<int>{0, 2}));

        // Press on the selected c and move: a drag starts, both stay selected.
        pressAndDrag(2, Qt::NoModifier);
        QCOMPARE(form.lbf->dragsStarted(), 1);
        QCOMPARE(form.lbf->selectedRowsAscending(), (std::vector<int>{0, 2}));

        // Ctrl-press on d and move: d is toggled in, no drag.
        pressAndDrag(3, Qt::ControlModifier);
        QCOMPARE(form.lbf->dragsStarted(), 1);
        QCOMPARE(form.lbf->selectedRowsAscending(), (std::vector<int>{0, 2, 3}));

        // Shift-press on b and move: the range grows, no drag.
        pressAndDrag(1, Qt::ShiftModifier);
        QCOMPARE(form.lbf->dragsStarted(), 1);

        // A press on an unselected entry selects it alone and drags it.
        QTest::mouseClick(vp, Qt::LeftButton, {}, centre(1));
        QCOMPARE(form.lbf->selectedRowsAscending(), (std::vector<int>{1}));
        pressAndDrag(0, Qt::NoModifier);
        QCOMPARE(form.lbf->dragsStarted(), 2);
        QCOMPARE(form.lbf->selectedRowsAscending(), (std::vector<int>{0}));

        // Ctrl+A selects everything in the focused list.
        form.lbf->setFocus();
        QTest::keyClick(form.lbf, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(form.lbf->selectedRowsAscending(), (std::vector<int>{0, 1, 2, 3}));
    }
};

QTEST_MAIN(TestTransfers)
#include "tst_transfers.moc"
