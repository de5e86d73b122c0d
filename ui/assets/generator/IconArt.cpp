/*
 * Draws the program icon into a transparent square image of the requested size. Every coordinate
 * is in a fixed 256-unit square that the painter scales to `size`, so one drawing serves every
 * icon size. The layers are painted back to front: the tile's drop shadow, the gradient tile, the
 * bevelled rim, the shadow of the crate and arrow, the crate, and finally the arrow with its dark
 * outline.
 */
#include "IconArt.h"

#include "ArtStyle.h"

#include <QPainter>
#include <QPainterPath>

QImage iconImage(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Each unit below becomes size/256 pixels. For example, at size 16 the factor is 0.0625, so
    // the 232-unit tile spans 14.5 pixels.
    p.scale(size / 256.0, size / 256.0);

    // Dark rounded tile with a bevelled pale-yellow rim.
    const QRectF tile(12, 12, 232, 232);
    QLinearGradient body(tile.topLeft(), tile.bottomLeft());
    body.setColorAt(0.0, QColor(58, 58, 66));
    body.setColorAt(1.0, QColor(14, 14, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    // The shadow is the tile moved 5 units down and drawn first, so the body covers it except for
    // a strip along the bottom edge.
    p.drawRoundedRect(tile.translated(0, 5), 44, 44);
    p.setBrush(body);
    p.drawRoundedRect(tile, 44, 44);
    QLinearGradient rim(tile.topLeft(), tile.bottomRight());
    rim.setColorAt(0.0, QColor(255, 255, 214));
    rim.setColorAt(1.0, QColor(150, 140, 70));
    p.setPen(QPen(QBrush(rim), 8));
    p.setBrush(Qt::NoBrush);
    // The rim is inset 10 units on each side. Its radius is 36 instead of 44, so it runs parallel
    // to the tile's corners.
    p.drawRoundedRect(tile.adjusted(10, 10, -10, -10), 36, 36);

    // A box with an arrow dropping into it: one item, one packed file.
    QPainterPath box;
    box.addRect(QRectF(62, 140, 132, 72));
    QPainterPath hollow;
    hollow.addRect(QRectF(82, 158, 92, 36));
    QPainterPath flaps;
    QPolygonF left;
    left << QPointF(62, 140) << QPointF(38, 112) << QPointF(96, 112) << QPointF(114, 140);
    QPolygonF right;
    // The right flap mirrors the left one across x = 128. For example, (38, 112) becomes (218,
    // 112).
    for (const QPointF& pt : left)
        right << QPointF(256 - pt.x(), pt.y());
    flaps.addPolygon(left);
    flaps.closeSubpath();
    flaps.addPolygon(right);
    flaps.closeSubpath();
    // Subtracting the hollow leaves walls 20 units wide at the sides and 18 units at the top and
    // bottom. The flaps are then merged on as one shape.
    const QPainterPath crate = box.subtracted(hollow).united(flaps);
    QPolygonF arrow;
    arrow << QPointF(113, 28) << QPointF(143, 28) << QPointF(143, 84) << QPointF(172, 84) << QPointF(128, 136)
          << QPointF(84, 84) << QPointF(113, 84);
    QPainterPath arrowPath;
    arrowPath.addPolygon(arrow);
    arrowPath.closeSubpath();

    // The gradient is in absolute units from the arrow's tip (y 28) to the crate's bottom (y 212),
    // so both shapes share one vertical ramp.
    QLinearGradient ink(0, 28, 0, 212);
    ink.setColorAt(0.0, QColor(255, 255, 214));
    ink.setColorAt(0.5, art::kPaleYellow);
    ink.setColorAt(1.0, QColor(222, 206, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 170));
    // The shadow is drawn as a single united path, so where the crate and arrow overlap it is
    // filled once and does not get darker.
    p.drawPath(crate.united(arrowPath).translated(4, 5));
    p.setBrush(ink);
    p.drawPath(crate);
    // A dark outline parts the arrow from the flaps it drops between.
    p.setPen(QPen(QColor(20, 20, 24), 8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(arrowPath);
    p.setPen(Qt::NoPen);
    p.drawPath(arrowPath);
    p.end();
    // The image is drawn in premultiplied form and returned as straight-alpha ARGB32.
    return img.convertToFormat(QImage::Format_ARGB32);
}
