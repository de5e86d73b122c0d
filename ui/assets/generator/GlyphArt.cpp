/*
 * Draws the image buttons' glyph strips: one image per state, side by side. glyphStrip sets up a
 * scaled painter and a clip for each image. drawImage takes the plate rectangle from glyphFace,
 * then drawPlate paints the plate and drawSymbol fills the symbol outline that symbolPath builds.
 * Every symbol but Add is measured in s, half the shorter side of its face, so one outline serves
 * any image size and scale.
 */
#include "GlyphArt.h"

#include "ArtStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Also the order of the images in a strip, left to right.
enum class State { Up, Disabled, Pressed };

// Each symbol as a filled outline around c, s its half size.
QPainterPath arrowPath(const QPointF& c, qreal s, qreal dir)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    QPolygonF arrow;
    // dir mirrors x only: 1 points right, -1 left. With s = 12 and dir = 1, the tip pt(0.76, 0)
    // lies 9.12 pixels right of c.
    const auto pt = [&](qreal x, qreal y) { return QPointF(c.x() + dir * x * s, c.y() + y * s); };
    // A shaft 0.44 s tall from -0.74 s to the base of a head 1.24 s tall, whose tip is at 0.76 s.
    arrow << pt(-0.74, -0.22) << pt(0.0, -0.22) << pt(0.0, -0.62) << pt(0.76, 0.0) << pt(0.0, 0.62) << pt(0.0, 0.22)
          << pt(-0.74, 0.22);
    path.addPolygon(arrow);
    path.closeSubpath();
    return path;
}

QPainterPath searchPath(const QPointF& c, qreal s)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // The lens sits up and left of centre, so the handle toward the bottom right stays inside the
    // face.
    const QPointF lens(c.x() - 0.14 * s, c.y() - 0.14 * s);
    QPainterPath ring;
    ring.addEllipse(lens, 0.46 * s, 0.46 * s);
    QPainterPath hole;
    hole.addEllipse(lens, 0.28 * s, 0.28 * s);
    // Ring less hole leaves a band 0.18 s wide.
    path = ring.subtracted(hole);
    QPainterPath handleLine;
    handleLine.moveTo(c.x() + 0.20 * s, c.y() + 0.20 * s);
    handleLine.lineTo(c.x() + 0.62 * s, c.y() + 0.62 * s);
    // The handle is a stroked line turned into an outline, so it can be united with the ring into
    // one filled path.
    QPainterPathStroker stroker;
    stroker.setWidth(0.26 * s);
    stroker.setCapStyle(Qt::RoundCap);
    path = path.united(stroker.createStroke(handleLine));
    return path;
}

QPainterPath convertPath(const QPointF& c, qreal s)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // A box with an arrow dropping into it.
    QPainterPath box;
    box.addRect(QRectF(c.x() - 0.58 * s, c.y() + 0.02 * s, 1.16 * s, 0.62 * s));
    QPainterPath slot;
    // Cutting this out of the box leaves a frame 0.16 s wide at the sides and 0.14 s at the top
    // and bottom.
    slot.addRect(QRectF(c.x() - 0.42 * s, c.y() + 0.16 * s, 0.84 * s, 0.34 * s));
    QPainterPath lid;
    QPolygonF flaps;
    flaps << QPointF(c.x() - 0.58 * s, c.y() + 0.02 * s) << QPointF(c.x() - 0.74 * s, c.y() - 0.16 * s)
          << QPointF(c.x() - 0.30 * s, c.y() - 0.16 * s) << QPointF(c.x() - 0.16 * s, c.y() + 0.02 * s);
    lid.addPolygon(flaps);
    QPolygonF flaps2;
    // The right flap is the left one mirrored about c.x.
    for (const QPointF& p : flaps)
        flaps2 << QPointF(2 * c.x() - p.x(), p.y());
    lid.addPolygon(flaps2);
    QPolygonF arrow;
    // The arrow's tip, at 0.06 s, reaches past the box's top edge at 0.02 s.
    arrow << QPointF(c.x() - 0.11 * s, c.y() - 0.74 * s) << QPointF(c.x() + 0.11 * s, c.y() - 0.74 * s)
          << QPointF(c.x() + 0.11 * s, c.y() - 0.26 * s) << QPointF(c.x() + 0.28 * s, c.y() - 0.26 * s)
          << QPointF(c.x(), c.y() + 0.06 * s) << QPointF(c.x() - 0.28 * s, c.y() - 0.26 * s)
          << QPointF(c.x() - 0.11 * s, c.y() - 0.26 * s);
    QPainterPath falling;
    falling.addPolygon(arrow);
    falling.closeSubpath();
    // The hollow is cut before the lid and the arrow are added, so nothing added later is cut.
    path = box.subtracted(slot).united(lid).united(falling);
    return path;
}

