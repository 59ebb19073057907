#include "forms/pixels.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <cmath>
#include <optional>

namespace forms {
namespace {

// Widgets report their ratio cut to 65536ths; a picture made at that ratio
// still matches the painter's.
bool sameRatio(qreal a, qreal b) { return std::abs(a - b) < 1e-4; }

// The world transform under which one logical unit is one device pixel and
// `at` lies on a whole device pixel; none where the painter turns, shears or
// scales by other than `ratio`.
std::optional<QTransform> pixelWorld(const QPainter& painter, const QPointF& at, qreal ratio)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || !sameRatio(device.m11(), ratio) || !sameRatio(device.m22(), ratio))
        return std::nullopt;
    const QPointF corner = device.map(at);
    const QTransform pixels = QTransform::fromTranslate(std::round(corner.x()), std::round(corner.y()));
    return pixels * device.inverted() * painter.worldTransform();
}

// Sets the world from pixelWorld. Composed through the device's own scale,
// it can miss one to one, or the whole device pixel, by a hair; a picture cut
// by the clip to its last row or column, a hair past that pixel, loses it.
// Each of the world's scales and offsets is moved by the least steps a double
// takes until the device's lands, or else lies the least short of it.
void usePixelWorld(QPainter& painter, QTransform world)
{
    enum Value { ScaleX, ScaleY, OffsetX, OffsetY };
    const auto get = [](const QTransform& t, Value v) {
        return v == ScaleX ? t.m11() : v == ScaleY ? t.m22() : v == OffsetX ? t.dx() : t.dy();
    };
    const auto with = [](const QTransform& t, Value v, double value) {
        return QTransform(v == ScaleX ? value : t.m11(), t.m12(), t.m13(), t.m21(), v == ScaleY ? value : t.m22(),
                          t.m23(), v == OffsetX ? value : t.dx(), v == OffsetY ? value : t.dy(), t.m33());
    };
    painter.setWorldTransform(world);
    if (const QTransform d = painter.deviceTransform();
        d.m11() == 1 && d.m22() == 1 && d.dx() == std::round(d.dx()) && d.dy() == std::round(d.dy()))
        return;
    for (const Value v : {ScaleX, ScaleY, OffsetX, OffsetY}) {
        const auto device = [&](const QTransform& w) {
            painter.setWorldTransform(w);
            return get(painter.deviceTransform(), v);
        };
        const double whole = v == ScaleX || v == ScaleY ? 1.0 : std::round(device(world));
        for (int step = 0; step < 64 && device(world) > whole; ++step)
            world = with(world, v, std::nextafter(get(world, v), -HUGE_VAL));
        for (int step = 0; step < 64 && device(world) < whole; ++step) {
            const QTransform next = with(world, v, std::nextafter(get(world, v), HUGE_VAL));
            if (device(next) > whole)
                break;
            world = next;
        }
    }
    painter.setWorldTransform(world);
}

template <class Picture, class Draw>
bool drawOneToOne(QPainter& painter, const QPointF& at, const Picture& picture, const QRect& source, Draw draw)
{
    const QRect part = source.intersected(picture.rect());
    if (part.isEmpty())
        return true;
    const std::optional<QTransform> world = pixelWorld(painter, at, picture.devicePixelRatio());
    if (!world)
        return false;
    painter.save();
    usePixelWorld(painter, *world);
    const QRectF target(QPointF(part.topLeft() - source.topLeft()), QSizeF(part.size()));
    // Where the clip is many rectangles, as around solid controls that lie
    // on the picture, the toolkit copies it span by span, several times
    // slower than straight; the part within each rectangle is then copied
    // straight on its own. One unit is now one device pixel, as in the clip.
    // (Copied, not clipped: a clip of a pixel's height, set through a
    // transform that scales by a hair off one, can be rounded away.)
    const QPaintEngine* engine = painter.paintEngine();
    const QRegion clip = engine ? engine->systemClip() : QRegion();
    if (clip.rectCount() > 1) {
        const QPoint origin = painter.deviceTransform().map(QPointF(0, 0)).toPoint();
        const QRect covered = target.toAlignedRect().translated(origin);
        const QPoint toSource = part.topLeft() - target.topLeft().toPoint();
        for (const QRect& rect : clip) {
            const QRect piece = rect.intersected(covered).translated(-origin);
            if (!piece.isEmpty())
                draw(QRectF(piece), QRectF(piece.translated(toSource)));
        }
    } else {
        draw(target, QRectF(part));
    }
    painter.restore();
    return true;
}

} // namespace

QPointF onDevicePixel(const QPainter& painter, const QPointF& at)
{
    const QTransform device = painter.deviceTransform();
    const QPointF corner = device.map(at);
    return device.inverted().map(QPointF(std::round(corner.x()), std::round(corner.y())));
}

bool drawAtDevicePixels(QPainter& painter, const QPointF& at, const QPixmap& picture, const QRect& source)
{
    return drawOneToOne(painter, at, picture, source, [&](const QRectF& target, const QRectF& from) {
        painter.drawPixmap(target, picture, from);
    });
}

bool drawAtDevicePixels(QPainter& painter, const QPointF& at, const QImage& picture, const QRect& source)
{
    return drawOneToOne(painter, at, picture, source, [&](const QRectF& target, const QRectF& from) {
        painter.drawImage(target, picture, from);
    });
}

bool fillAtDevicePixels(QPainter& painter, const QPointF& at, const QRect& pixels, qreal ratio, const QColor& colour)
{
    const std::optional<QTransform> world = pixelWorld(painter, at, ratio);
    if (!world)
        return false;
    painter.save();
    usePixelWorld(painter, *world);
    painter.fillRect(pixels, colour);
    painter.restore();
    return true;
}

void drawPicture(QPainter& painter, const QPointF& at, const QPixmap& picture)
{
    if (!drawAtDevicePixels(painter, at, picture, picture.rect()))
        painter.drawPixmap(at, picture);
}

void drawPicture(QPainter& painter, const QPointF& at, const QImage& picture)
{
    if (!drawAtDevicePixels(painter, at, picture, picture.rect()))
        painter.drawImage(at, picture);
}

} // namespace forms
