#pragma once
// The colours of the dark skin, shared by the skinned components, the
// window's controls and the program that draws the artwork, so that a colour
// is written once.

#include <QColor>

namespace skin {

// Text, marks and highlights on the dark skin.
inline const QColor kPaleYellow(255, 255, 172);
// The drop shadow beneath captions.
inline const QColor kShadow(128, 128, 128);
// Text and marks of a control that is disabled.
inline const QColor kDimYellow(138, 138, 94);
// The edge of the boxes and their lists, the scroll bars' handles.
inline const QColor kEdge(107, 107, 72);
// The edge of a control with the keyboard focus, a handle under the pointer.
inline const QColor kFocusEdge(168, 168, 112);
// The groove of a scroll bar.
inline const QColor kGroove(20, 20, 16);

} // namespace skin
