/*
 * Paints the main window's skin at `scale` times its logical pixels. paintBody sets every pixel
 * from a distance field of the window region, which gives the bevelled rim, the dark grained body,
 * and art::kOutside beyond the shape. A painter scaled to logical pixels and clipped to the region
 * then adds the rail, list frames, button sockets, hot spots and title. Frames are drawn after the
 * rail so they cover it. Because the random seed is fixed, every run produces the same grain.
 */
#include "SkinArt.h"

#include "ArtStyle.h"
#include "GlyphArt.h"
#include "ui/SkinRegion.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTransform>
#include <algorithm>
#include <vector>

namespace {

// Chessboard distance of each pixel of a W x H image inside the shape to the
// nearest pixel outside it (0 outside).
std::vector<int> distanceInside(const QRegion& shape, int W, int H)
{
    // -1 marks inside pixels that have not been reached yet. Every outside pixel starts the
    // breadth-first queue at distance 0.
    std::vector<int> d(std::size_t(W * H), 0);
    std::vector<int> queue;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (shape.contains(QPoint(x, y)))
                d[std::size_t(y * W + x)] = -1;
            else
                queue.push_back(y * W + x);
        }
    // An index loop is used because push_back can reallocate the queue. With 8 neighbours, the
    // first visit gives the chessboard distance; for example, a pixel touching outside only
    // diagonally gets 1.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const int at = queue[i], x = at % W, y = at / W;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= W || ny >= H)
                    continue;
                int& n = d[std::size_t(ny * W + nx)];
                if (n == -1) {
                    n = d[std::size_t(at)] + 1;
                    queue.push_back(ny * W + nx);
                }
            }
    }
    return d;
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    // Blends linearly from `a` (t = 0) to `b` (t = 1). Alpha is not blended, and the result is
    // opaque.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Dark body with a faint brushed grain, then the rim bevelled along the shape.
// `shape` is in the image's pixels; `scale` is how many of them make one
// logical pixel, so the rim keeps its logical widths at any scale.
void paintBody(QImage& img, const QRegion& shape, int scale)
{
    const int W = img.width(), H = img.height();
    // rowTone is drawn first from the fixed seed and has one entry per logical row, so row tones
    // match at every scale.
    QRandomGenerator rng(1234);
    std::vector<int> rowTone(static_cast<std::size_t>(H / scale));
    for (int& t : rowTone)
        t = int(rng.bounded(5)) - 2;
    const std::vector<int> d = distanceInside(shape, W, H);
    // Points outside the image count as outside, so slopes at the image border still see an edge.
    const auto dist = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= W || y >= H)
            return 0;
        return d[std::size_t(y * W + x)];
    };

    const QColor top(44, 44, 50), bottom(16, 16, 19);
    for (int y = 0; y < H; ++y) {
        // The vertical ramp runs in logical rows from 20 to 310. For example, row 165 gets t =
        // 0.5.
        const QColor base = mix(top, bottom, std::clamp((qreal(y) / scale - 20) / 290.0, 0.0, 1.0));
        for (int x = 0; x < W; ++x) {
            // Rounds up when dividing. At scale 2, pixel distances 1–2 become logical 1 and 3–4
            // become 2, so each band is `scale` pixels wide.
            const int di = (dist(x, y) + scale - 1) / scale; // in logical pixels
            if (di == 0) {
                img.setPixelColor(x, y, art::kOutside);
                continue;
            }
            // Vignette towards the sides.
            const qreal side = std::abs(x - W / 2.0) / (W / 2.0);
            // `side` is 0 at the centre and 1 at the left and right edges. Squaring it
            // concentrates the darkening, up to 35%, near the edges.
            QColor c = mix(base, QColor(8, 8, 10), 0.35 * side * side);
            // The grain is the row's tone (±2) plus a per-pixel jitter (±1).
            const int grain = rowTone[std::size_t(y / scale)] + int(rng.bounded(3)) - 1;
            c.setRgb(std::clamp(c.red() + grain, 0, 255), std::clamp(c.green() + grain, 0, 255),
                     std::clamp(c.blue() + grain, 0, 255));

            // Which way the rim faces, from the distance field's slope.
            const int gx = dist(x + 1, y) - dist(x - 1, y);
            const int gy = dist(x, y + 1) - dist(x, y - 1);
            // Distance rises away from the edge, so a positive slope right or down means the edge
            // lies above or to the left. Those top-left edges catch the light.
            const bool lit = gx + gy > 0;
            // Band 1 is a black outline, bands 2–3 are the bevel, band 4 is softened, and band 6
            // is a faint yellow line. Band 5 and everything from 7 inward stay plain body.
            if (di == 1)
                c = QColor(4, 4, 5);
            else if (di == 2)
                c = lit ? QColor(118, 118, 126) : QColor(10, 10, 12);
            else if (di == 3)
                c = lit ? QColor(78, 78, 86) : QColor(20, 20, 23);
            else if (di == 4)
                c = mix(c, lit ? QColor(60, 60, 66) : QColor(12, 12, 14), 0.5);
            else if (di == 6)
                c = mix(c, art::kPaleYellow, 0.28);
            img.setPixelColor(x, y, c);
        }
    }
}

