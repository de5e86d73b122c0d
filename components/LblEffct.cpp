#include "components/LblEffct.h"

#include <QPainter>

TLabelEffect::TLabelEffect(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LabelEffect"));
    // Transparent: the skin beneath shows around the letters.
    setAutoFillBackground(false);
}

TLabelEffect::TLabelEffect(const QString& text, QWidget* parent)
    : TLabelEffect(parent)
{
    text_ = text;
}

void TLabelEffect::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    updateGeometry();
    update();
}

QSize TLabelEffect::sizeHint() const
{
    const QSize textSize = fontMetrics().size(Qt::TextSingleLine, text_);
    return textSize + QSize(shadowOffset().x(), shadowOffset().y());
}

void TLabelEffect::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    // The text is centred in the area left after the shadow's offset, so the
    // pair of them is centred as a whole.
    const QPoint offset = shadowOffset();
    const QRect area = rect().adjusted(0, 0, -offset.x(), -offset.y());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    painter.setPen(shadowColor());
    painter.drawText(area.translated(offset), flags, text_);
    painter.setPen(textColor());
    painter.drawText(area, flags, text_);
}
