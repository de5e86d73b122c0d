#pragma once
// Colours and places shared by the skin, the glyphs and the preview. The
// controls' places are SkinLayout.h's, the colours the window uses too
// components/SkinColours.h's.

#include "ui/assets/SkinLayout.h"

#include <QColor>
#include <QRect>
#include <QSize>

namespace art {

using namespace skin;

inline const QColor kOutside(64, 64, 64); // pixels outside the window shape

inline const QSize kArrowGlyph(33, 43); // one image of br, bl, bs, bgo
inline const QSize kAddGlyph(52, 41);   // one image of badd

// Where a button draws its glyph image: centred, as the image button does.
inline QPoint glyphOrigin(const QRect& button, const QSize& image)
{
    return button.topLeft() + QPoint((button.width() - image.width()) / 2, (button.height() - image.height()) / 2);
}

} // namespace art
