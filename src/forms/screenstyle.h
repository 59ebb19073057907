#pragma once

#include <QHash>
#include <QPixmap>
#include <QProxyStyle>

namespace forms {

// The screens' style: the toolkit's Fusion look, with pictures drawn at the
// device's pixels one to one and option-button marks drawn once per look and
// then copied. At the kiosk's scale both are redrawn at every paint otherwise,
// a few milliseconds of every move between screens.
class ScreenStyle : public QProxyStyle {
public:
    ScreenStyle();

    void drawItemPixmap(QPainter* painter, const QRect& rect, int alignment, const QPixmap& pixmap) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QHash<QByteArray, QPixmap> marks_;
};

} // namespace forms
