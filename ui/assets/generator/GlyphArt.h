#pragma once
// The glyph strips of the image buttons: up, disabled, pressed.

#include <QImage>
#include <QRect>
#include <QSize>

enum class GlyphSymbol { Right, Left, Search, Convert, Add, Stop };

// The raised plate of one glyph image, in the image's coordinates.
QRect glyphFace(const QSize& image);

// A strip of three images of size `image` (logical pixels), side by side,
// drawn at `scale` times the pixels.
QImage glyphStrip(GlyphSymbol symbol, const QSize& image, int scale = 1);
