// Draws the program's artwork and writes it into the assets folder:
//   trelvik_make_artwork [output folder] [--preview file.png]
// The results are committed; the normal build only embeds them.

#include "ArtStyle.h"
#include "GlyphArt.h"
#include "IconArt.h"
#include "PaletteQuantiser.h"
#include "SkinArt.h"
#include "ui/SkinRegion.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

namespace {

// One button image set. `name` is the file stem, `image` is the size of one state frame, and
// `button` is the button's place on the skin. preview() reads frame `state` at x = state *
// image.width, so the frames lie side by side.
struct Strip {
    const char* name;
    GlyphSymbol symbol;
    QSize image;
    QRect button;
};

// bgo-stop has the same button rectangle as bgo. It is written as files, but preview() skips it.
const Strip kStrips[] = {
    {"br", GlyphSymbol::Right, art::kArrowGlyph, art::kRightButton},
    {"bl", GlyphSymbol::Left, art::kArrowGlyph, art::kLeftButton},
    {"bs", GlyphSymbol::Search, art::kArrowGlyph, art::kSearchButton},
    {"bgo", GlyphSymbol::Convert, art::kArrowGlyph, art::kConvertButton},
    {"badd", GlyphSymbol::Add, art::kAddGlyph, art::kAddButton},
    // bgo while a batch runs.
    {"bgo-stop", GlyphSymbol::Stop, art::kArrowGlyph, art::kConvertButton},
};

// A failed write is reported and returns false instead of stopping. main() keeps writing the
// remaining files and folds each result into its exit code.
bool save(const QImage& image, const QString& path)
{
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

void shadowText(QPainter& p, const QRect& r, const QString& text, const QFont& font)
{
    p.setFont(font);
    // The area is shrunk by 2 on the right and bottom so that the shadow, offset by (2, 2), stays
    // inside `r`.
    const QRect area = r.adjusted(0, 0, -2, -2);
    p.setPen(art::kShadow);
    p.drawText(area.translated(2, 2), Qt::AlignCenter, text);
    p.setPen(art::kPaleYellow);
    p.drawText(area, Qt::AlignCenter, text);
}

// The skin with the glyphs in place and stand-in texts, on a light backdrop so
// the shape shows. `state` picks the image of every strip.
QImage preview(const QImage& skin, int state)
{
    // Adds a 20-pixel backdrop margin on every side, which the translate below matches.
    QImage out(skin.width() + 40, skin.height() + 40, QImage::Format_RGB32);
    out.fill(QColor(214, 218, 224));
    QPainter p(&out);
    p.translate(20, 20);
    // Clipping to the window's region lets the backdrop show through wherever the skin lies
    // outside the shape.
    p.setClipRegion(mainWindowRegion());
    p.drawImage(0, 0, skin);
    for (const Strip& s : kStrips) {
        if (s.symbol == GlyphSymbol::Stop) // shares bgo's place
            continue;
        const QImage strip = glyphStrip(s.symbol, s.image);
        p.save();
        // IntersectClip keeps the window clip and narrows it further to the button, so a frame
        // never draws past its button.
        p.setClipRect(s.button, Qt::IntersectClip);
        // The source rectangle picks one frame. For example, state 2 with a frame width w starts
        // at x = 2w.
        p.drawImage(art::glyphOrigin(s.button, s.image), strip, QRect(QPoint(state * s.image.width(), 0), s.image));
        p.restore();
    }
    QFont comic(QStringLiteral("Comic Neue"));
    comic.setBold(true);
    comic.setPixelSize(15);
    shadowText(p, art::kFoundLabel, QStringLiteral("found:"), comic);
    shadowText(p, art::kSelectedLabel, QStringLiteral("selected:"), comic);
    comic.setPixelSize(11);
    shadowText(p, art::kVersionLabel, QStringLiteral("Version 1.0"), comic);
    comic.setPixelSize(13);
    p.setFont(comic);
    p.setPen(art::kPaleYellow);
    p.drawText(art::kModeBox.adjusted(4, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("(select mode)"));
    p.drawText(art::kOutputBox.adjusted(4, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("(enter output directory)"));
    QFont sans(QStringLiteral("DejaVu Sans"));
    sans.setPixelSize(11);
    p.setFont(sans);
    const char* items[] = {"dm1.bsp", "dm2.bsp", "e1m1.bsp", "q2dm1.bsp"};
    // Rows are 13 pixels apart, and the first baseline is 11 pixels below the top of the list.
    for (int i = 0; i < 4; ++i)
        p.drawText(art::kFoundList.left() + 2, art::kFoundList.top() + 11 + 13 * i, QString::fromLatin1(items[i]));
    p.end();
    return out;
}

} // namespace

int main(int argc, char* argv[])
{
    // The offscreen platform lets this run without a display. An existing setting is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // The default folder is replaced by any argument that is not consumed as a --preview file;
    // when there are several, the last one wins. A --preview with no following argument is itself
    // taken as the folder.
    QString outDir = QStringLiteral(TRELVIK_ASSETS_DIR);
    QString previewPath;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--preview") && i + 1 < args.size())
            previewPath = args[++i];
        else
            outDir = args[i];
    }
    QDir dir(outDir);
    // mkpath also succeeds when the folder already exists.
    if (!dir.mkpath(QStringLiteral("skin")) || !dir.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "cannot create folders in %s\n", qPrintable(outDir));
        return 1;
    }

    // These four colours get their own exact palette entries. Every other colour of the skin is
    // quantised.
    const QList<QRgb> exact = {qRgb(0, 0, 0), art::kPaleYellow.rgb(), art::kOutside.rgb(), qRgb(128, 128, 128)};
    // The quantised skin is also the one previewed, so the sheet shows the 256-colour result.
    const QImage skin = toIndexed8(skinImage(), exact);
    bool ok = save(skin, dir.filePath(QStringLiteral("skin/skin.bmp")));
    // The twins for high-density screens: the same drawing at twice the
    // pixels, named with "@2x" as the window looks for them.
    ok = save(toIndexed8(skinImage(2), exact), dir.filePath(QStringLiteral("skin/skin@2x.bmp"))) && ok;
    for (const Strip& s : kStrips) {
        const QString name = QLatin1String(s.name);
        ok = save(glyphStrip(s.symbol, s.image), dir.filePath(QStringLiteral("skin/%1.png").arg(name))) && ok;
        ok = save(glyphStrip(s.symbol, s.image, 2), dir.filePath(QStringLiteral("skin/%1@2x.png").arg(name))) && ok;
    }
    for (int size : {16, 32, 48, 64, 128, 256})
        ok = save(iconImage(size), dir.filePath(QStringLiteral("icons/trelvik-%1.png").arg(size))) && ok;

    if (!previewPath.isEmpty()) {
        // Up, disabled and pressed side by side, and the icon sizes below.
        const QImage up = preview(skin, 0);
        // The sheet is three previews wide. The 280 extra rows hold the icon row: a 10-pixel gap
        // plus the 256-pixel icon.
        QImage sheet(up.width() * 3, up.height() + 280, QImage::Format_RGB32);
        sheet.fill(QColor(214, 218, 224));
        QPainter p(&sheet);
        for (int st = 0; st < 3; ++st)
            p.drawImage(st * up.width(), 0, st == 0 ? up : preview(skin, st));
        int x = 20;
        for (int size : {256, 128, 64, 48, 32, 16}) {
            p.drawImage(x, up.height() + 10, iconImage(size));
            // Each icon is placed 20 pixels after the previous one.
            x += size + 20;
        }
        p.end();
        ok = save(sheet, previewPath) && ok;
    }
    // Returns 1 if any file failed to write.
    return ok ? 0 : 1;
}
