#pragma once
// An image button drawn from a strip of three equal glyphs side by side:
// image 1 when up (also under the mouse), image 2 when disabled, image 3 while
// pressed. It takes no keyboard focus and clicks only while enabled.

#include <QAbstractButton>
#include <QPixmap>

class TCoolButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Glyph { Up = 0, Disabled = 1, Pressed = 2 };

    explicit TCoolButton(QWidget* parent = nullptr);

    // The strip holds three images, each a third of its width; a width that
    // is not a multiple of three drops the leftover columns.
    void setGlyphStrip(const QPixmap& strip);
    QPixmap glyphStrip() const { return strip_; }

    // The image the button shows in its present state.
    Glyph currentGlyph() const;
    QPixmap glyph(Glyph which) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap strip_;
};
