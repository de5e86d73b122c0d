// The main window's shape: body, two ears, the notch, rounded corners; the
// controls placed on it.

#include "ui/SkinRegion.h"
#include "ui/assets/SkinLayout.h"

#include <QTest>

class TestSkinRegion : public QObject {
    Q_OBJECT

private slots:
    // A QRect built from two points is inclusive, so this box spans x 3..421 and y 2..321: 419
    // pixels wide and 320 high.
    void boundingBox() { QCOMPARE(mainWindowRegion().boundingRect(), QRect(QPoint(3, 2), QPoint(421, 321))); }

    // Rows come mostly in pairs, one pixel on each side of a boundary. For example, (3, 160)
    // inside and (2, 160) outside pin the left edge at exactly x = 3.
    void points_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("body centre") << QPoint(212, 160) << true;
        QTest::newRow("left edge, inside") << QPoint(3, 160) << true;
        QTest::newRow("left edge, outside") << QPoint(2, 160) << false;
        QTest::newRow("right edge, inside") << QPoint(421, 160) << true;
        QTest::newRow("right edge, outside") << QPoint(422, 160) << false;
        QTest::newRow("bottom, inside") << QPoint(212, 321) << true;
        QTest::newRow("bottom, outside") << QPoint(212, 322) << false;
        // On the top row, y = 2, the left ear covers x 9..128 and the right ear x 346..415. Row y
        // = 1 lies above both ears.
        QTest::newRow("left ear top, first") << QPoint(9, 2) << true;
        QTest::newRow("left ear top, before") << QPoint(8, 2) << false;
        QTest::newRow("left ear top, last") << QPoint(128, 2) << true;
        QTest::newRow("left ear top, after") << QPoint(129, 2) << false;
        QTest::newRow("above the ears") << QPoint(60, 1) << false;
        QTest::newRow("right ear top, first") << QPoint(346, 2) << true;
        QTest::newRow("right ear top, before") << QPoint(345, 2) << false;
        QTest::newRow("right ear top, last") << QPoint(415, 2) << true;
        QTest::newRow("right ear top, after") << QPoint(416, 2) << false;
        // Between the ears the shape starts lower. At y = 20 the gap runs over x 132..340; on its
        // last row, y = 31, it has narrowed to 134..336, since the ears' inner sides reach 133 and
        // 337 there. From y = 32 the body is whole.
        QTest::newRow("left ear, inner side") << QPoint(131, 20) << true;
        QTest::newRow("notch, next to left ear") << QPoint(132, 20) << false;
        QTest::newRow("notch, middle") << QPoint(212, 16) << false;
        QTest::newRow("notch, next to right ear") << QPoint(340, 20) << false;
        QTest::newRow("right ear, inner side") << QPoint(341, 20) << true;
        QTest::newRow("notch, last row") << QPoint(212, 31) << false;
        QTest::newRow("under the notch") << QPoint(212, 32) << true;
        QTest::newRow("notch foot, left ear") << QPoint(133, 31) << true;
        QTest::newRow("notch foot, beside left") << QPoint(134, 31) << false;
        QTest::newRow("notch foot, beside right") << QPoint(336, 31) << false;
        QTest::newRow("notch foot, right ear") << QPoint(337, 31) << true;
        // The bounding box's corner pixels themselves are cut away. Each rounded corner is pinned
        // by one pixel inside it and one just outside.
        QTest::newRow("top-left corner cut") << QPoint(3, 2) << false;
        QTest::newRow("top-left rounding") << QPoint(4, 6) << true;
        QTest::newRow("top-left rounding, out") << QPoint(3, 7) << false;
        QTest::newRow("top-right corner cut") << QPoint(421, 2) << false;
        QTest::newRow("top-right rounding") << QPoint(420, 6) << true;
        QTest::newRow("top-right rounding, out") << QPoint(421, 7) << false;
        QTest::newRow("bottom-left rounding") << QPoint(4, 316) << true;
        QTest::newRow("bottom-left rounding, out") << QPoint(3, 316) << false;
        QTest::newRow("bottom-left corner, in") << QPoint(9, 321) << true;
        QTest::newRow("bottom-left corner, out") << QPoint(8, 321) << false;
        QTest::newRow("bottom-right rounding") << QPoint(419, 318) << true;
        QTest::newRow("bottom-right rounding, out") << QPoint(420, 318) << false;
        QTest::newRow("bottom-right corner, in") << QPoint(415, 321) << true;
        QTest::newRow("bottom-right corner, out") << QPoint(416, 321) << false;
    }

    void points()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        // Each row checks a single pixel against the same region.
        QCOMPARE(mainWindowRegion().contains(point), inside);
    }

    // Every control of the main window, where the window and the artwork
    // both place it, lies wholly inside the shape.
    void controlsFit_data()
    {
        // The rectangles come from the skin layout's constants. The row names are those of the
        // controls they place.
        QTest::addColumn<QRect>("place");
        QTest::newRow("Image1 close") << skin::kClose;
        QTest::newRow("Image2 minimise") << skin::kMinimise;
        QTest::newRow("Image3 menu") << skin::kMenu;
        QTest::newRow("LabelEffect1") << skin::kFoundLabel;
        QTest::newRow("LabelEffect2") << skin::kSelectedLabel;
        QTest::newRow("LabelEffect3") << skin::kVersionLabel;
        QTest::newRow("lbf") << skin::kFoundList;
        QTest::newRow("lbs") << skin::kSelectedList;
        QTest::newRow("cbmode") << skin::kModeBox;
        QTest::newRow("cbod") << skin::kOutputBox;
        QTest::newRow("br") << skin::kRightButton;
        QTest::newRow("bl") << skin::kLeftButton;
        QTest::newRow("bs") << skin::kSearchButton;
        QTest::newRow("bgo") << skin::kConvertButton;
        QTest::newRow("badd") << skin::kAddButton;
    }

    void controlsFit()
    {
        QFETCH(QRect, place);
        // Intersecting with the region and comparing the result with the whole rectangle fails if
        // even one pixel of a control lies in the notch, past an ear or in a rounded corner.
        QCOMPARE(mainWindowRegion().intersected(place), QRegion(place));
    }
};

QTEST_MAIN(TestSkinRegion)
#include "tst_skinregion.moc"
