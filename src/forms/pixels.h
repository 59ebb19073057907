#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRect>

class QPainter;

namespace forms {

// The logical point nearest to `at` that lies on a whole device pixel of the
// painter's device: where a picture drawn from `at` is copied to.
QPointF onDevicePixel(const QPainter& painter, const QPointF& at);

// Draws a picture made at the painter's device pixels one to one: the part
// `source` (in the picture's pixels) with its top-left corner at `at`
// (logical), on the nearest whole device pixel. A picture drawn through a
// scaled painter is resampled pixel by pixel even when the scale cancels its
// own ratio; at the kiosk's scale that is most of the cost of a screen.
// Answers false and draws nothing where the painter's transform is more than
// a move and a scale by the picture's own ratio.
bool drawAtDevicePixels(QPainter& painter, const QPointF& at, const QPixmap& picture, const QRect& source);
bool drawAtDevicePixels(QPainter& painter, const QPointF& at, const QImage& picture, const QRect& source);

// Fills exactly the device pixels `pixels` (from the whole device pixel
// nearest `at`) with one colour, as a picture of that colour drawn there at
// `ratio` would; false and nothing drawn where drawAtDevicePixels would be.
bool fillAtDevicePixels(QPainter& painter, const QPointF& at, const QRect& pixels, qreal ratio, const QColor& colour);

// The same for the whole picture, drawn the ordinary way where it cannot be.
void drawPicture(QPainter& painter, const QPointF& at, const QPixmap& picture);
void drawPicture(QPainter& painter, const QPointF& at, const QImage& picture);

} // namespace forms
