/*
 * Draws the drop-down arrow itself on top of the standard combo box painting, in the kArrowWidth
 * strip at the right edge.
 */
#include "ui/DropDownBox.h"

#include "components/LblEffct.h"
#include "ui/assets/SkinLayout.h"

#include <QPainter>
#include <QPainterPath>

void TDropDownBox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(width() - kArrowWidth, 0, kArrowWidth, height());
    const QPointF c = area.center();
    QPainterPath arrow;
    // A downward triangle 9 pixels wide and 5 high, centred in that strip.
    arrow.moveTo(c.x() - 4.5, c.y() - 2);
    arrow.lineTo(c.x() + 4.5, c.y() - 2);
    arrow.lineTo(c.x(), c.y() + 3);
    arrow.closeSubpath();
    p.fillPath(arrow, isEnabled() ? TLabelEffect::textColor() : skin::kDimYellow);
}