QPainterPath stopPath(const QPointF& c, qreal s)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // A square with softened corners: stop, as on every player.
    const qreal half = 0.50 * s;
    // A square s on a side, with corners rounded by 0.14 s.
    path.addRoundedRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half), 0.14 * s, 0.14 * s);
    return path;
}

// face: the add button's whole face, which it spans.
QPainterPath addPath(const QRectF& face)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // A folder on the left, a plus on the right.
    const QPointF c = face.center();
    // Add works from the face's height and edges instead of s, because its face is wide. For the
    // 52 x 41 image, the face that reaches here is 43 x 28, so h = 14.
    const qreal h = face.height() / 2.0;
    const qreal left = face.left() + 0.22 * h;
    QPainterPath folder;
    QPolygonF outline;
    outline << QPointF(left, c.y() - 0.50 * h) << QPointF(left + 0.48 * h, c.y() - 0.50 * h)
            << QPointF(left + 0.62 * h, c.y() - 0.36 * h) << QPointF(left + 1.24 * h, c.y() - 0.36 * h)
            << QPointF(left + 1.24 * h, c.y() + 0.52 * h) << QPointF(left, c.y() + 0.52 * h);
    folder.addPolygon(outline);
    folder.closeSubpath();
    QPainterPath inner;
    inner.addRect(QRectF(left + 0.16 * h, c.y() - 0.16 * h, 0.92 * h, 0.52 * h));
    folder = folder.subtracted(inner);
    // The plus centre sits 0.78 h in from the right edge; its arms reach 0.55 h, leaving 0.23 h of
    // room.
    const QPointF plus(face.right() - 0.78 * h, c.y() + 0.02 * h);
    QPainterPath bar;
    bar.addRect(QRectF(plus.x() - 0.55 * h, plus.y() - 0.16 * h, 1.10 * h, 0.32 * h));
    QPainterPath post;
    post.addRect(QRectF(plus.x() - 0.16 * h, plus.y() - 0.55 * h, 0.32 * h, 1.10 * h));
    path = folder.united(bar.united(post));
    return path;
}

// The symbol as a filled outline, drawn into `face`.
QPainterPath symbolPath(GlyphSymbol symbol, const QRectF& face)
{
    const QPointF c = face.center();
    // For the 33 x 43 arrow image, glyphFace gives 29 x 31, the insets leave 24 x 26, so s = 12.
    const qreal s = std::min(face.width(), face.height()) / 2.0; // half size
    switch (symbol) {
    case GlyphSymbol::Right:
        return arrowPath(c, s, 1.0);
    case GlyphSymbol::Left:
        return arrowPath(c, s, -1.0);
    case GlyphSymbol::Search:
        return searchPath(c, s);
    case GlyphSymbol::Convert:
        return convertPath(c, s);
    case GlyphSymbol::Stop:
        return stopPath(c, s);
    case GlyphSymbol::Add:
        return addPath(face);
    }
    // Reached only by a value outside the enum; an empty path draws nothing.
    QPainterPath none;
    none.setFillRule(Qt::WindingFill);
    return none;
}

