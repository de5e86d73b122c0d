#pragma once
// Where the main window's controls sit on its skin; the colours the skin and
// its controls share are components/SkinColours.h's. The window places its
// controls by these, and the program that draws the artwork draws their
// frames and sockets by them, so the two cannot drift apart. Client
// coordinates of the window, whose shape is ui/SkinRegion.h's.

#include "components/SkinColours.h"

#include <QRect>
#include <QSize>

namespace skin {

inline constexpr QSize kSkinSize(424, 324);

// The controls, by what they are (the window's name for each after it).
inline constexpr QRect kClose(384, 8, 25, 25);          // Image1
inline constexpr QRect kMinimise(352, 8, 25, 25);       // Image2
inline constexpr QRect kMenu(16, 8, 25, 25);            // Image3
inline constexpr QRect kFoundLabel(16, 32, 161, 25);    // LabelEffect1
inline constexpr QRect kSelectedLabel(248, 32, 161, 25); // LabelEffect2
inline constexpr QRect kVersionLabel(56, 301, 313, 17); // LabelEffect3
inline constexpr QRect kFoundList(16, 56, 161, 209);    // lbf
inline constexpr QRect kSelectedList(248, 56, 161, 209); // lbs
inline constexpr QRect kModeBox(56, 272, 113, 27);      // cbmode
inline constexpr QRect kOutputBox(176, 272, 193, 27);   // cbod
inline constexpr QRect kRightButton(192, 96, 41, 43);   // br
inline constexpr QRect kLeftButton(192, 132, 41, 43);   // bl
inline constexpr QRect kSearchButton(16, 272, 41, 41);  // bs
inline constexpr QRect kConvertButton(368, 272, 41, 41); // bgo
inline constexpr QRect kAddButton(184, 216, 57, 41);    // badd

} // namespace skin
