#pragma once
// Colours and places shared by the skin, the glyphs and the preview.

#include <QColor>
#include <QRect>
#include <QSize>

namespace art {

inline const QColor kPaleYellow(255, 255, 172);
inline const QColor kOutside(64, 64, 64); // pixels outside the window shape
inline const QSize kSkinSize(424, 324);

// Controls placed on the skin (client coordinates).
inline const QRect kClose(384, 8, 25, 25);
inline const QRect kMinimise(352, 8, 25, 25);
inline const QRect kMenu(16, 8, 25, 25);
inline const QRect kFoundList(16, 56, 161, 209);
inline const QRect kSelectedList(248, 56, 161, 209);
inline const QRect kModeBox(56, 272, 113, 27);
inline const QRect kOutputBox(176, 272, 193, 27);
inline const QRect kFoundLabel(16, 32, 161, 25);
inline const QRect kSelectedLabel(248, 32, 161, 25);
inline const QRect kVersionLabel(56, 301, 313, 17);
inline const QRect kRightButton(192, 96, 41, 43);
inline const QRect kLeftButton(192, 132, 41, 43);
inline const QRect kSearchButton(16, 272, 41, 41);
inline const QRect kConvertButton(368, 272, 41, 41);
inline const QRect kAddButton(184, 216, 57, 41);

inline const QSize kArrowGlyph(33, 43); // one image of br, bl, bs, bgo
inline const QSize kAddGlyph(52, 41);   // one image of badd

// Where a button draws its glyph image: centred, as the image button does.
inline QPoint glyphOrigin(const QRect& button, const QSize& image)
{
    return button.topLeft() + QPoint((button.width() - image.width()) / 2, (button.height() - image.height()) / 2);
}

} // namespace art
