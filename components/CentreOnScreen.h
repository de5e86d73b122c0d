#pragma once
// Places a window centred on the available area of a screen. Call it before
// the window is shown, once its size is settled: a window that moves itself
// from its show event leaves Qt believing it sits at 0,0 under a reparenting
// window manager, and every popup and drop target it computes is then off.
//
// The window manager's frame is not known before the first show, so the
// window's own size is centred; the frame adds a few pixels of title bar.

class QScreen;
class QWidget;

// `screen` defaults to the screen of the window's parent, else the window's
// own, else the primary screen.
void centreOnScreen(QWidget* window, QScreen* screen = nullptr);
