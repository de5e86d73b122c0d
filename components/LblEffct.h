#pragma once
// A caption drawn with a drop shadow: centred pale-yellow text on a transparent
// background, a grey copy of it 2 pixels down and to the right beneath, no
// highlight. The font is the caller's.

#include "components/SkinColours.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

class TLabelEffect : public QWidget {
    Q_OBJECT
public:
    explicit TLabelEffect(QWidget* parent = nullptr);
    explicit TLabelEffect(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }

    static QColor textColor() { return skin::kPaleYellow; }
    static QColor shadowColor() { return skin::kShadow; }
    static QPoint shadowOffset() { return QPoint(2, 2); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};
