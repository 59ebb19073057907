#pragma once

#include <QRect>
#include <QWidget>

namespace forms {

// Screen designs are written in twips; at 96 dpi a pixel is 15 twips.
inline constexpr int TwipsPerPixel = 15;

constexpr int px(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }
constexpr int twips(int pixels) { return pixels * TwipsPerPixel; }

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

inline void setTwipsGeometry(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsRect(left, top, width, height));
}

} // namespace forms
