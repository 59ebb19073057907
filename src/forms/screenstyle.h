#pragma once

#include <QProxyStyle>

namespace forms {

// The screens' style: the toolkit's Fusion look, with pictures drawn at the
// device's pixels one to one, and option-button marks, group frames with
// their titles and text-box panels drawn once per look and then copied. At the kiosk's scale
// all of them are redrawn at every paint otherwise, most of the time a move
// between screens takes.
class ScreenStyle : public QProxyStyle {
public:
    ScreenStyle();

    void drawItemPixmap(QPainter* painter, const QRect& rect, int alignment, const QPixmap& pixmap) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    mutable bool keepingWhole_ = false;
};

} // namespace forms
