#include "components/CoolForm.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

TCoolForm::TCoolForm(QWidget* form)
    : QWidget(form)
{
    setObjectName(QStringLiteral("CoolForm"));
    if (form) {
        setGeometry(form->rect());
        form->installEventFilter(this);
    }
    lower();
}

void TCoolForm::setPicture(const ScaledArt& picture)
{
    picture_ = picture;
    update();
}

void TCoolForm::setWindowRegion(const QRegion& region)
{
    region_ = region;
    // The region is given in the form's client coordinates; the skin's parent
    // may be nested inside the top-level window, so translate.
    QWidget* top = window();
    QWidget* form = parentWidget() ? parentWidget() : this;
    const QPoint shift = form->mapTo(top, QPoint(0, 0));
    if (region.isEmpty()) {
        top->clearMask();
        return;
    }
    top->setMask(region.translated(shift));
    // The mask shapes the window where the window system takes shapes (X11).
    // Wayland, and XWayland under some compositors, take none; there the
    // pixels outside the region are transparent instead. Only effective
    // before the window is first shown.
    top->setAttribute(Qt::WA_TranslucentBackground);
}

bool TCoolForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void TCoolForm::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    if (!region_.isEmpty())
        painter.setClipRegion(region_.translated(-pos()));
    painter.drawPixmap(0, 0, picture_.forRatio(devicePixelRatioF()));
}

void TCoolForm::mousePressEvent(QMouseEvent* event)
{
    const QPoint inForm = mapToParent(event->position().toPoint());
    if (!draggable_ || (!region_.isEmpty() && !region_.contains(inForm))) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // Nothing moves yet: a window system handed a move at the press, when
    // the release is already on its way, keeps moving the window until the
    // next click.
    pressed_ = true;
    pressPoint_ = event->globalPosition().toPoint();
    pressOffset_ = pressPoint_ - window()->pos();
}

void TCoolForm::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_ && !dragging_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const QPoint pointer = event->globalPosition().toPoint();
    if (event->buttons() == Qt::NoButton) {
        // The release went elsewhere (a grab, a menu): the move is over.
        pressed_ = dragging_ = false;
        return;
    }
    if (pressed_) {
        if ((pointer - pressPoint_).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            return;
        pressed_ = false;
        // Where a program cannot place its own window (Wayland) the window
        // system moves it, from where the pointer is now. Elsewhere the skin
        // moves it, so that the pressed point stays under the pointer.
        if (systemMove_ && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove())
                return;
        }
        dragging_ = true;
    }
    window()->move(pointer - pressOffset_);
}

void TCoolForm::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_ && !dragging_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    pressed_ = dragging_ = false;
}
