/*
 * Lays bar charts out once and draws that layout two ways: as SVG text for the HTML page, and with
 * QPainter for the PDF, so both show the same geometry. layOut measures texts with the caller's
 * measure function or with estimatedTextWidth, wraps row labels through wrapped and wrappedWords,
 * and stores every bar, label and value position in a ChartLayout. svgOf and paintChart only read
 * that layout. Row charts grow rightwards from a left axis. Column charts grow upwards from a
 * bottom axis and thin out their labels when the slots are narrow.
 */
#include "chart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

const QString kBarColour = QStringLiteral("#c0607a");
const QString kInkColour = QStringLiteral("#333333");
const QString kAxisColour = QStringLiteral("#999999");

// Sizes are in page pixels: a row is 22 high with a 14-high bar centred in it, and 560 and 640 are
// the widths used when the caller passes 0.
constexpr double kRowHeight = 22;
constexpr double kRowBar = 14;
constexpr double kRowsWidth = 560;
constexpr double kColumnsWidth = 640;
constexpr double kColumnsPlotHeight = 180;
constexpr double kMargin = 6;

// estimatedTextWidth counts a character inside these ranges at the full font size and any other
// character at 0.6 of it.
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

QString number(double v)
{
    // Two decimals at most, no trailing zeros: stable for the page and its tests.
    QString s = QString::number(std::round(v * 100.0) / 100.0, 'f', 2);
    // Trailing zeros go first, then a bare point, so 12.50 becomes 12.5 and 40.00 becomes 40.
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

} // namespace

// At 12 pixels, "あab" is estimated as 12 + 7.2 + 7.2 = 26.4.
double estimatedTextWidth(const QString& text, double fontPixels)
{
    double w = 0;
    for (const char32_t c : text.toUcs4())
        w += isWide(c) ? fontPixels : fontPixels * 0.6;
    return w;
}

