#pragma once
// Places a window centred on the available area of a screen, or on the
// window it belongs to. Call it before the window is shown, once its size is
// settled: a window that moves itself from its show event leaves Qt believing
// it sits at 0,0 under a reparenting window manager, and every popup and drop
// target it computes is then off.
//
// The window manager's frame is not known before the first show, so the
// window's own size is centred; the frame adds a few pixels of title bar.

#include <QRect>

class QScreen;
class QWidget;

// `screen` defaults to the screen of the window's parent, else the window's
// own, else the primary screen.
void centreOnScreen(QWidget* window, QScreen* screen = nullptr);

// Centres window on its parent's top-level window, kept inside the available
// area of that window's screen; on the screen when it has no parent.
void centreOnParent(QWidget* window);

// A rectangle of `size` centred on `over`, moved as little as needed to lie
// inside `available` (its top-left corner inside, when it is too big).
QRect centredWithin(const QSize& size, const QRect& over, const QRect& available);
