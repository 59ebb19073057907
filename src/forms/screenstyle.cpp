#include "forms/screenstyle.h"

#include "forms/pixels.h"

#include <QDataStream>
#include <QGroupBox>
#include <QIODevice>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace forms {
namespace {

// Elements drawn once per look and then copied: option-button marks and the
// rounded panels of text boxes, drawn as curves, and group frames, stretched
// from a small picture at every paint.
bool keptElement(QStyle::PrimitiveElement element)
{
    return element == QStyle::PE_IndicatorRadioButton || element == QStyle::PE_FrameGroupBox
        || element == QStyle::PE_PanelLineEdit;
}

// Everything such a look is drawn from: what it is, its state, size, the
// device's ratio, the colours it may take, the colour it lies on, for a panel
// its frame, for a group frame the room its title takes and for a whole group
// frame its title in the painter's font; empty when a brush is more than a
// colour and it is drawn each time.
QByteArray lookKey(qint32 kind, const QStyleOption& option, const QWidget* widget, const QPainter& painter,
                   qreal ratio, const QColor& beneath)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    // Whether the window is the active one changes colours only, which are in
    // the key: a screen drawn ahead out of sight keeps the looks it shows.
    const QStyle::State state = option.state & ~QStyle::State_Active;
    out << kind << quint32(state) << qint32(option.direction) << option.rect.size() << ratio
        << option.fontMetrics.height() << beneath.isValid() << quint64(beneath.rgba64());
    if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        out << box->title().isEmpty() << box->isCheckable();
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option))
        out << frame->lineWidth << frame->midLineWidth << qint32(frame->features) << qint32(frame->frameShape);
    if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(&option))
        out << box->text << qint32(box->textAlignment) << quint64(box->textColor.rgba64()) << qint32(box->subControls)
            << qint32(box->activeSubControls) << qint32(box->features) << box->lineWidth << box->midLineWidth
            << painter.font().key();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QBrush& brush = option.palette.brush(QPalette::ColorRole(role));
        if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
            return {};
        out << quint64(brush.color().rgba64());
    }
    return key;
}

} // namespace

// The frames of one screen at the kiosk's scale take a few megabytes.
ScreenStyle::ScreenStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , looks_("controls", 24 * 1024 * 1024, KeptLooks::Keeping::FromFirstDrawing)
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
    // Within a whole group frame being kept, its frame is not kept again.
    const qreal ratio = keptElement(element) && option && !keepingWhole_ ? KeptLooks::plainScale(*painter) : 0;
    const QColor beneath = ratio > 0 ? colourBeneath(widget) : QColor();
    const QByteArray key = ratio > 0 ? lookKey(element, *option, widget, *painter, ratio, beneath) : QByteArray();
    if (key.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The option as it came, whatever its kind: the painter moves instead.
    looks_.draw(*painter, option->rect.topLeft(), option->rect.size(), beneath, key, [&](QPainter& p) {
        p.translate(-option->rect.topLeft());
        QProxyStyle::drawPrimitive(element, option, &p, widget);
    });
}

void ScreenStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const
{
    // A group frame with its title, which is laid out anew at every paint
    // otherwise: kept whole where it lies on a known colour. On anything else
    // the title's edges would be blended twice; its frame alone is kept.
    const bool whole = control == CC_GroupBox && qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    const qreal ratio = whole ? KeptLooks::plainScale(*painter) : 0;
    const QColor beneath = ratio > 0 ? colourBeneath(widget) : QColor();
    const QByteArray key =
        beneath.isValid() ? lookKey(0x10000 | control, *option, widget, *painter, ratio, beneath) : QByteArray();
    if (key.isEmpty()) {
        // One that fills itself and is not filled first (see setBackColor).
        if (whole && widget && widget->autoFillBackground() && widget->testAttribute(Qt::WA_OpaquePaintEvent))
            painter->fillRect(option->rect, widget->palette().brush(widget->backgroundRole()));
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    looks_.draw(*painter, option->rect.topLeft(), option->rect.size(), beneath, key, [&](QPainter& p) {
        p.setFont(painter->font());
        p.translate(-option->rect.topLeft());
        keepingWhole_ = true;
        QProxyStyle::drawComplexControl(control, option, &p, widget);
        keepingWhole_ = false;
    });
}

} // namespace forms
