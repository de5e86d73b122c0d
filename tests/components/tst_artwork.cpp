// The artwork compiled into the UI library: present, of the exact sizes, the
// skin an 8-bit indexed bitmap, and the three images of each strip distinct;
// the controls' style sheets, with every colour they name filled in.

#include "components/ScaledArt.h"
#include "ui/assets/ArtworkCheck.h"
#include "ui/assets/SkinAssets.h"
#include "ui/assets/SkinLayout.h"
#include "ui/assets/SkinStyleSheet.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

// Every resource is read through its skinassets path constant, and each check fails if the
// resource is not compiled in.
class TestArtwork : public QObject {
    Q_OBJECT

private slots:
    void skin()
    {
        const QImage image(QString::fromLatin1(skinassets::kSkin));
        QVERIFY(!image.isNull());
        // The skin must have exactly these pixel dimensions and keep an 8-bit indexed format with
        // at most 256 palette colours.
        QCOMPARE(image.size(), QSize(424, 324));
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QVERIFY(image.colorCount() <= 256);
    }

    // Each strip holds three images of equal width side by side, and each row gives the strip's
    // full size.
    void strips_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("br") << QString::fromLatin1(skinassets::kRight) << QSize(99, 43);
        QTest::newRow("bl") << QString::fromLatin1(skinassets::kLeft) << QSize(99, 43);
        QTest::newRow("bs") << QString::fromLatin1(skinassets::kSearch) << QSize(99, 43);
        QTest::newRow("bgo") << QString::fromLatin1(skinassets::kConvert) << QSize(99, 43);
        // The add strip is wider than the rest: 156 / 3 gives three images 52 pixels wide.
        QTest::newRow("badd") << QString::fromLatin1(skinassets::kAdd) << QSize(156, 41);
        QTest::newRow("bgo as stop") << QString::fromLatin1(skinassets::kStop) << QSize(99, 43);
    }

    void strips()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage strip(path);
        QVERIFY(!strip.isNull());
        QCOMPARE(strip.size(), size);
        // For a 99-wide strip w is 33, so the three images start at x 0, 33 and 66.
        const int w = size.width() / 3;
        const QImage up = strip.copy(0, 0, w, size.height());
        const QImage disabled = strip.copy(w, 0, w, size.height());
        const QImage pressed = strip.copy(2 * w, 0, w, size.height());
        // The three images must differ from one another pairwise, or two button states would look
        // the same.
        QVERIFY(up != disabled);
        QVERIFY(up != pressed);
        QVERIFY(disabled != pressed);
    }

    // Every picture has a twin of exactly twice the pixels, drawn rather than
    // scaled: somewhere in it a 2 x 2 block is not one colour.
    void doubledTwins_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("skin") << QString::fromLatin1(skinassets::kSkin);
        QTest::newRow("br") << QString::fromLatin1(skinassets::kRight);
        QTest::newRow("bl") << QString::fromLatin1(skinassets::kLeft);
        QTest::newRow("bs") << QString::fromLatin1(skinassets::kSearch);
        QTest::newRow("bgo") << QString::fromLatin1(skinassets::kConvert);
        QTest::newRow("badd") << QString::fromLatin1(skinassets::kAdd);
        QTest::newRow("bgo as stop") << QString::fromLatin1(skinassets::kStop);
    }

    // A twin path that loads as nothing fails here, and the message names that path.
    void doubledTwins()
    {
        QFETCH(QString, path);
        const QImage base(path);
        const QImage twin(ScaledArt::twinPath(path));
        QVERIFY2(!twin.isNull(), qPrintable(ScaledArt::twinPath(path)));
        // The twin must be exactly twice the base in each direction and in the same pixel format.
        QCOMPARE(twin.size(), base.size() * 2);
        QCOMPARE(twin.format(), base.format());
        bool finer = false;
        // This scans 2 x 2 blocks aligned on even coordinates and stops at the first block that is
        // not one colour. A twin made by doubling each pixel has only uniform blocks and fails.
        for (int y = 0; y + 1 < twin.height() && !finer; y += 2)
            for (int x = 0; x + 1 < twin.width() && !finer; x += 2) {
                const QRgb c = twin.pixel(x, y);
                finer = twin.pixel(x + 1, y) != c || twin.pixel(x, y + 1) != c || twin.pixel(x + 1, y + 1) != c;
            }
        QVERIFY(finer);
        // The loaded art's doubled image carries a device pixel ratio of 2. At ratio 2 it keeps
        // the base's logical size, and at ratio 1 it uses ratio 1.
        const ScaledArt art = ScaledArt::load(path);
        QCOMPARE(art.doubled().devicePixelRatio(), 2.0);
        QCOMPARE(art.forRatio(2.0).deviceIndependentSize(), QSizeF(base.size()));
        QCOMPARE(art.forRatio(1.0).devicePixelRatio(), 1.0);
    }

    void icons_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        QTest::newRow("16") << QString::fromLatin1(skinassets::kIcon16) << 16;
        QTest::newRow("32") << QString::fromLatin1(skinassets::kIcon32) << 32;
        QTest::newRow("48") << QString::fromLatin1(skinassets::kIcon48) << 48;
        QTest::newRow("64") << QString::fromLatin1(skinassets::kIcon64) << 64;
        QTest::newRow("128") << QString::fromLatin1(skinassets::kIcon128) << 128;
        QTest::newRow("256") << QString::fromLatin1(skinassets::kIcon256) << 256;
    }

    void icons()
    {
        QFETCH(QString, path);
        QFETCH(int, size);
        const QImage icon(path);
        // Each icon must be square at its row's size and carry an alpha channel.
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
    }

    // A colour name the sheet gets wrong would leave "@name@" in it, which Qt
    // drops with the whole rule: the control would lose its look silently.
    void styleSheets_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QColor>("colour");
        // Each row gives a sheet, the selector of one rule in it, and a colour that rule must
        // name.
        QTest::newRow("drop-down boxes") << QString::fromLatin1(skinassets::kDropDownStyle) << "QComboBox"
                                         << skin::kPaleYellow;
        QTest::newRow("lists") << QString::fromLatin1(skinassets::kListStyle) << "QListView:focus"
                               << skin::kFocusEdge;
    }

    void styleSheets()
    {
        QFETCH(QString, path);
        QFETCH(QString, selector);
        QFETCH(QColor, colour);
        const QString sheet = skinassets::skinStyleSheet(path.toLatin1().constData());
        QVERIFY(!sheet.isEmpty());
        // No @ anywhere means every colour placeholder in the sheet was filled in.
        QVERIFY2(!sheet.contains(QLatin1Char('@')), qPrintable(sheet));
        // The selector is escaped so that characters such as : match literally. The rule body is
        // captured up to the first closing brace.
        const QRegularExpression rule(QRegularExpression::escape(selector) + QStringLiteral(R"(\s*\{([^}]*)\})"));
        const QRegularExpressionMatch match = rule.match(sheet);
        QVERIFY2(match.hasMatch(), qPrintable(sheet));
        // QColor::name() gives #rrggbb in lower case, so the sheet must write the colour the same
        // way.
        QVERIFY2(match.captured(1).contains(colour.name()), qPrintable(match.captured(1)));
    }

    void missingStyleSheet()
    {
        // The missing sheet must produce this warning, which QTest fails without, and must give an
        // empty sheet.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("style sheet :/styles/none.qss is missing")));
        QVERIFY(skinassets::skinStyleSheet(":/styles/none.qss").isEmpty());
    }

    // The check the program makes at start: everything the windows draw from
    // is compiled in, and a resource that is not is named.
    void artworkCheck()
    {
        // The required list includes the skin's doubled twin as well as the style sheets.
        const QStringList all = skinassets::requiredArtwork();
        QVERIFY(all.contains(QStringLiteral(":/skin/skin@2x.bmp")));
        QVERIFY(all.contains(QLatin1String(skinassets::kListStyle)));
        // With everything compiled in, nothing is missing. Given an explicit list, only the absent
        // entry comes back.
        QCOMPARE(skinassets::missingArtwork(), QStringList());
        QCOMPARE(skinassets::missingArtwork({QLatin1String(skinassets::kSkin), QStringLiteral(":/skin/none.png")}),
                 QStringList{QStringLiteral(":/skin/none.png")});
    }
};

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
