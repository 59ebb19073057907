#include "forms/screenstyle.h"

#include "forms/keptlooks.h"
#include "forms/pixels.h"

#include <QGroupBox>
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

// Everything such a look is drawn from: what it is, its state, the room its
// text takes, the colours it may take, for a panel its frame, for a group
// frame its title and whether it has one, and for a whole group frame its
// title in the painter's font. A brush of more than one colour leaves it
// unkept.
void addLookParts(LookKey& key, const QStyleOption& option, const QWidget* widget, const QPainter& painter)
{
    // Whether the window is the active one changes colours only, which are in
    // the key: a screen drawn ahead out of sight keeps the looks it shows.
    const QStyle::State state = option.state & ~QStyle::State_Active;
    key.state(quint32(state)).with(qint32(option.direction)).with(option.fontMetrics.height());
    if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        key.with(box->title().isEmpty()).with(box->isCheckable());
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option))
        key.with(frame->lineWidth).with(frame->midLineWidth).with(qint32(frame->features)).with(qint32(frame->frameShape));
    if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(&option))
        key.text(box->text)
            .with(qint32(box->textAlignment))
            .colour(box->textColor)
            .with(qint32(box->subControls))
            .with(qint32(box->activeSubControls))
            .with(qint32(box->features))
            .with(box->lineWidth)
            .with(box->midLineWidth)
            .font(painter.font());
    key.colours(option.palette);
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
    // Within a whole group frame being kept, its frame is not kept again.
    LookKey key("style primitive");
    const bool kept = keptElement(element) && option && !keepingWhole_ && plainScale(*painter) > 0;
    if (kept) {
        key.with(qint32(element));
        addLookParts(key, *option, widget, *painter);
    }
    if (!kept || !key.keepable()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The option as it came, whatever its kind: the painter moves instead.
    drawLook(*painter, option->rect.topLeft(), option->rect.size(), colourBeneath(widget), key,
             Drawing::Keeping::FromFirstDrawing, [&](QPainter& p) {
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
    const QColor beneath = whole && plainScale(*painter) > 0 ? colourBeneath(widget) : QColor();
    LookKey key("style complex control");
    if (beneath.isValid()) {
        key.with(qint32(control));
        addLookParts(key, *option, widget, *painter);
    }
    if (!beneath.isValid() || !key.keepable()) {
        // One that fills itself and is not filled first (see setBackColor).
        if (whole && widget && widget->autoFillBackground() && widget->testAttribute(Qt::WA_OpaquePaintEvent))
            painter->fillRect(option->rect, widget->palette().brush(widget->backgroundRole()));
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    drawLook(*painter, option->rect.topLeft(), option->rect.size(), beneath, key, Drawing::Keeping::FromFirstDrawing,
             [&](QPainter& p) {
        p.setFont(painter->font());
        p.translate(-option->rect.topLeft());
        keepingWhole_ = true;
        QProxyStyle::drawComplexControl(control, option, &p, widget);
        keepingWhole_ = false;
    });
}

} // namespace forms
