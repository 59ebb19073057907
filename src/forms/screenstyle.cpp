#include "forms/screenstyle.h"

#include "forms/pixels.h"

#include <QDataStream>
#include <QIODevice>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <cmath>

namespace forms {
namespace {

// Everything an option-button mark is drawn from: its state, size, the
// device's ratio and the colours it may take; empty when a brush is more than
// a colour and the mark is drawn each time.
QByteArray markKey(const QStyleOption& option, qreal ratio)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << quint32(option.state) << qint32(option.direction) << option.rect.size() << ratio;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QBrush& brush = option.palette.brush(QPalette::ColorRole(role));
        if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
            return {};
        out << quint64(brush.color().rgba64());
    }
    return key;
}

} // namespace

ScreenStyle::ScreenStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void ScreenStyle::drawItemPixmap(QPainter* painter, const QRect& rect, int alignment, const QPixmap& pixmap) const
{
    // Placed as the toolkit places it.
    const qreal ratio = pixmap.devicePixelRatio();
    const QRect aligned =
        alignedRect(QGuiApplication::layoutDirection(), QFlag(alignment), pixmap.size() / ratio, rect);
    const QRect shown = aligned.intersected(rect);
    const QRect source(qRound((shown.x() - aligned.x()) * ratio), qRound((shown.y() - aligned.y()) * ratio),
                       qRound(shown.width() * ratio), qRound(shown.height() * ratio));
    if (!drawAtDevicePixels(*painter, shown.topLeft(), pixmap, source))
        QProxyStyle::drawItemPixmap(painter, rect, alignment, pixmap);
}

void ScreenStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    const QTransform device = painter->deviceTransform();
    const qreal ratio = device.m11();
    const bool plain = device.type() <= QTransform::TxScale && qFuzzyCompare(ratio, device.m22()) && ratio > 0;
    const QByteArray key = element == PE_IndicatorRadioButton && plain && option && !option->rect.isEmpty()
                               ? markKey(*option, ratio)
                               : QByteArray();
    if (key.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    auto it = marks_.constFind(key);
    if (it == marks_.constEnd()) {
        // Whole device pixels around all of it: a fractional edge is still drawn.
        const QSizeF device = QSizeF(option->rect.size()) * ratio;
        QPixmap mark(QSize(int(std::ceil(device.width())), int(std::ceil(device.height()))));
        mark.setDevicePixelRatio(ratio);
        mark.fill(Qt::transparent);
        QPainter p(&mark);
        QStyleOption at(*option);
        at.rect.moveTo(0, 0);
        QProxyStyle::drawPrimitive(element, &at, &p, widget);
        p.end();
        // A few looks per screen; a bound in case colours keep changing.
        if (marks_.size() >= 256)
            marks_.clear();
        it = marks_.insert(key, mark);
    }
    if (!drawAtDevicePixels(*painter, option->rect.topLeft(), *it, it->rect()))
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}

} // namespace forms
