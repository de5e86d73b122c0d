#pragma once
// An editable drop-down box in the skin's colours: the style sheet gives the
// black field and pale-yellow text, and the box draws its own arrow, since a
// style sheet can only draw one from an image file.

#include <QComboBox>

class TDropDownBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kArrowWidth = 16;
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};
