// The skin: covers the form beneath every control, shapes the window, and
// moves it when dragged, keeping the pressed point under the pointer.

#include "components/CoolForm.h"
#include "ui/SkinRegion.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

class TestCoolForm : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        form = new QWidget(nullptr, Qt::FramelessWindowHint);
        form->setObjectName(QStringLiteral("form"));
        form->resize(424, 324);
        // A control created before the skin still ends up above it.
        cover = new QWidget(form);
        cover->setObjectName(QStringLiteral("cover"));
        cover->setGeometry(100, 100, 40, 40);
        skin = new TCoolForm(form);
        QPixmap picture(424, 324);
        picture.fill(QColor(30, 30, 34));
        skin->setPicture(picture);
        skin->setWindowRegion(mainWindowRegion());
        skin->setSystemMoveEnabled(false);
        form->move(200, 150);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    void cleanup() { delete form; }

    void coversFormAtTheBottom()
    {
        QCOMPARE(skin->geometry(), form->rect());
        QCOMPARE(form->childAt(QPoint(120, 120)), cover);
        QCOMPARE(form->childAt(QPoint(200, 200)), skin);
        form->resize(500, 400);
        QCOMPARE(skin->geometry(), QRect(0, 0, 500, 400));
    }

    void shapesTheWindow()
    {
        QCOMPARE(form->mask(), mainWindowRegion());
        skin->setWindowRegion(QRegion());
        QVERIFY(form->mask().isEmpty());
    }

    void drawsThePicture()
    {
        const QImage shot = form->grab().toImage();
        QCOMPARE(shot.pixelColor(200, 200), QColor(30, 30, 34));
    }

    // Press at a point, move twice, release: nothing moves at the press;
    // after each move the window has moved by the pointer's travel, so the
    // pressed point is under it again.
    void dragMovesWindow_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("press");
        QTest::newRow("left button on the body") << int(Qt::LeftButton) << QPoint(200, 200);
        QTest::newRow("right button on the body") << int(Qt::RightButton) << QPoint(200, 200);
        QTest::newRow("left button on the left ear") << int(Qt::LeftButton) << QPoint(80, 12);
        QTest::newRow("middle button on the right ear") << int(Qt::MiddleButton) << QPoint(345, 20);
    }

    void dragMovesWindow()
    {
        QFETCH(int, button);
        QFETCH(QPoint, press);
        const auto b = Qt::MouseButton(button);
        const QPoint start = form->pos();
        QTest::mousePress(skin, b, {}, press);
        QVERIFY(!skin->isDragging());
        QCOMPARE(form->pos(), start);
        QTest::mouseMove(skin, press + QPoint(30, 17));
        QVERIFY(skin->isDragging());
        QCOMPARE(form->pos(), start + QPoint(30, 17));
        // The widget has moved: the same local point again means no travel.
        QTest::mouseMove(skin, press + QPoint(-45, 8));
        QCOMPARE(form->pos(), start + QPoint(30 - 45, 17 + 8));
        QTest::mouseRelease(skin, b, {}, press + QPoint(-45, 8));
        QVERIFY(!skin->isDragging());
        const QPoint after = form->pos();
        QTest::mouseMove(skin, press + QPoint(10, 10));
        QCOMPARE(form->pos(), after);
    }

    // A tap (press and release at once) or a press that wobbles less than
    // the drag distance moves nothing, and the pointer's later travel with
    // no button held moves nothing either.
    void tapMovesNothing_data()
    {
        QTest::addColumn<QPoint>("wobble");
        QTest::newRow("a tap") << QPoint(0, 0);
        const int below = QGuiApplication::styleHints()->startDragDistance() - 1;
        QTest::newRow("a wobble below the drag distance") << QPoint(below, 0);
    }

    void tapMovesNothing()
    {
        QFETCH(QPoint, wobble);
        skin->setSystemMoveEnabled(true);
        const QPoint start = form->pos();
        const QPoint press(80, 12); // an ear
        QTest::mousePress(skin, Qt::LeftButton, {}, press);
        if (!wobble.isNull())
            QTest::mouseMove(skin, press + wobble);
        QTest::mouseRelease(skin, Qt::LeftButton, {}, press + wobble);
        QVERIFY(!skin->isDragging());
        QTest::mouseMove(skin, press + QPoint(60, 40));
        QVERIFY(!skin->isDragging());
        QCOMPARE(form->pos(), start);
    }

    void noDragWhere_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<bool>("draggable");
        QTest::newRow("in the notch") << QPoint(212, 16) << true;
        QTest::newRow("outside a rounded corner") << QPoint(3, 2) << true;
        QTest::newRow("dragging turned off") << QPoint(200, 200) << false;
    }

    void noDragWhere()
    {
        QFETCH(QPoint, press);
        QFETCH(bool, draggable);
        skin->setDraggable(draggable);
        const QPoint start = form->pos();
        QTest::mousePress(skin, Qt::LeftButton, {}, press);
        QVERIFY(!skin->isDragging());
        QTest::mouseMove(skin, press + QPoint(20, 20));
        QTest::mouseRelease(skin, Qt::LeftButton, {}, press + QPoint(20, 20));
        QCOMPARE(form->pos(), start);
    }

    void pressOnAControlDoesNotDrag()
    {
        const QPoint start = form->pos();
        QTest::mousePress(cover, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!skin->isDragging());
        QTest::mouseMove(cover, QPoint(25, 25));
        QTest::mouseRelease(cover, Qt::LeftButton, {}, QPoint(25, 25));
        QCOMPARE(form->pos(), start);
    }

    // Where the window system declines to move the window (as offscreen
    // does), the skin falls back to moving it itself.
    void declinedSystemMoveFallsBack()
    {
        skin->setSystemMoveEnabled(true);
        const QPoint start = form->pos();
        QTest::mousePress(skin, Qt::LeftButton, {}, QPoint(200, 200));
        QTest::mouseMove(skin, QPoint(210, 205));
        if (!skin->isDragging())
            QSKIP("this window system moves windows itself");
        QCOMPARE(form->pos(), start + QPoint(10, 5));
        QTest::mouseRelease(skin, Qt::LeftButton, {}, QPoint(210, 205));
    }

private:
    QWidget* form = nullptr;
    QWidget* cover = nullptr;
    TCoolForm* skin = nullptr;
};

QTEST_MAIN(TestCoolForm)
#include "tst_coolform.moc"
