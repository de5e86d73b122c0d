#pragma once
// The skin of a borderless window: a picture drawn under every other control,
// the window's shape, and moving the window by dragging the skin.

#include "components/ScaledArt.h"

#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QWidget>

class TCoolForm : public QWidget {
    Q_OBJECT
public:
    // Becomes a child of `form`, covers its whole client area (following its
    // size) and sits at the bottom of the stacking order.
    explicit TCoolForm(QWidget* form);

    // A picture with an "@2x" twin is painted from the twin on high-density
    // screens; the shape stays the region, in logical pixels.
    void setPicture(const ScaledArt& picture);
    QPixmap picture() const { return picture_.base(); }
    const ScaledArt& scaledPicture() const { return picture_; }

    // Shapes the top-level window: only pixels inside `region` (in the form's
    // client coordinates) belong to it, by a mask and, for window systems that
    // ignore masks, a transparent background outside it (so call this before
    // the window is first shown). Presses outside it never start a drag.
    void setWindowRegion(const QRegion& region);
    QRegion windowRegion() const { return region_; }

    // On by default: dragging the skin with any mouse button held moves the
    // window. The move starts only once the pointer has travelled the
    // platform's drag distance from the press with the button still held, so
    // a tap (a press and release at once, as touchpads send) moves nothing
    // and leaves nothing behind; a release always ends the move.
    void setDraggable(bool on) { draggable_ = on; }
    bool isDraggable() const { return draggable_; }

    // On by default: on Wayland, where a program cannot place its own
    // window, the move is handed to the window system. Off, elsewhere, or
    // when the window system declines, the skin moves the window itself so
    // that the pressed point stays under the pointer.
    void setSystemMoveEnabled(bool on) { systemMove_ = on; }
    bool isSystemMoveEnabled() const { return systemMove_; }

    // True from the point a move the skin does itself starts until the
    // release that ends it.
    bool isDragging() const { return dragging_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ScaledArt picture_;
    QRegion region_;
    bool draggable_ = true;
    bool systemMove_ = true;
    bool pressed_ = false;  // a press on the skin that may become a move
    bool dragging_ = false;
    QPoint pressPoint_;  // the pointer at the press, global
    QPoint pressOffset_; // pointer minus window position at the press
};