namespace {

// Greedy lines of words, a word too wide for a line broken between characters.
QStringList wrappedWords(const QString& text, double width, const std::function<double(const QString&)>& w)
{
    QStringList lines;
    QString line;
    // A word that fits joins the current line. Otherwise the line is flushed, and the word either
    // starts a new line or, if it is wider than width on its own, is cut between characters. Its
    // last piece stays open so the next word can join it.
    for (const QString& word : text.split(u' ')) {
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (w(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        if (w(word) <= width) {
            line = word;
            continue;
        }
        // A non-empty line is flushed before it would overflow, so a single character wider than
        // width still gets a line of its own.
        for (const char32_t c : word.toUcs4()) {
            const QString ch = QString::fromUcs4(&c, 1);
            if (!line.isEmpty() && w(line + ch) > width) {
                lines << line;
                line.clear();
            }
            line += ch;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace

QStringList wrapped(const QString& text, double width, double fontPixels, const TextWidth& measure)
{
    // A given measure is the real font metric; without one, the estimate is used.
    const auto w = [&](const QString& t) { return measure ? measure(t, fontPixels) : estimatedTextWidth(t, fontPixels); };
    if (w(text) <= width)
        return {text};
    // The parts between the good places to break: after " / " (Japanese and
    // English) and before " (" (a name and its key).
    QStringList parts;
    qsizetype start = 0;
    // E.g. "来店 / Visits (abc)" gives the parts "来店 /", "Visits" and "(abc)". At " / " the slash
    // stays on the left and the space after it is dropped; at " (" the space before the bracket is
    // dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.mid(i, 3) == QLatin1String(" / ")) {
            parts << text.mid(start, i + 2 - start);
            start = i + 3;
            i += 2;
        } else if (text.mid(i, 2) == QLatin1String(" (")) {
            parts << text.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << text.mid(start);
    QStringList lines;
    QString line;
    // Parts are packed greedily and rejoined with one space. A part that does not fit is broken by
    // wrappedWords, and its last piece is kept open for the next part.
    for (const QString& part : parts) {
        const QString joined = line.isEmpty() ? part : line + u' ' + part;
        if (w(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        QStringList pieces = wrappedWords(part, width, w);
        line = pieces.isEmpty() ? QString() : pieces.takeLast();
        lines << pieces;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

ChartLayout layOut(const Chart& chart, double width, const TextWidth& measure)
{
    ChartLayout l;
    l.shape = chart.shape;
    // maximum starts at 0, so an empty or all-zero chart keeps 0; full is then 1, and every length
    // or height is 0 rather than a division by zero.
    for (const Bar& b : chart.bars)
        l.maximum = std::max(l.maximum, b.value);
    const double full = double(std::max<qint64>(l.maximum, 1));
    const double f = l.fontPixels;
    l.lineHeight = f * 1.25;
    const size_t n = chart.bars.size();
    const auto textWidth = [&](const QString& t) { return measure ? measure(t, f) : estimatedTextWidth(t, f); };

    if (chart.shape == Chart::Shape::Rows) {
        double labelWidth = 0, valueWidth = 0;
        for (const Bar& b : chart.bars) {
            labelWidth = std::max(labelWidth, textWidth(b.label));
            valueWidth = std::max(valueWidth, textWidth(QString::number(b.value)));
        }
        const double total = width > 0 ? width : kRowsWidth;
        // Labels take at most 45% of the width, e.g. 252 of 560; longer labels wrap.
        labelWidth = std::min(labelWidth, total * 0.45);
        const double left = kMargin + labelWidth + 6;
        const double right = total - kMargin - valueWidth - 6;
        // A label too long for its room takes more lines, and its row grows.
        double top = kMargin;
        for (size_t i = 0; i < n; ++i) {
            const Bar& b = chart.bars[i];
            PlacedBar p;
            p.labelLines = wrapped(b.label, labelWidth, f, measure);
            // Each extra label line adds lineHeight (1.25 × 12 = 15), so a label in 3 lines makes
            // its row 22 + 2 × 15 = 52 high.
            const double rowHeight = kRowHeight + double(p.labelLines.size() - 1) * l.lineHeight;
            const double middle = top + rowHeight / 2;
            // The bar room is never below 40, even when labels and values leave less; e.g. with a
            // room of 400, a value of 30 out of a maximum of 120 gets length 100.
            const double length = std::max(right - left, 40.0) * double(b.value) / full;
            p.rect = QRectF(left, middle - kRowBar / 2, length, kRowBar);
            p.label = b.label;
            // The first baseline is raised by half the extra lines, so the label block is centred
            // on the bar; adding 0.35 of the font size sets a single line's baseline around the
            // bar's middle.
            p.labelAt = QPointF(left - 6, middle - double(p.labelLines.size() - 1) * l.lineHeight / 2 + f * 0.35);
            p.value = b.value;
            p.valueText = QString::number(b.value);
            p.valueAt = QPointF(left + length + 4, middle + f * 0.35);
            l.bars.push_back(p);
            top += rowHeight;
        }
        // The height is at least one empty row, so a chart without bars still has a size.
        l.size = QSizeF(total, kMargin + std::max(top, kMargin + kRowHeight));
        l.plot = QRectF(left, kMargin, std::max(right - left, 40.0), top - kMargin);
        return l;
    }

    // Columns: the dates (or names) under them, as many as have room.
    const double labelBand = f * 1.6;
    const double valueBand = f * 1.4;
    double widestValue = 0, widestLabel = 0;
    for (const Bar& b : chart.bars) {
        widestValue = std::max(widestValue, textWidth(QString::number(b.value)));
        widestLabel = std::max(widestLabel, textWidth(b.label));
    }
    // Room at both sides for half a label, centred under the outer columns.
    const double side = kMargin + std::max(4.0, widestLabel / 2);
    const double total = width > 0 ? width : kColumnsWidth;
    l.size = QSizeF(total, kMargin + valueBand + kColumnsPlotHeight + labelBand + kMargin);
    l.plot = QRectF(side, kMargin + valueBand, total - 2 * side, kColumnsPlotHeight);
    // Each column gets an equal slot, e.g. 600 ÷ 30 bars = 20; with no bars the slot is the whole
    // plot. A bar takes 3/4 of its slot, but at least 1 pixel unless the slot is thinner.
    const double slot = n ? l.plot.width() / double(n) : l.plot.width();
    const double barWidth = std::max(slot * 0.75, std::min(slot, 1.0));
    // Values are either all shown or all hidden, depending on whether the widest value fits a slot
    // with 2 to spare.
    const bool valuesFit = widestValue + 2 <= slot;
    // Every k-th label, k chosen so that labels do not touch.
    const size_t every = std::max<size_t>(1, size_t(std::ceil((widestLabel + 8) / std::max(slot, 0.01))));
    // Label i is shown when i % every == 0: e.g. labels 50 wide in slots of 20 give ceil(58 / 20)
    // = 3, so labels 0, 3, 6… are shown. The 0.01 floor keeps the division finite.
    for (size_t i = 0; i < n; ++i) {
        const Bar& b = chart.bars[i];
        PlacedBar p;
        const double centre = l.plot.left() + slot * (double(i) + 0.5);
        // Heights scale to the largest value and hang from the plot's bottom, so a value of 0
        // gives an empty rect lying on the axis.
        const double height = l.plot.height() * double(b.value) / full;
        p.rect = QRectF(centre - barWidth / 2, l.plot.bottom() - height, barWidth, height);
        p.label = b.label;
        p.labelLines = QStringList{b.label};
        p.labelAt = QPointF(centre, l.plot.bottom() + f * 1.2);
        p.labelShown = i % every == 0;
        p.value = b.value;
        p.valueText = QString::number(b.value);
        p.valueAt = QPointF(centre, l.plot.bottom() - height - 3);
        p.valueShown = valuesFit;
        l.bars.push_back(p);
    }
    return l;
}

QString svgOf(const Chart& chart, const ChartLayout& l)
{
    const bool rows = l.shape == Chart::Shape::Rows;
    // Every coordinate goes through number(), so the SVG text does not change from run to run; the
    // title and labels are HTML-escaped.
    QString s;
    s += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" width=\"%1\" height=\"%2\" "
                        "viewBox=\"0 0 %1 %2\" role=\"img\" aria-label=\"%3\" font-size=\"%4\">\n")
             .arg(number(l.size.width()), number(l.size.height()), escaped(chart.title), number(l.fontPixels));
    // The axis the bars grow from.
    if (rows)
        s += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"%4\"/>\n")
                 .arg(number(l.plot.left()), number(l.plot.top()), number(l.plot.bottom()), kAxisColour);
    else
        s += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"%4\"/>\n")
                 .arg(number(l.plot.left()), number(l.plot.bottom()), number(l.plot.right()), kAxisColour);
    // data-label, data-value and the <title> carry each bar's exact figures; the lines of a
    // wrapped label stack down by lineHeight from labelAt.
    for (const PlacedBar& b : l.bars) {
        s += QStringLiteral("<rect class=\"bar\" data-label=\"%1\" data-value=\"%2\" x=\"%3\" y=\"%4\" "
                            "width=\"%5\" height=\"%6\" fill=\"%7\"><title>%1: %2</title></rect>\n")
                 .arg(escaped(b.label), QString::number(b.value), number(b.rect.x()), number(b.rect.y()),
                      number(b.rect.width()), number(b.rect.height()), kBarColour);
        if (b.labelShown)
            for (qsizetype i = 0; i < b.labelLines.size(); ++i)
                s += QStringLiteral("<text class=\"label\" x=\"%1\" y=\"%2\" text-anchor=\"%3\" fill=\"%4\">%5</text>\n")
                         .arg(number(b.labelAt.x()), number(b.labelAt.y() + double(i) * l.lineHeight),
                              rows ? QStringLiteral("end") : QStringLiteral("middle"), kInkColour,
                              escaped(b.labelLines.at(i)));
        if (b.valueShown)
            s += QStringLiteral("<text class=\"value\" x=\"%1\" y=\"%2\" text-anchor=\"%3\" fill=\"%4\">%5</text>\n")
                     .arg(number(b.valueAt.x()), number(b.valueAt.y()), rows ? QStringLiteral("start") : QStringLiteral("middle"),
                          kInkColour, b.valueText);
    }
    s += QStringLiteral("</svg>");
    return s;
}

void paintChart(QPainter& painter, const ChartLayout& l, const QString& fontFamily)
{
    const bool rows = l.shape == Chart::Shape::Rows;
    // save and restore return the caller's font, pen and render hints unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(fontFamily);
    font.setPixelSize(int(l.fontPixels));
    painter.setFont(font);
    painter.setPen(QColor(kAxisColour));
    if (rows)
        painter.drawLine(QPointF(l.plot.left(), l.plot.top()), QPointF(l.plot.left(), l.plot.bottom()));
    else
        painter.drawLine(QPointF(l.plot.left(), l.plot.bottom()), QPointF(l.plot.right(), l.plot.bottom()));
    // Texts here are measured with the real font, so they are anchored at their exact widths even
    // when layOut used the estimate.
    const QFontMetricsF metrics(painter.font());
    for (const PlacedBar& b : l.bars) {
        painter.fillRect(b.rect, QColor(kBarColour));
        painter.setPen(QColor(kInkColour));
        const auto drawAt = [&](const QString& text, QPointF at, bool anchorEnd, bool centred) {
            const double w = metrics.horizontalAdvance(text);
            // In rows, a label ends at labelAt and a value starts at valueAt; in columns, both are
            // centred.
            const double x = centred ? at.x() - w / 2 : anchorEnd ? at.x() - w : at.x();
            painter.drawText(QPointF(x, at.y()), text);
        };
        if (b.labelShown)
            for (qsizetype i = 0; i < b.labelLines.size(); ++i)
                drawAt(b.labelLines.at(i), b.labelAt + QPointF(0, double(i) * l.lineHeight), rows, !rows);
        if (b.valueShown)
            drawAt(b.valueText, b.valueAt, false, !rows);
    }
    painter.restore();
}

} // namespace report
