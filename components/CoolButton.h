#pragma once
// An image button drawn from a strip of three equal glyphs side by side:
// image 1 when up (also under the mouse), image 2 when disabled, image 3 while
// pressed. It clicks only while enabled.
//
// It takes keyboard focus by Tab (not by a mouse click, which leaves the focus
// where the user had it); with focus it shows a pale-yellow ring around its
// glyph, and Space, Enter and Return press it.

#include "components/ScaledArt.h"

#include <QAbstractButton>
#include <QPixmap>

class TCoolButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Glyph { Up = 0, Disabled = 1, Pressed = 2 };

    explicit TCoolButton(QWidget* parent = nullptr);

    // The strip holds three images, each a third of its width; a width that
    // is not a multiple of three drops the leftover columns. A strip with an
    // "@2x" twin is painted from the twin on high-density screens.
    void setGlyphStrip(const ScaledArt& strip);
    QPixmap glyphStrip() const { return strip_.base(); }
    const ScaledArt& scaledGlyphStrip() const { return strip_; }

    // The image the button shows in its present state.
    Glyph currentGlyph() const;
    // One image of the strip at `ratio` (its devicePixelRatio tells which).
    QPixmap glyph(Glyph which, qreal ratio = 1.0) const;

    // Where the focus ring is drawn, in the button's coordinates.
    QRect focusRingRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ScaledArt strip_;
    QRect glyphBounds_; // the opaque part of image 1, in image coordinates
};
