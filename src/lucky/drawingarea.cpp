#include "lucky/drawingarea.h"

#include "forms/drawing.h"
#include "forms/pixels.h"

#include <QPaintEvent>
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
    // A circle is outlined in its own colour by a pen one pixel wide. On
    // finer pixels that pen is a band of several, and stroking it costs twice
    // the disc: a disc larger by half the pen covers the same pixels, give or
    // take one at the edge.
    const bool outlineInDisc = canvas.devicePixelRatio() > 1;
    const double radius = CircleRadius * perUnitX + (outlineInDisc ? 0.5 : 0);
    QPainter p(&canvas); // clips at the canvas edges
    if (outlineInDisc)
        p.setPen(Qt::NoPen);
    for (const Circle& c : tick) {
        const QColor colour = QColor::fromRgb(Palette[c.colour]);
        if (!outlineInDisc)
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
    // It fills itself, around its canvas (see paintEvent).
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize DrawingArea::canvasPixels(QSize size) const
{
    return (QSizeF(size.expandedTo(QSize(1, 1))) * devicePixelRatioF()).toSize();
}

QImage DrawingArea::blankCanvas(QSize size) const
{
    // At the device's pixels, so the circles are as sharp as the screen.
    QImage image(canvasPixels(size), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatioF());
    image.fill(palette().color(backgroundRole()));
    return image;
}

void DrawingArea::clearCanvas(QSize size)
{
    // A canvas of the device's size for one screen is large: the one there is
    // is used again when it has the size wanted and is not shared.
    const QColor back = palette().color(backgroundRole());
    if (canvas_.size() != canvasPixels(size) || !qFuzzyCompare(canvas_.devicePixelRatio(), devicePixelRatioF())
        || canvas_.format() != QImage::Format_RGB32 || !canvas_.isDetached()) {
        canvas_ = blankCanvas(size);
    } else if (blankIn_ != back) {
        canvas_.fill(back);
    }
    blankIn_ = back;
}

const QImage& DrawingArea::canvas() const
{
    if (canvas_.isNull()) {
        canvas_ = blankCanvas(contentsRect().size());
        blankIn_ = palette().color(backgroundRole());
    }
    return canvas_;
}

void DrawingArea::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    if (picture.isNull()) {
        clearCanvas(contentsRect().size());
    } else {
        const QSize shown = picture.deviceIndependentSize().toSize();
        // The lucky screen opens with the same picture at every visit and
        // shows a row's picture at its end; spreading a picture over a large
        // display's pixels costs more than all the rest of the screen's
        // start. A canvas that circles are drawn on is a copy of its own by
        // then.
        forms::LookKey how("lucky canvas");
        how.colour(palette().color(backgroundRole())).with(devicePixelRatioF()).with(canvasPixels(shown));
        const auto spread = [&] {
            // Transparent parts of the picture show the back colour.
            clearCanvas(shown);
            QPainter p(&canvas_);
            p.setRenderHint(QPainter::SmoothPixmapTransform); // a photograph on finer pixels
            p.drawPixmap(0, 0, picture);
            p.end();
            return canvas_;
        };
        forms::Drawing* kept = forms::drawing();
        canvas_ = kept ? kept->madeFrom(picture.toImage(), how, spread) : spread();
        blankIn_ = QColor();
        const QMargins border = contentsMargins();
        resize(shown.width() + border.left() + border.right(), shown.height() + border.top() + border.bottom());
    }
    update();
}

void DrawingArea::draw(const Tick& tick)
{
    canvas();
    drawTick(canvas_, tick);
    blankIn_ = QColor();
    update(contentsRect());
}

void DrawingArea::paintEvent(QPaintEvent* event)
{
    // The back colour is filled around the canvas, not beneath it: at a
    // display's scale that would be millions of pixels at every tick. The
    // canvas may fall short of the inner area by a device pixel at its edges,
    // so the fill reaches a pixel under it all round.
    const QRect inner = contentsRect();
    const QRect covered = QRect(inner.topLeft(), canvas_.deviceIndependentSize().toSize()).adjusted(1, 1, -1, -1);
    QPainter p(this);
    p.setClipRegion(event->region() - covered);
    p.fillRect(rect(), palette().brush(backgroundRole()));
    p.setClipping(false);
    drawFrame(&p);
    if (!canvas_.isNull())
        forms::drawPicture(p, inner.topLeft(), canvas_);
}

void DrawingArea::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Placed or sized by the form: the canvas follows, keeping what it holds.
    // A blank one is made when it is first needed.
    const QSize inner = contentsRect().size();
    if (canvas_.isNull() || canvas_.deviceIndependentSize().toSize() == inner)
        return;
    if (blankIn_ == palette().color(backgroundRole())) {
        canvas_ = QImage();
        return;
    }
    QImage grown = blankCanvas(inner);
    QPainter p(&grown);
    p.drawImage(0, 0, canvas_);
    p.end();
    canvas_ = grown;
    blankIn_ = QColor();
}

} // namespace lucky
