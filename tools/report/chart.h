#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPainter;

// Bar charts of the report, laid out once and then written as SVG for the
// page or painted with QPainter for the PDF, so both show the same bars.
namespace report {

struct Bar {
    QString label;
    qint64 value = 0;
};

struct Chart {
    enum class Shape { Rows, Columns }; // bars across with labels at the left, or upright
    Shape shape = Shape::Rows;
    QString title;
    std::vector<Bar> bars;
};

struct PlacedBar {
    QRectF rect;       // the bar; empty for a value of 0
    QString label;     // in full
    QStringList labelLines; // as drawn: a row's label wrapped to the room at its left, whole
    QPointF labelAt;   // the first line's baseline point: right end (rows) or centre (columns)
    bool labelShown = true;
    QString valueText;
    QPointF valueAt;   // baseline point: left end (rows) or centre (columns)
    bool valueShown = true;
    qint64 value = 0;
};

struct ChartLayout {
    QSizeF size;
    QRectF plot;      // where bars grow: from the left edge (rows) or the bottom edge (columns)
    qint64 maximum = 0; // the value of a full-length bar
    double fontPixels = 12;
    double lineHeight = 15; // between the baselines of a wrapped label's lines
    Chart::Shape shape = Chart::Shape::Rows;
    std::vector<PlacedBar> bars;
};

// The width of a text in the chart's font of `fontPixels`.
using TextWidth = std::function<double(const QString& text, double fontPixels)>;

// A bar's length is value / maximum of the plot's full extent, the maximum
// being the largest value (1 where all are 0). `width` 0 takes the page's
// width for the shape; a printed page is narrower. Texts are measured with
// `measure`, the estimate below where none is given.
ChartLayout layOut(const Chart& chart, double width = 0, const TextWidth& measure = {});

// Width of a text in the chart's font, taking CJK characters as twice as
// wide as Latin ones; close enough to place labels without a font at hand.
double estimatedTextWidth(const QString& text, double fontPixels);

// `text` in lines no wider than `width`: broken after " / " and before " ("
// first, then at spaces, then between characters. Every character is kept
// but the spaces the lines are broken at.
QStringList wrapped(const QString& text, double width, double fontPixels, const TextWidth& measure = {});

// An <svg> element with a <rect class="bar"> per bar (carrying data-label
// and data-value) and its label and value as text.
QString svgOf(const Chart& chart, const ChartLayout& layout);

// The same chart painted at the painter's origin, in the layout's units.
void paintChart(QPainter& painter, const ChartLayout& layout, const QString& fontFamily);

} // namespace report
