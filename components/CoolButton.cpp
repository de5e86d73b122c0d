#include "components/CoolButton.h"

#include <QPainter>

TCoolButton::TCoolButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("CoolButton"));
    setFocusPolicy(Qt::NoFocus);
}

void TCoolButton::setGlyphStrip(const QPixmap& strip)
{
    strip_ = strip;
    updateGeometry();
    update();
}

TCoolButton::Glyph TCoolButton::currentGlyph() const
{
    if (!isEnabled())
        return Glyph::Disabled;
    if (isDown())
        return Glyph::Pressed;
    return Glyph::Up;
}

QPixmap TCoolButton::glyph(Glyph which) const
{
    const int width = strip_.width() / 3;
    if (width <= 0)
        return {};
    return strip_.copy(static_cast<int>(which) * width, 0, width, strip_.height());
}

QSize TCoolButton::sizeHint() const
{
    if (strip_.isNull())
        return QSize(16, 16);
    return QSize(strip_.width() / 3, strip_.height());
}

void TCoolButton::paintEvent(QPaintEvent*)
{
    const QPixmap image = glyph(currentGlyph());
    if (image.isNull())
        return;
    // The glyph is centred; a glyph larger than the button is cropped evenly.
    QPainter painter(this);
    const QPoint at((width() - image.width()) / 2, (height() - image.height()) / 2);
    painter.drawPixmap(at, image);
}