// The raised, disabled or pressed plate the symbol sits on.
void drawPlate(QPainter& p, const QRectF& face, qreal radius, State state)
{
    // Soft drop shadow under a raised plate.
    if (state == State::Up) {
        // Drawn first and offset, so the plate covers it except along its lower right.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawRoundedRect(face.translated(1.5, 1.5), radius, radius);
    }

    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    switch (state) {
    case State::Up:
        fill.setColorAt(0.0, QColor(78, 78, 86));
        fill.setColorAt(0.5, QColor(44, 44, 50));
        fill.setColorAt(1.0, QColor(26, 26, 30));
        break;
    case State::Disabled:
        fill.setColorAt(0.0, QColor(46, 46, 48));
        fill.setColorAt(1.0, QColor(34, 34, 36));
        break;
    case State::Pressed:
        fill.setColorAt(0.0, QColor(14, 14, 16));
        fill.setColorAt(1.0, QColor(34, 34, 38));
        break;
    }
    // A near-black 1-pixel outline around every plate.
    p.setPen(QPen(QColor(6, 6, 8), 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(face, radius, radius);

    // Inner bevel: lit from the top left when raised, shaded when pressed in.
    const QRectF inner = face.adjusted(1.0, 1.0, -1.0, -1.0);
    QLinearGradient bevel(inner.topLeft(), inner.bottomRight());
    if (state == State::Pressed) {
        bevel.setColorAt(0.0, QColor(0, 0, 0, 200));
        bevel.setColorAt(1.0, QColor(90, 90, 96, 90));
    } else if (state == State::Up) {
        bevel.setColorAt(0.0, QColor(150, 150, 160, 170));
        bevel.setColorAt(0.55, QColor(80, 80, 90, 40));
        bevel.setColorAt(1.0, QColor(0, 0, 0, 150));
    } else {
        bevel.setColorAt(0.0, QColor(90, 90, 92, 80));
        bevel.setColorAt(1.0, QColor(0, 0, 0, 80));
    }
    p.setPen(QPen(QBrush(bevel), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner, radius - 1, radius - 1);

    // A pale-yellow hairline rim on the raised plate.
    if (state == State::Up) {
        QColor rim = art::kPaleYellow;
        rim.setAlpha(70);
        p.setPen(QPen(rim, 1.0));
        p.drawRoundedRect(face.adjusted(2.0, 2.0, -2.0, -2.0), radius - 2, radius - 2);
    }
}

// The symbol, in ink of the state's colour over its shadow or engraving.
void drawSymbol(QPainter& p, GlyphSymbol symbol, const QRectF& face, State state)
{
    // The symbol keeps 2 pixels clear of the plate's edge; when pressed it moves 1 pixel down and
    // right with the plate's sunken look.
    QPainterPath sym = symbolPath(symbol, face.adjusted(2, 2, -2, -2));
    if (state == State::Pressed)
        sym.translate(1, 1);
    p.setPen(Qt::NoPen);
    // The same offset copy lies under the symbol in every state: dark for raised and pressed,
    // lighter for disabled, which under the dark ink reads as engraved.
    if (state != State::Disabled) {
        p.setBrush(QColor(0, 0, 0, 170));
        p.drawPath(sym.translated(1, 1));
    } else {
        // Engraved look: a light edge below-right of a dark fill.
        p.setBrush(QColor(70, 70, 72));
        p.drawPath(sym.translated(1, 1));
    }
    QLinearGradient ink(face.topLeft(), face.bottomLeft());
    switch (state) {
    case State::Up:
        ink.setColorAt(0.0, QColor(255, 255, 214));
        ink.setColorAt(0.45, art::kPaleYellow);
        ink.setColorAt(1.0, QColor(226, 214, 120));
        break;
    case State::Disabled:
        ink.setColorAt(0.0, QColor(24, 24, 26));
        ink.setColorAt(1.0, QColor(24, 24, 26));
        break;
    case State::Pressed:
        ink.setColorAt(0.0, QColor(210, 206, 128));
        ink.setColorAt(1.0, QColor(176, 168, 92));
        break;
    }
    p.setBrush(ink);
    p.drawPath(sym);
}

void drawImage(QPainter& p, GlyphSymbol symbol, const QSize& image, State state)
{
    // The half-pixel inset puts the 1-pixel outline on pixel centres, so it draws sharp instead of
    // spread over two pixels.
    const QRectF face = QRectF(glyphFace(image)).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = 6.0;
    p.setRenderHint(QPainter::Antialiasing);
    drawPlate(p, face, radius, state);
    drawSymbol(p, symbol, face, state);
}

} // namespace

QRect glyphFace(const QSize& image)
{
    // The arrow images are taller than the buttons stacked on top of each
    // other leave room for; the plate keeps clear of the overlap.
    if (image.height() >= 43)
        return QRect(2, 6, image.width() - 4, image.height() - 12);
    // Arrow images (height 43) lose 6 pixels top and bottom, others 4; 52 x 41 gives QRect(2, 4,
    // 48, 33).
    return QRect(2, 4, image.width() - 4, image.height() - 8);
}

QImage glyphStrip(GlyphSymbol symbol, const QSize& image, int scale)
{
    // Three images wide at scale times the pixels: 33 x 43 at scale 2 is 198 x 86.
    QImage strip(image.width() * 3 * scale, image.height() * scale, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    // Drawn in logical pixels; the scale gives the finer edges.
    p.scale(scale, scale);
    const State states[3] = {State::Up, State::Disabled, State::Pressed};
    for (int i = 0; i < 3; ++i) {
        // save and restore undo the shift and the clip, so each image starts from the strip's
        // origin.
        p.save();
        p.translate(i * image.width(), 0);
        // The clip keeps the 1.5-pixel shadow and the symbol shadow out of the neighbouring image.
        p.setClipRect(QRect(QPoint(0, 0), image));
        drawImage(p, symbol, image, states[i]);
        p.restore();
    }
    // The painter must finish before the image is converted and returned.
    p.end();
    return strip.convertToFormat(QImage::Format_ARGB32);
}
