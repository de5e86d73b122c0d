#pragma once
// Where the prompt window goes: beside the main window, so that it never
// covers the lists it talks about, and always wholly on the screen.
//
// Its first place is above the main window, a little in from its left edge,
// as the window was first drawn; where the screen has no room there it goes
// below, then to the right, then to the left (each slid along the main
// window's edge as far as the screen needs); where none of these fits (a
// small screen, a large scale factor) it lies over the top part of the main
// window, moved as little as needed to stay on the screen. All in the same
// (logical) coordinates.

#include <QRect>

QRect placePrompt(const QRect& mainWindow, const QSize& prompt, const QRect& available);
