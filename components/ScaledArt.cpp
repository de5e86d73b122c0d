/*
 * Builds artwork at two densities. load finds the "@2x" twin through twinPath and passes both
 * pixmaps to the constructor, which drops a twin whose size is not exactly double and otherwise
 * gives it ratio 2. forRatio chooses which one to paint, and copy cuts matching regions from both
 * so that a part keeps its twin.
 */
#include "components/ScaledArt.h"

#include <QFile>

ScaledArt::ScaledArt(const QPixmap& base, const QPixmap& doubled)
    : base_(base),
      doubled_(doubled)
{
    // A twin that is not exactly twice the size would paint out of place.
    if (doubled_.isNull() || doubled_.size() != base_.size() * 2)
        doubled_ = QPixmap();
    else
        doubled_.setDevicePixelRatio(2.0);
}

QString ScaledArt::twinPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return path + QLatin1String("@2x");
    return path.left(dot) + QLatin1String("@2x") + path.mid(dot);
}

ScaledArt ScaledArt::load(const QString& path)
{
    const QString twin = twinPath(path);
    return ScaledArt(QPixmap(path), QFile::exists(twin) ? QPixmap(twin) : QPixmap());
}

const QPixmap& ScaledArt::forRatio(qreal ratio) const { return ratio > 1.0 && !doubled_.isNull() ? doubled_ : base_; }

ScaledArt ScaledArt::copy(const QRect& logical) const
{
    if (doubled_.isNull())
        return ScaledArt(base_.copy(logical));
    // The twin's region is the logical one scaled by two: (3,4) sized 10×5 becomes (6,8) sized
    // 20×10.
    const QRect twice(logical.topLeft() * 2, logical.size() * 2);
    return ScaledArt(base_.copy(logical), doubled_.copy(twice));
}
