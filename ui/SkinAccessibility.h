#pragma once
// What screen readers are told about the skinned controls that are plain
// widgets to Qt: a hot spot is a button (press works it, and opens its menu
// when it has one), an effect label is static text reading its caption, the
// main window is a frame, a drop-down box is named for what it holds (its
// text is its value), and a menu item can be named apart from the text it
// shows. The image buttons and lists are Qt's own kinds and need no help.

#include <QString>

class QAction;

// Installs the accessibility factory once; later calls do nothing.
void installSkinAccessibility();

// Gives a menu item (an action whose parent is its menu) the name screen
// readers speak, whatever its text shows.
void setAccessibleMenuItemName(QAction* action, const QString& name);
// That name, or the item's text without mnemonic marks.
QString accessibleMenuItemName(const QAction* action);
