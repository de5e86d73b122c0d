#pragma once
// Artwork at two pixel densities: the picture at its own size and, when the
// artwork holds one, a twin drawn at twice the pixels ("name@2x.ext"). On a
// screen whose device pixel ratio is above 1 the twin is painted, so edges
// stay sharp instead of being pixel-doubled.

#include <QPixmap>
#include <QString>

class ScaledArt {
public:
    ScaledArt() = default;
    // A picture with no twin (implicit, so a plain pixmap can stand in).
    ScaledArt(const QPixmap& base)
        : base_(base)
    {
    }
    ScaledArt(const QPixmap& base, const QPixmap& doubled);

    // Loads `path` and, when it exists, its "@2x" twin beside it.
    static ScaledArt load(const QString& path);
    // The name of the "@2x" twin of `path` (before the last dot).
    static QString twinPath(const QString& path);

    bool isNull() const { return base_.isNull(); }
    // The size in logical pixels.
    QSize size() const { return base_.size(); }
    const QPixmap& base() const { return base_; }
    // The twin with a device pixel ratio of 2, or a null pixmap.
    const QPixmap& doubled() const { return doubled_; }

    // What to paint at `ratio`: the twin above 1 when there is one, else the
    // picture itself. Its devicePixelRatio() maps it onto logical pixels.
    const QPixmap& forRatio(qreal ratio) const;

    // The part `logical` (in logical pixels) of both pictures.
    ScaledArt copy(const QRect& logical) const;

private:
    QPixmap base_;
    QPixmap doubled_;
};
