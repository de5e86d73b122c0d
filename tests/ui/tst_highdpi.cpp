// The main window on a screen with a device pixel ratio of 2 (this test runs
// with QT_SCALE_FACTOR=2): the skin and the glyphs are painted from their
// twins of twice the pixels, not pixel-doubled, and the shape is still the
// region table in logical pixels.
#include "MainWindowFixture.h"

#include "components/CoolButton.h"
#include "ui/SkinRegion.h"
#include "ui/assets/SkinAssets.h"

#include <QPainter>

class TestHighDpi : public QObject {
    Q_OBJECT
private slots:
    void paintsTheDoubledArtwork_data()
    {
        QTest::addColumn<QRect>("area"); // logical, in the window
        QTest::addColumn<QString>("twin");
        QTest::addColumn<QPoint>("twinOrigin"); // logical place of the twin's top left
        QTest::newRow("skin, left ear") << QRect(44, 6, 84, 24) << QString::fromLatin1(skinassets::kSkin)
                                        << QPoint(0, 0);
        QTest::newRow("skin, body") << QRect(180, 180, 60, 30) << QString::fromLatin1(skinassets::kSkin)
                                    << QPoint(0, 0);
        // bs at 16,272, 41 x 41, its 33 x 43 glyph centred: at 20,271.
        QTest::newRow("search glyph") << QRect(22, 274, 28, 36) << QString::fromLatin1(skinassets::kSearch)
                                      << QPoint(20, 271);
    }

    void paintsTheDoubledArtwork()
    {
        QFETCH(QRect, area);
        QFETCH(QString, twin);
        QFETCH(QPoint, twinOrigin);
        MainWindowFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        QCOMPARE(f.form->devicePixelRatioF(), 2.0);
        const QImage shot = f.form->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shot.size(), QSize(848, 648));
        QImage art = QImage(ScaledArt::twinPath(twin)).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!art.isNull());
        if (twin != QLatin1String(skinassets::kSkin)) {
            // A glyph is drawn over the skin: compare it composed the same way.
            QImage under = QImage(ScaledArt::twinPath(QString::fromLatin1(skinassets::kSkin)))
                               .convertToFormat(QImage::Format_ARGB32)
                               .copy(QRect(twinOrigin * 2, art.size()));
            QPainter p(&under);
            p.drawImage(0, 0, art);
            p.end();
            art = under;
        }
        // Blending a glyph over the skin may round a channel by a step or two.
        int worst = 0;
        for (int y = area.top() * 2; y < (area.bottom() + 1) * 2; ++y)
            for (int x = area.left() * 2; x < (area.right() + 1) * 2; ++x) {
                const QRgb a = shot.pixel(x, y);
                const QRgb b = art.pixel(x - twinOrigin.x() * 2, y - twinOrigin.y() * 2);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        QVERIFY2(worst <= 3, qPrintable(QString::number(worst)));
    }

    void shapeIsTheRegionTable()
    {
        MainWindowFixture f;
        QCOMPARE(f.form->mask(), mainWindowRegion());
        QCOMPARE(f.form->size(), QSize(424, 324));
    }
};

QTEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
