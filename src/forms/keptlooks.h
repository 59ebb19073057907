#pragma once

#include <QByteArray>
#include <QCache>
#include <QColor>
#include <QPixmap>
#include <QSet>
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

// Looks of controls drawn once at the device's pixels and then copied: at the
// kiosk's scale a control drawn anew at every paint costs many times its copy.
class KeptLooks {
public:
    // From the second drawing on, a look drawn only once, like those of the
    // first screen at start-up, takes no memory.
    enum class Keeping { FromFirstDrawing, FromSecondDrawing };
    // `name` tells this keeper's fill apart in the log (category
    // mirufone.drawing, at debug level: off unless asked for).
    KeptLooks(const char* name, qint64 maxBytes, Keeping keeping);

    // Draws the look known by `key` (which must tell every look apart, the
    // painter's scale included) at `at`, `size` logical units large: from
    // what is kept, or else by `draw`, which draws it in logical units with
    // its top-left corner at the origin. `ground` is the colour the look lies
    // on, drawn or kept, and it is copied; a look on nothing is laid over
    // what is there.
    void draw(QPainter& painter, const QPointF& at, QSize size, const QColor& ground, const QByteArray& key,
              const std::function<void(QPainter&)>& draw);

    // The painter's scale from logical units to device pixels; 0 where it
    // turns, shears or scales the two ways differently, and nothing is kept.
    static qreal plainScale(const QPainter& painter);

private:
    QCache<QByteArray, QPixmap> kept_;
    const char* const name_;
    const Keeping keeping_;
    qint64 mostMiB_ = 0; // the most it has held yet, as last logged
    QSet<size_t> drawnOnce_;
};

// Draws a caption of `widget` over all of it with `draw`, kept where it lies
// on a known colour (see colourBeneath): at the kiosk's scale its glyphs cost
// many times its copy. `content` must tell apart everything the caption is
// drawn from beyond the widget's font and size: its lines, their place and
// colour.
void drawKeptCaption(QPainter& painter, const QWidget* widget, const QByteArray& content,
                     const std::function<void(QPainter&)>& draw);

} // namespace forms
