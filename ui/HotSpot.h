#pragma once
// A transparent area of the skin that answers to the mouse: a click, a double
// click, or a right click that opens its context menu. The skin's picture
// shows what the spot does; the spot itself draws nothing. Screen readers see
// it as a button (see SkinAccessibility.h) that press() works.

#include <QWidget>

class QMenu;

class THotSpot : public QWidget {
    Q_OBJECT
public:
    explicit THotSpot(QWidget* parent = nullptr);

    // The menu a right click opens at the pointer; nullptr for none.
    void setPopupMenu(QMenu* menu) { menu_ = menu; }
    QMenu* popupMenu() const { return menu_; }

    // What pressing the spot from the keyboard or a screen reader does: a
    // spot with a menu opens it below itself, any other spot clicks.
    void press();
    // Opens the menu below the spot; false when it has none.
    bool showMenu();

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QMenu* menu_ = nullptr;
    bool pressed_ = false;
};
