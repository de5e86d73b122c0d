// The image button: which glyph shows in which state, clicks, focus.

#include "components/CoolButton.h"

#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The three colours differ widely in every channel, so one sampled pixel shows which image was
// painted.
const QColor kUp(200, 20, 20);
const QColor kDisabled(20, 200, 20);
const QColor kPressed(20, 20, 200);

// Three flat images of 33 x 43: red (up), green (disabled), blue (pressed).
QPixmap flatStrip()
{
    // 99 = 3 × 33, so the strip holds the images side by side: up at x 0, disabled at x 33,
    // pressed at x 66.
    QPixmap strip(99, 43);
    QPainter p(&strip);
    p.fillRect(0, 0, 33, 43, kUp);
    p.fillRect(33, 0, 33, 43, kDisabled);
    p.fillRect(66, 0, 33, 43, kPressed);
    return strip;
}

// Grabs the widget and samples its middle. At 41 × 43 that is (20, 21), which lies inside the
// painted image whatever margin surrounds it.
QColor centrePixel(QWidget* w)
{
    const QImage shot = w->grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

} // namespace

class TestCoolButton : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function, so each one starts with a fresh host, the edit ahead of the
    // button in creation order, and the flat strip. The 41 × 43 size matches the image height and
    // leaves 4 columns of margin on each side.
    void init()
    {
        host = new QWidget;
        host->setObjectName(QStringLiteral("host"));
        auto* layout = new QVBoxLayout(host);
        edit = new QLineEdit(host);
        edit->setObjectName(QStringLiteral("edit"));
        button = new TCoolButton(host);
        button->setObjectName(QStringLiteral("button"));
        button->setGlyphStrip(flatStrip());
        button->setFixedSize(41, 43);
        layout->addWidget(edit);
        layout->addWidget(button);
        host->show();
        // Grabs, mouse events and focus checks are only meaningful once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(host));
    }

    // Deleting the host also deletes the edit and the button, which are its children.
    void cleanup() { delete host; }

    void showsImageOfState_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("press");
        QTest::addColumn<QColor>("expected");
        QTest::addColumn<int>("glyph");
        // The hover row expects the up image as well, since being under the mouse picks no other
        // glyph. The last row presses a disabled button, which must stay on the disabled image.
        QTest::newRow("up") << true << false << false << kUp << int(TCoolButton::Glyph::Up);
        QTest::newRow("under the mouse") << true << true << false << kUp << int(TCoolButton::Glyph::Up);
        QTest::newRow("pressed") << true << true << true << kPressed << int(TCoolButton::Glyph::Pressed);
        QTest::newRow("disabled") << false << false << false << kDisabled << int(TCoolButton::Glyph::Disabled);
        QTest::newRow("disabled, pressed on")
            << false << true << true << kDisabled << int(TCoolButton::Glyph::Disabled);
    }

    void showsImageOfState()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, hover);
        QFETCH(bool, press);
        QFETCH(QColor, expected);
        QFETCH(int, glyph);
        // Enabled is set before any mouse event, so the press in the disabled rows reaches a
        // button that is already disabled.
        button->setEnabled(enabled);
        const QPoint centre = button->rect().center();
        if (hover)
            QTest::mouseMove(button, centre);
        if (press)
            QTest::mousePress(button, Qt::LeftButton, {}, centre);
        // Both the reported glyph and the painted pixel are checked, so the state and the drawing
        // must agree.
        QCOMPARE(int(button->currentGlyph()), glyph);
        QCOMPARE(centrePixel(button), expected);
        if (press)
            QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
        // After the release, or when there was no press, the button is back on the up image, or on
        // the disabled one in the disabled rows.
        QCOMPARE(centrePixel(button), enabled ? kUp : kDisabled);
    }

    void glyphIsCentredAndCroppedEvenly()
    {
        // 33 x 43 images in a 41 x 41 button: 4 columns of margin on each
        // side, one row cut at the top and at the bottom.
        button->setFixedSize(41, 41);
        const QImage shot = button->grab().toImage();
        // (4, 0) is the top row of the first glyph column, and (36, 40) is the bottom row of the
        // last one: 4 + 33 − 1 = 36 and 41 − 1 = 40.
        QCOMPARE(shot.pixelColor(4, 0), kUp);
        QCOMPARE(shot.pixelColor(36, 40), kUp);
        // Columns 3 and 37 are the margin columns just outside the glyph.
        QVERIFY(shot.pixelColor(3, 20) != kUp);
        QVERIFY(shot.pixelColor(37, 20) != kUp);
    }

    void clicksOnlyWhenEnabled_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("clicks");
        QTest::newRow("enabled") << true << 1;
        // A click on a disabled button emits no clicked signal.
        QTest::newRow("disabled") << false << 0;
    }

    void clicksOnlyWhenEnabled()
    {
        QFETCH(bool, enabled);
        QFETCH(int, clicks);
        button->setEnabled(enabled);
        QSignalSpy spy(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(spy.count(), clicks);
    }

    void disabledWhilePressedDoesNotClick()
    {
        QSignalSpy spy(button, &QAbstractButton::clicked);
        const QPoint centre = button->rect().center();
        QTest::mousePress(button, Qt::LeftButton, {}, centre);
        // A press without a release holds the button down.
        QVERIFY(button->isDown());
        button->setEnabled(false);
        // Disabling drops the down state. The later release then has nothing to complete, and once
        // the button is enabled again it paints the up image rather than the pressed one.
        QVERIFY(!button->isDown());
        QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
        button->setEnabled(true);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(centrePixel(button), kUp);
    }

    void clickLeavesTheFocusWhereItWas()
    {
        // Focus only moves inside an active window. QTRY_VERIFY allows for focus arriving late
        // after activation.
        host->activateWindow();
        edit->setFocus();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // A mouse click must not move the focus onto the button.
        QVERIFY(!button->hasFocus());
        QTRY_VERIFY(edit->hasFocus());
    }

    void tabFocusesAndKeysPress_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("clicks");
        QTest::newRow("space") << int(Qt::Key_Space) << true << 1;
        QTest::newRow("return") << int(Qt::Key_Return) << true << 1;
        QTest::newRow("enter") << int(Qt::Key_Enter) << true << 1;
        QTest::newRow("another key") << int(Qt::Key_A) << true << 0;
        QTest::newRow("return while disabled") << int(Qt::Key_Return) << false << 0;
    }

    void tabFocusesAndKeysPress()
    {
        QFETCH(int, key);
        QFETCH(bool, enabled);
        QFETCH(int, clicks);
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host));
        edit->setFocus();
        // Tab from the edit reaches the button, the next widget in creation order.
        QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_VERIFY(button->hasFocus());
        // Enabled is set after focus arrives, so the disabled row sends its key to a button that
        // is focused but disabled.
        button->setEnabled(enabled);
        QSignalSpy spy(button, &QAbstractButton::clicked);
        QTest::keyClick(button, Qt::Key(key));
        // QTRY_COMPARE passes at once when zero clicks are expected. The wait and the second check
        // below make sure a late click is counted too.
        QTRY_COMPARE(spy.count(), clicks);
        QTest::qWait(200); // an animated click would land by now
        QCOMPARE(spy.count(), clicks);
    }

    void focusShowsARing()
    {
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host));
        const QRect ring = button->focusRingRect();
        // The ring lies within the button's own rectangle, so a grab of the button captures it.
        QVERIFY(button->rect().contains(ring));
        // The ring lies just outside the glyph's plate: on the flat test
        // strip, the ring's corner-free left edge is at the strip's edge.
        const QPoint onRing(ring.left(), ring.center().y());
        // The same pixel is sampled before focus, with focus and after focus leaves. It must
        // change and then return, so the ring is painted only while the button has focus.
        const QColor before = button->grab().toImage().pixelColor(onRing);
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(button->hasFocus());
        const QColor focused = button->grab().toImage().pixelColor(onRing);
        // On failure the message shows the colour that was found.
        QVERIFY2(focused != before, qPrintable(focused.name()));
        edit->setFocus();
        QTRY_VERIFY(!button->hasFocus());
        QCOMPARE(button->grab().toImage().pixelColor(onRing), before);
    }

    void paintsTheDoubledStripOnDenseScreens()
    {
        // A twin of twice the pixels whose up image is yellow where the
        // plain strip is red: which one a ratio picks shows in its colour.
        QPixmap twin(198, 86);
        twin.fill(Qt::yellow);
        button->setGlyphStrip(ScaledArt(flatStrip(), twin));
        const QPixmap at1 = button->glyph(TCoolButton::Glyph::Up, 1.0);
        const QPixmap at2 = button->glyph(TCoolButton::Glyph::Up, 2.0);
        // At ratio 1 the plain strip is cut into images 99 / 3 = 33 wide.
        QCOMPARE(at1.size(), QSize(33, 43));
        QCOMPARE(at1.toImage().pixelColor(5, 5), kUp);
        // At ratio 2 the twin is cut into 198 / 3 = 66 by 86 images. Each is marked with ratio 2,
        // so it still lays out as 33 × 43.
        QCOMPARE(at2.size(), QSize(66, 86));
        QCOMPARE(at2.devicePixelRatio(), 2.0);
        QCOMPARE(at2.deviceIndependentSize(), QSizeF(33, 43));
        QCOMPARE(at2.toImage().pixelColor(5, 5), QColor(Qt::yellow));
        // A twin of the wrong size is not used.
        QPixmap wrong(100, 86);
        button->setGlyphStrip(ScaledArt(flatStrip(), wrong));
        // 100 × 86 is not twice 99 × 43, so ratio 2 falls back to the plain strip's 33 × 43 image.
        QCOMPARE(button->glyph(TCoolButton::Glyph::Up, 2.0).size(), QSize(33, 43));
    }

    void sizeHintIsOneImage()
    {
        // The size hint is one image of the strip, not the whole 99 × 43 strip.
        QCOMPARE(button->sizeHint(), QSize(33, 43));
        QPixmap odd(100, 41);
        odd.fill(Qt::black);
        button->setGlyphStrip(odd);
        // 100 / 3 gives 33 with one column left over, and the height follows the strip's 41.
        QCOMPARE(button->glyph(TCoolButton::Glyph::Pressed).size(), QSize(33, 41));
    }

private:
    // The three pointers are owned only through the host: init rebuilds all of them and cleanup
    // deletes the host.
    QWidget* host = nullptr;
    QLineEdit* edit = nullptr;
    TCoolButton* button = nullptr;
};

QTEST_MAIN(TestCoolButton)
#include "tst_coolbutton.moc"
