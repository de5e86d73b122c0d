/*
 * Turns raw mouse events on a widget that draws nothing into clicked, doubleClicked and a context
 * menu. press and showMenu do the same from code.
 */
#include "ui/HotSpot.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

THotSpot::THotSpot(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void THotSpot::mousePressEvent(QMouseEvent* event)
{
    // Taken here so that a press on a spot never starts a window drag.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void THotSpot::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press followed by a left release inside the spot, so moving off before
    // releasing cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

void THotSpot::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void THotSpot::contextMenuEvent(QContextMenuEvent* event)
{
    if (!menu_) {
        event->ignore();
        return;
    }
    event->accept();
    menu_->popup(event->globalPos());
}

void THotSpot::press()
{
    if (!showMenu())
        emit clicked();
}

bool THotSpot::showMenu()
{
    if (!menu_)
        return false;
    // The menu opens at the spot's bottom-left corner, in screen coordinates.
    menu_->popup(mapToGlobal(QPoint(0, height())));
    return true;
}
