#pragma once
// What screen readers are told about the skinned controls that are plain
// widgets to Qt: a hot spot is a button (press works it, and opens its menu
// when it has one), an effect label is static text reading its caption.
// The image buttons, lists and boxes are Qt's own kinds and need no help.

// Installs the accessibility factory once; later calls do nothing.
void installSkinAccessibility();
