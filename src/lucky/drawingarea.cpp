#include "lucky/drawingarea.h"

#include "forms/pixels.h"

#include <QPainter>

namespace lucky {

void drawTick(QImage& canvas, const Tick& tick)
{
    if (canvas.isNull())
        return;
    // In the canvas's own units: a canvas of finer pixels draws the same
    // circles with more of them.
    const QSizeF size = canvas.deviceIndependentSize();
    const double perUnitX = size.width() / ScaleUnits;
    const double perUnitY = size.height() / ScaleUnits;
    const double radius = CircleRadius * perUnitX;
    QPainter p(&canvas); // clips at the canvas edges
    for (const Circle& c : tick) {
        const QColor colour = QColor::fromRgb(Palette[c.colour]);
        p.setPen(QPen(colour, 1));
        p.setBrush(colour);
        p.drawEllipse(QPointF(c.x * perUnitX, c.y * perUnitY), radius, radius);
    }
}

DrawingArea::DrawingArea(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    // A picture box shows the button face where it has nothing to show.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

QImage DrawingArea::blankCanvas(QSize size) const
{
    // At the device's pixels, so the circles are as sharp as the screen.
    const qreal ratio = devicePixelRatioF();
    QImage image((QSizeF(size.expandedTo(QSize(1, 1))) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(palette().color(backgroundRole()));
    return image;
}

void DrawingArea::clearCanvas(QSize size)
{
    // A canvas of the device's size for one screen is large: the one there is
    // is used again when it has the size wanted.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size.expandedTo(QSize(1, 1))) * ratio).toSize();
    if (canvas_.size() != pixels || !qFuzzyCompare(canvas_.devicePixelRatio(), ratio)
        || canvas_.format() != QImage::Format_RGB32) {
        canvas_ = blankCanvas(size);
        return;
    }
    canvas_.fill(palette().color(backgroundRole()));
}

void DrawingArea::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    if (picture.isNull()) {
        clearCanvas(contentsRect().size());
    } else {
        // Transparent parts of the picture show the back colour.
        const QSize shown = picture.deviceIndependentSize().toSize();
        clearCanvas(shown);
        QPainter p(&canvas_);
        p.setRenderHint(QPainter::SmoothPixmapTransform); // a photograph on finer pixels
        p.drawPixmap(0, 0, picture);
        p.end();
        const QMargins border = contentsMargins();
        resize(shown.width() + border.left() + border.right(), shown.height() + border.top() + border.bottom());
    }
    update();
}

void DrawingArea::draw(const Tick& tick)
{
    drawTick(canvas_, tick);
    update(contentsRect());
}

void DrawingArea::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    forms::drawPicture(p, contentsRect().topLeft(), canvas_);
}

void DrawingArea::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Placed or sized by the form: the canvas follows, keeping what it holds.
    const QSize inner = contentsRect().size();
    if (canvas_.deviceIndependentSize().toSize() == inner)
        return;
    QImage grown = blankCanvas(inner);
    if (!canvas_.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, canvas_);
    }
    canvas_ = grown;
}

} // namespace lucky
