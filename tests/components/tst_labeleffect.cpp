// The shadowed caption: pale-yellow text with a grey copy 2 px down-right.

#include "components/FontByName.h"
#include "components/LblEffct.h"

#include <QSet>
#include <QTest>

namespace {

using PixelSet = QSet<QPair<int, int>>;

// Collects the coordinates of every pixel that matches the colour exactly. Without antialiasing or
// blending, the sets for ink, shadow and black split the whole image between them, and the checks
// below rely on that.
PixelSet pixelsOf(const QImage& image, const QColor& colour)
{
    PixelSet out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                out.insert({x, y});
    return out;
}

} // namespace

class TestLabelEffect : public QObject {
    Q_OBJECT

private slots:
    // The label on a black host, drawn without antialiasing so that every
    // pixel is exactly text, shadow or background.
    void drawsTextOverShadow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("found:") << QStringLiteral("found:") << 15;
        QTest::newRow("selected:") << QStringLiteral("selected:") << 15;
        QTest::newRow("Version 1.0, small") << QStringLiteral("Version 1.0") << 11;
    }

    void drawsTextOverShadow()
    {
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        // The host fills its background with black, so any pixel the label leaves unpainted reads
        // as exactly black in the grab.
        QWidget host;
        host.setObjectName(QStringLiteral("host"));
        host.resize(161, 25);
        host.setAutoFillBackground(true);
        QPalette pal = host.palette();
        pal.setColor(QPalette::Window, Qt::black);
        host.setPalette(pal);
        TLabelEffect label(&host);
        label.setObjectName(QStringLiteral("label"));
        label.setGeometry(0, 0, 161, 25);
        QFont font = fontByName(QStringLiteral("Comic Sans MS"), pixelSize, true);
        // Without this, glyph edges would blend into colours between ink, grey and black, and the
        // pixel count at the partition check would come up short.
        font.setStyleStrategy(QFont::NoAntialias);
        label.setFont(font);
        label.setText(text);
        QCOMPARE(label.text(), text);

        // Grabbing the host renders it together with its child label, so the image holds the
        // host's background as well as the label's painting.
        const QImage shot = host.grab().toImage();
        const PixelSet ink = pixelsOf(shot, QColor(255, 255, 172));
        const PixelSet shadow = pixelsOf(shot, QColor(128, 128, 128));
        // More than 20 ink pixels guards against text that renders to almost nothing, where the
        // shadow comparison below could pass trivially.
        QVERIFY(ink.size() > 20);
        QVERIFY(!shadow.isEmpty());

        // Every other pixel is background: no highlight, no blending.
        const PixelSet black = pixelsOf(shot, Qt::black);
        // The sum equals 161 × 25 = 4025 only if no pixel has a fourth colour.
        QCOMPARE(ink.size() + shadow.size() + black.size(), shot.width() * shot.height());

        // The shadow is the text moved 2 px down and right, under the text.
        PixelSet moved;
        for (const auto& p : ink)
            moved.insert({p.first + 2, p.second + 2});
        // The shadow shows only where the text does not cover it. For example, ink at (10, 5) puts
        // shadow at (12, 7) unless (12, 7) is itself ink.
        PixelSet expectedShadow = moved - ink;
        QCOMPARE(shadow, expectedShadow);

        // Text and shadow together are centred (within a pixel).
        int left = shot.width(), right = -1, top = shot.height(), bottom = -1;
        for (const auto& p : ink + shadow) {
            left = std::min(left, p.first);
            right = std::max(right, p.first);
            top = std::min(top, p.second);
            bottom = std::max(bottom, p.second);
        }
        // The left margin and the right margin (width − 1 − right) may differ by at most 2. For
        // example, left = 30 and right = 128 give a right margin of 160 − 128 = 32; the difference
        // is 2, so the row passes.
        QVERIFY(std::abs(left - (shot.width() - 1 - right)) <= 2);
        // Vertically, the check asks only that neither the first nor the last row is touched, not
        // that the text is centred.
        QVERIFY(top > 0 && bottom < shot.height() - 1);
    }

    void backgroundIsTransparent()
    {
        QWidget host;
        host.resize(60, 20);
        host.setAutoFillBackground(true);
        QPalette pal = host.palette();
        pal.setColor(QPalette::Window, QColor(10, 60, 90));
        host.setPalette(pal);
        // The host here is a colour other than black, and the label is built with its text at
        // once. The two probed pixels are the host's first and last, where only the host's own
        // fill may show.
        TLabelEffect label(QStringLiteral("x"), &host);
        label.setGeometry(host.rect());
        const QImage shot = host.grab().toImage();
        QCOMPARE(shot.pixelColor(0, 0), QColor(10, 60, 90));
        QCOMPARE(shot.pixelColor(59, 19), QColor(10, 60, 90));
    }
};

QTEST_MAIN(TestLabelEffect)
#include "tst_labeleffect.moc"
