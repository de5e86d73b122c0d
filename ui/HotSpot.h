#pragma once
// A transparent area of the skin that answers to the mouse: a click, a double
// click, or a right click that opens its context menu. The skin's picture
// shows what the spot does; the spot itself draws nothing.

#include <QWidget>

class QMenu;

class THotSpot : public QWidget {
    Q_OBJECT
public:
    explicit THotSpot(QWidget* parent = nullptr);

    // The menu a right click opens at the pointer; nullptr for none.
    void setPopupMenu(QMenu* menu) { menu_ = menu; }
    QMenu* popupMenu() const { return menu_; }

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
