/*
 * Places a window before it is shown: centreOnScreen centres its size on a screen's available
 * area, while centreOnParent centres it over a visible owner's top-level frame through
 * centredWithin, and falls back to centreOnScreen otherwise.
 */
#include "components/CentreOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centreOnScreen(QWidget* window, QScreen* screen)
{
    if (!screen && window->parentWidget())
        screen = window->parentWidget()->screen();
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen found at all, the window stays where it is.
    if (!screen)
        return;
    QRect frame(QPoint(0, 0), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void centreOnParent(QWidget* window)
{
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QScreen* screen = owner ? owner->screen() : nullptr;
    if (!owner || !screen || !owner->isVisible()) {
        centreOnScreen(window);
        return;
    }
    window->move(centredWithin(window->size(), owner->frameGeometry(), screen->availableGeometry()).topLeft());
}

QRect centredWithin(const QSize& size, const QRect& over, const QRect& available)
{
    QRect place(QPoint(0, 0), size);
    place.moveCenter(over.center());
    // Right and bottom are clamped first so that left and top win: a rectangle 2000 wide in an
    // area spanning 0..1919 is moved to end at 1919 (left at -80), then moved again to start at 0.
    if (place.right() > available.right())
        place.moveRight(available.right());
    if (place.bottom() > available.bottom())
        place.moveBottom(available.bottom());
    if (place.left() < available.left())
        place.moveLeft(available.left());
    if (place.top() < available.top())
        place.moveTop(available.top());
    return place;
}
