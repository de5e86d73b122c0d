#include "components/CoolForm.h"

#include <QEvent>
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
    QWidget* top = window();
    if (systemMove_) {
        if (QWindow* handle = top->windowHandle(); handle && handle->startSystemMove())
            return;
    }
    dragging_ = true;
    pressOffset_ = event->globalPosition().toPoint() - top->pos();
}

void TCoolForm::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    window()->move(event->globalPosition().toPoint() - pressOffset_);
}

void TCoolForm::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The drag lasts while any button is held; it ends with the last one.
    if (event->buttons() == Qt::NoButton)
        dragging_ = false;
}
