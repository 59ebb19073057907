/*
 * Finds the one solid colour beneath a control so that its caption can be kept as a look and
 * copied onto that colour, falling back to drawing it anew where the colour is unknown. Controls
 * record their own fill through a dynamic property that colourBeneath reads.
 */
#include "forms/keptlooks.h"

#include "forms/form.h"

#include <QPainter>
#include <QWidget>

namespace forms {
namespace {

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
    // Only a control lying directly on a Form that paints its Window colour has a known ground;
    // deeper nesting answers invalid.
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
        // A control beneath that overlaps without covering, or has no fill of its own, makes the
        // ground unknown until a later one covers again. A panel at (0,0,100,50) shrinks to
        // (1,1,98,48), so it covers a label there.
        ground = filled.isValid() && covers ? filled : QColor();
    }
    return ground;
}

void setFilledWithin(QWidget* control, const QColor& colour)
{
    // A translucent colour is stored as invalid, so it never counts as a ground.
    control->setProperty(FilledWithin, colour.alpha() == 255 ? colour : QColor());
}

void drawKeptCaption(QPainter& painter, const QWidget* widget, const LookKey& key,
                     const std::function<void(QPainter&)>& draw)
{
    const QColor ground = colourBeneath(widget);
    if (!ground.isValid()) {
        draw(painter);
        return;
    }
    drawLook(painter, QPointF(0, 0), widget->size(), ground, key, Drawing::Keeping::FromSecondDrawing, draw);
}

} // namespace forms
