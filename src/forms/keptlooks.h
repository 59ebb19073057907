#pragma once

#include "forms/drawing.h"

#include <QColor>
#include <functional>

class QPainter;
class QWidget;

namespace forms {

// The one colour a control is drawn on, where it is known: the colour it
// fills itself with, or else the back colour of the screen it lies on, where
// no other control lies beneath it, or the colour of the topmost one beneath
// that covers it with a colour of its own (see setFilledWithin). A look kept
// on that colour is copied, not laid over what is there.
QColor colourBeneath(const QWidget* widget);

// Says that a control paints all of itself within its one-pixel edge in one
// colour, so that what lies there wholly lies on that colour.
void setFilledWithin(QWidget* control, const QColor& colour);

// Draws a caption of `widget` over all of it with `draw`, kept where it lies
// on a known colour (see colourBeneath): at the kiosk's scale its glyphs cost
// many times its copy. `key` tells apart everything the caption is drawn
// from: its lines, their font, place and colour.
void drawKeptCaption(QPainter& painter, const QWidget* widget, const LookKey& key,
                     const std::function<void(QPainter&)>& draw);

} // namespace forms