// A frame sunk into the body around `r`; its inside is black.
void sunkenFrame(QPainter& p, const QRect& r, bool accent, int margin)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect outer = r.adjusted(-margin, -margin, margin - 1, margin - 1);
    // Dark top and left edges with light bottom and right edges make the frame look sunk into the
    // body.
    p.setPen(QColor(6, 6, 7));
    p.drawLine(outer.topLeft(), outer.topRight());
    p.drawLine(outer.topLeft(), outer.bottomLeft());
    p.setPen(QColor(92, 92, 100));
    p.drawLine(outer.bottomLeft(), outer.bottomRight());
    p.drawLine(outer.topRight(), outer.bottomRight());
    const QRect mid = outer.adjusted(1, 1, -1, -1);
    p.setPen(QColor(0, 0, 0));
    p.drawLine(mid.topLeft(), mid.topRight());
    p.drawLine(mid.topLeft(), mid.bottomLeft());
    p.setPen(QColor(50, 50, 56));
    p.drawLine(mid.bottomLeft(), mid.bottomRight());
    p.drawLine(mid.topRight(), mid.bottomRight());
    // The black inside extends one pixel up and to the left of `r`.
    p.fillRect(r.adjusted(-1, -1, 0, 0), QColor(0, 0, 0));
    if (accent) {
        QColor line = art::kPaleYellow;
        line.setAlpha(60);
        p.setPen(line);
        // The accent outline sits 2 pixels outside the frame.
        p.drawRect(outer.adjusted(-2, -2, 2, 2));
    }
    p.restore();
}

