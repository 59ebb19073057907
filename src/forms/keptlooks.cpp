#include "forms/keptlooks.h"

#include "forms/form.h"
#include "forms/pixels.h"

#include <QDataStream>
#include <QIODevice>
#include <QLoggingCategory>
#include <QPainter>
#include <QTransform>
#include <QWidget>
#include <cmath>

namespace forms {
namespace {

// How full the keepers are, for a long run's memory: off unless asked for.
Q_LOGGING_CATEGORY(lcDrawing, "mirufone.drawing", QtInfoMsg)

QColor solidColour(const QBrush& brush)
{
    return brush.style() == Qt::SolidPattern && brush.isOpaque() ? brush.color() : QColor();
}

} // namespace

// The property by which a control says what colour it fills itself with.
constexpr char FilledWithin[] = "filledWithin";

QColor colourBeneath(const QWidget* widget)
{
    if (!widget)
        return {};
    if (widget->autoFillBackground())
        return solidColour(widget->palette().brush(widget->backgroundRole()));
    const auto* screen = qobject_cast<const Form*>(widget->parentWidget());
    if (!screen || screen->backgroundRole() != QPalette::Window
        || !(screen->autoFillBackground() || screen->isWindow()))
        return {};
    // Bottom to top: each control beneath hides what it covers.
    QColor ground = solidColour(screen->palette().brush(QPalette::Window));
    for (const QObject* child : screen->children()) {
        if (child == widget)
            break;
        const auto* below = qobject_cast<const QWidget*>(child);
        if (!below || below->isHidden() || !below->geometry().intersects(widget->geometry()))
            continue;
        const QColor filled = below->property(FilledWithin).value<QColor>();
        const bool covers = below->geometry().adjusted(1, 1, -1, -1).contains(widget->geometry());
        ground = filled.isValid() && covers ? filled : QColor();
    }
    return ground;
}

void setFilledWithin(QWidget* control, const QColor& colour)
{
    control->setProperty(FilledWithin, colour.alpha() == 255 ? colour : QColor());
}

KeptLooks::KeptLooks(const char* name, qint64 maxBytes, Keeping keeping)
    : name_(name)
    , keeping_(keeping)
{
    kept_.setMaxCost(maxBytes);
}

qreal KeptLooks::plainScale(const QPainter& painter)
{
    const QTransform device = painter.deviceTransform();
    const qreal scale = device.m11();
    return device.type() <= QTransform::TxScale && qFuzzyCompare(scale, device.m22()) && scale > 0 ? scale : 0;
}

void KeptLooks::draw(QPainter& painter, const QPointF& at, QSize size, const QColor& ground, const QByteArray& key,
                     const std::function<void(QPainter&)>& draw)
{
    // Drawn or copied, a look lies on its ground.
    auto drawHere = [&] {
        painter.save();
        painter.translate(at);
        if (ground.isValid())
            painter.fillRect(QRect(QPoint(0, 0), size), ground);
        draw(painter);
        painter.restore();
    };
    const qreal ratio = plainScale(painter);
    if (ratio <= 0 || size.isEmpty()) {
        drawHere();
        return;
    }
    // Where `at` falls within its device pixel: the look is kept drawn that
    // far into its first pixel and copied from that pixel on, so that its
    // copy has the very pixels that drawing it here gives.
    // (In 256ths, so that one place reached by other sums has one key.)
    const QTransform device = painter.deviceTransform();
    const QPointF corner = device.map(at) * 256;
    const QPointF steps(std::round(corner.x()), std::round(corner.y()));
    const QPointF cell(std::floor(steps.x() / 256), std::floor(steps.y() / 256));
    const QPointF phase = steps / 256 - cell;
    const QByteArray phasedKey = key + char(steps.x() - cell.x() * 256) + char(steps.y() - cell.y() * 256);
    const QPixmap* look = kept_.object(phasedKey);
    if (!look) {
        const size_t seen = qHash(phasedKey);
        if (keeping_ == Keeping::FromSecondDrawing && !drawnOnce_.contains(seen)) {
            if (drawnOnce_.size() >= 4096)
                drawnOnce_.clear();
            drawnOnce_.insert(seen);
            drawHere();
            return;
        }
        // Whole device pixels around all of it: a fractional edge is still drawn.
        const QSizeF pixels = QSizeF(size) * ratio + QSizeF(phase.x(), phase.y());
        auto* made = new QPixmap(QSize(int(std::ceil(pixels.width())), int(std::ceil(pixels.height()))));
        made->setDevicePixelRatio(ratio);
        made->fill(ground.isValid() ? ground : QColor(Qt::transparent));
        QPainter p(made);
        p.translate(phase / ratio);
        draw(p);
        p.end();
        const qint64 bytes = qint64(made->width()) * made->height() * 4;
        if (!kept_.insert(phasedKey, made, bytes)) { // larger than all that is kept
            drawHere();
            return;
        }
        look = kept_.object(phasedKey);
        if (const qint64 mib = kept_.totalCost() >> 20; mib > mostMiB_) {
            mostMiB_ = mib;
            qCDebug(lcDrawing, "kept looks of %s: %lld of %lld MiB", name_, mib, qint64(kept_.maxCost() >> 20));
        }
    }
    if (!drawAtDevicePixels(painter, device.inverted().map(cell), *look, look->rect()))
        drawHere();
}

void drawKeptCaption(QPainter& painter, const QWidget* widget, const QByteArray& content,
                     const std::function<void(QPainter&)>& draw)
{
    const QColor ground = colourBeneath(widget);
    const qreal scale = KeptLooks::plainScale(painter);
    if (!ground.isValid() || scale <= 0) {
        draw(painter);
        return;
    }
    // Room for every caption of every screen at a 4K display's scale.
    static KeptLooks captions("captions", 12 * 1024 * 1024, KeptLooks::Keeping::FromSecondDrawing);
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << content << widget->font().key() << widget->size() << quint64(ground.rgba64()) << scale;
    captions.draw(painter, QPointF(0, 0), widget->size(), ground, key, draw);
}

} // namespace forms
