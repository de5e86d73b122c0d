#include "components/CoolButton.h"

#include "components/LblEffct.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// The smallest rectangle holding every pixel of `image` that is not fully
// transparent; the whole image when it has no alpha channel.
QRect opaqueBounds(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.rect();
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? image.rect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

TCoolButton::TCoolButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("CoolButton"));
    setFocusPolicy(Qt::TabFocus);
}

void TCoolButton::setGlyphStrip(const ScaledArt& strip)
{
    strip_ = strip;
    const QPixmap up = glyph(Glyph::Up);
    glyphBounds_ = up.isNull() ? QRect() : opaqueBounds(up.toImage());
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

QPixmap TCoolButton::glyph(Glyph which, qreal ratio) const
{
    const int width = strip_.size().width() / 3;
    if (width <= 0)
        return {};
    const ScaledArt part = strip_.copy(QRect(static_cast<int>(which) * width, 0, width, strip_.size().height()));
    return part.forRatio(ratio);
}

QSize TCoolButton::sizeHint() const
{
    if (strip_.isNull())
        return QSize(16, 16);
    return QSize(strip_.size().width() / 3, strip_.size().height());
}

QRect TCoolButton::focusRingRect() const
{
    const int width = strip_.size().width() / 3;
    if (width <= 0 || glyphBounds_.isNull())
        return rect().adjusted(1, 1, -2, -2);
    const QPoint at((this->width() - width) / 2, (height() - strip_.size().height()) / 2);
    // Two pixels clear of the plate, but never outside the button.
    return glyphBounds_.translated(at).adjusted(-2, -2, 2, 2).intersected(rect().adjusted(0, 0, -1, -1));
}

void TCoolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap image = glyph(currentGlyph(), devicePixelRatioF());
    if (!image.isNull()) {
        // The glyph is centred; a glyph larger than the button is cropped
        // evenly. Sizes are logical, whichever density the image has.
        const QSize logical = image.deviceIndependentSize().toSize();
        const QPoint at((width() - logical.width()) / 2, (height() - logical.height()) / 2);
        painter.drawPixmap(at, image);
    }
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(TLabelEffect::textColor(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(focusRingRect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    }
}

void TCoolButton::keyPressEvent(QKeyEvent* event)
{
    // Space is the button's own key (press on press, click on release);
    // Enter and Return click at once, as they do on a default push button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (isEnabled())
            animateClick();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
