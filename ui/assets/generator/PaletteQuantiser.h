#pragma once
// Reduces an image to 256 colours for the skin bitmap (8-bit indexed BMP).

#include <QColor>
#include <QImage>
#include <QList>

// An indexed copy of `image` with at most 256 colours: the `keep` colours are
// in the palette exactly, the rest come from a median cut of the image.
QImage toIndexed8(const QImage& image, const QList<QRgb>& keep);
