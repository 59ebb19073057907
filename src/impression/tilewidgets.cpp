/*
 * Draws the captions of tile buttons and scent-family labels itself, laying the unchanged text()
 * out into lines with the captionlayout helpers. TileButton wraps the text to a width and centres
 * each line, placing the block at the top of the box when below a picture, otherwise in its
 * vertical middle. FamilyLabel breaks its text only at runs of spaces and draws the lines
 * left-aligned from the top of its contents rect, through forms::drawKeptCaption keyed on
 * everything that drawing uses.
 */
#include "impression/tilewidgets.h"

#include "forms/controls.h"
#include "forms/keptlooks.h"
#include "impression/captionlayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace impression {

namespace {

// The metrics are built once and captured by value, so each measurement made while filling lines
// reuses them.
Advance advanceIn(const QFont& font)
{
    return [metrics = QFontMetricsF(font)](QStringView text) {
        return metrics.horizontalAdvance(text.toString());
    };
}

// Draws lines from top, each placed by its full width, spaces included.
void drawLines(QPainter& painter, const QStringList& lines, const QRectF& box, bool centred)
{
    const QFontMetricsF metrics(painter.font());
    // Rounded up to whole pixels, e.g. a spacing of 15.2 steps 16.
    const double step = std::ceil(metrics.lineSpacing());
    double y = box.top();
    for (const QString& line : lines) {
        // The width counts spaces, so trailing spaces push a centred line to the left.
        const double x =
            centred ? box.left() + (box.width() - forms::textAdvance(painter.font(), line)) / 2 : box.left();
        forms::drawTextLine(painter, QPointF(x, y + metrics.ascent()), line);
        y += step;
    }
}

} // namespace

TileButton::TileButton(QWidget* parent, const QString& name, const QString& caption, const QColor& face)
    : GraphicalButton(parent, name, caption, face)
{
}

int TileButton::captionWidth() const { return width() - 6; }

QStringList TileButton::captionLines() const { return fillLines(text(), captionWidth(), advanceIn(font())); }

void TileButton::drawCaption(QPainter& painter, const QRect& box, bool belowPicture)
{
    // Wrapped to the box given, so these lines match captionLines() only when the box is the face
    // width less 6.
    const QStringList lines = fillLines(text(), box.width(), advanceIn(painter.font()));
    const double step = std::ceil(QFontMetricsF(painter.font()).lineSpacing());
    const double height = step * lines.size();
    // E.g. box height 90 and three lines of step 16: height 48, top moves down 21. Lines taller
    // than the box start at its top and run past its bottom.
    const double top = belowPicture ? box.top() : box.top() + std::max(0.0, (box.height() - height) / 2);
    drawLines(painter, lines, QRectF(box.left(), top, box.width(), height), true);
}

FamilyLabel::FamilyLabel(QWidget* parent, const QString& name, const QString& caption)
    : QLabel(caption, parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QStringList FamilyLabel::captionLines() const { return linesAtSpaceRuns(text()); }

void FamilyLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Read once, so the key and the drawing use the same colour.
    const QColor pen = palette().color(foregroundRole());
    const QStringList lines = captionLines();
    // Told apart from other captions of the same lines, drawn otherwise.
    forms::LookKey key("family caption");
    // A change to the lines, font, colour or contents rect gives a different key.
    key.with(lines).font(font()).colour(pen).with(contentsRect());
    forms::drawKeptCaption(painter, this, key, [&](QPainter& on) {
        on.setFont(font());
        on.setPen(pen);
        drawLines(on, lines, contentsRect(), false);
    });
}

} // namespace impression
