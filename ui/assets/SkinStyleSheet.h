#pragma once
// The style sheets of the skinned controls, compiled in as resources
// (ui/assets/styles/*.qss). A sheet names its colours as @name@, by the names
// below, and gets them from components/SkinColours.h, so a colour is written
// once.

#include <QString>

namespace skinassets {

inline constexpr const char* kDropDownStyle = ":/styles/DropDownBox.qss"; // cbmode, cbod
inline constexpr const char* kListStyle = ":/styles/EntryListBox.qss";    // lbf, lbs

// The sheet at `resourcePath` with every @name@ replaced by its colour:
// paleYellow, dimYellow, edge, focusEdge, groove. Empty, with a warning, when
// the resource is missing (a broken build), so the controls keep Qt's look.
QString skinStyleSheet(const char* resourcePath);

} // namespace skinassets