// A soft round socket where a button plate sits.
void socket(QPainter& p, const QRect& button, const QSize& image)
{
    // The hole is placed with the same glyphOrigin as the button images, so each plate sits
    // centred in its socket with 2.5 units to spare on every side.
    const QRect face = glyphFace(image).translated(art::glyphOrigin(button, image));
    const QRectF hole = QRectF(face).adjusted(-2.5, -2.5, 2.5, 2.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(hole.topLeft(), hole.bottomRight());
    g.setColorAt(0.0, QColor(2, 2, 3));
    g.setColorAt(1.0, QColor(24, 24, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(hole, 8, 8);
    QLinearGradient edge(hole.topLeft(), hole.bottomRight());
    edge.setColorAt(0.0, QColor(0, 0, 0, 220));
    edge.setColorAt(1.0, QColor(110, 110, 118, 200));
    p.setPen(QPen(QBrush(edge), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(hole.adjusted(-0.5, -0.5, 0.5, 0.5), 8.5, 8.5);
    p.restore();
}

// A round recessed hot spot with its mark in pale yellow.
enum class Mark { Close, Minimise, Menu };

void hotSpot(QPainter& p, const QRect& r, Mark mark)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5);
    // The highlight is offset 3 units up and left, matching the top-left lighting of the rim.
    QRadialGradient g(disc.center() - QPointF(3, 3), disc.width() * 0.7);
    g.setColorAt(0.0, QColor(48, 48, 54));
    g.setColorAt(1.0, QColor(6, 6, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(disc);
    QLinearGradient ring(disc.topLeft(), disc.bottomRight());
    ring.setColorAt(0.0, QColor(0, 0, 0, 230));
    ring.setColorAt(1.0, QColor(130, 130, 138, 220));
    p.setPen(QPen(QBrush(ring), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(disc);
    QColor halo = art::kPaleYellow;
    halo.setAlpha(55);
    p.setPen(QPen(halo, 1.0));
    p.drawEllipse(disc.adjusted(2.5, 2.5, -2.5, -2.5));

    const QPointF c = disc.center();
    QPainterPath path;
    switch (mark) {
    case Mark::Close:
        path.moveTo(c + QPointF(-4.5, -4.5));
        path.lineTo(c + QPointF(4.5, 4.5));
        path.moveTo(c + QPointF(4.5, -4.5));
        path.lineTo(c + QPointF(-4.5, 4.5));
        break;
    case Mark::Minimise:
        path.moveTo(c + QPointF(-5.0, 4.0));
        path.lineTo(c + QPointF(5.0, 4.0));
        break;
    case Mark::Menu:
        break;
    }
    // Menu adds nothing to `path`. It is drawn as a filled diamond with a dark core instead of
    // stroked lines.
    if (mark == Mark::Menu) {
        QPolygonF diamond;
        diamond << c + QPointF(0, -6.5) << c + QPointF(6.5, 0) << c + QPointF(0, 6.5) << c + QPointF(-6.5, 0);
        QPolygonF core;
        core << c + QPointF(0, -2.5) << c + QPointF(2.5, 0) << c + QPointF(0, 2.5) << c + QPointF(-2.5, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 170));
        p.drawPolygon(diamond.translated(1, 1));
        p.setBrush(art::kPaleYellow);
        p.drawPolygon(diamond);
        p.setBrush(QColor(40, 40, 44));
        p.drawPolygon(core);
    } else {
        // The shadow is the same stroke offset by (1, 1), drawn beneath the yellow stroke.
        p.setPen(QPen(QColor(0, 0, 0, 170), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path.translated(1, 1));
        p.setPen(QPen(art::kPaleYellow, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
    }
    p.restore();
}

// The program's name engraved in the left ear.
void title(QPainter& p)
{
    QFont font(QStringLiteral("Comic Neue"));
    font.setPixelSize(17);
    font.setBold(true);
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    const QRect area(48, 7, 80, 24);
    p.setPen(QColor(0, 0, 0, 200));
    p.drawText(area.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Trelvik"));
    p.setPen(art::kPaleYellow);
    p.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Trelvik"));
    p.restore();
}

// A faint centre rail between the lists, behind the transfer buttons.
void centreRail(QPainter& p)
{
    p.save();
    // The gradient spans the same rows as the line, so the line fades out at both ends and peaks
    // at alpha 50 in the middle.
    QLinearGradient rail(0, 60, 0, 262);
    QColor y1 = art::kPaleYellow;
    y1.setAlpha(0);
    QColor y2 = art::kPaleYellow;
    y2.setAlpha(50);
    rail.setColorAt(0.0, y1);
    rail.setColorAt(0.5, y2);
    rail.setColorAt(1.0, y1);
    p.setPen(QPen(QBrush(rail), 1.0));
    p.drawLine(212, 60, 212, 262);
    p.restore();
}

} // namespace

QImage skinImage(int scale)
{
    const QRegion shape = mainWindowRegion();
    // The image size is art::kSkinSize times `scale`.
    QImage img(art::kSkinSize * scale, QImage::Format_RGB32);
    // paintBody works in image pixels, so it receives the region scaled up. The painter below
    // instead scales itself and clips to the unscaled region.
    paintBody(img, QTransform::fromScale(scale, scale).map(shape), scale);

    QPainter p(&img);
    // Drawn in logical pixels; the scale gives the finer edges.
    p.scale(scale, scale);
    p.setClipRegion(shape);
    centreRail(p);
    sunkenFrame(p, art::kFoundList, true, 3);
    sunkenFrame(p, art::kSelectedList, true, 3);
    sunkenFrame(p, art::kModeBox, false, 2);
    sunkenFrame(p, art::kOutputBox, false, 2);
    socket(p, art::kRightButton, art::kArrowGlyph);
    socket(p, art::kLeftButton, art::kArrowGlyph);
    socket(p, art::kSearchButton, art::kArrowGlyph);
    socket(p, art::kConvertButton, art::kArrowGlyph);
    socket(p, art::kAddButton, art::kAddGlyph);
    hotSpot(p, art::kClose, Mark::Close);
    hotSpot(p, art::kMinimise, Mark::Minimise);
    hotSpot(p, art::kMenu, Mark::Menu);
    title(p);
    p.end();
    return img;
}
