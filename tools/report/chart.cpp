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

constexpr double kRowHeight = 22;
constexpr double kRowBar = 14;
constexpr double kRowsWidth = 560;
constexpr double kColumnsWidth = 640;
constexpr double kColumnsPlotHeight = 180;
constexpr double kMargin = 6;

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
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

} // namespace

double estimatedTextWidth(const QString& text, double fontPixels)
{
    double w = 0;
    for (const char32_t c : text.toUcs4())
        w += isWide(c) ? fontPixels : fontPixels * 0.6;
    return w;
}

namespace {

QString fitted(const QString& text, double width, double fontPixels)
{
    if (estimatedTextWidth(text, fontPixels) <= width)
        return text;
    const QList<uint> chars = text.toUcs4();
    QString cut;
    for (const uint c : chars) {
        const QString next = cut + QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        if (estimatedTextWidth(next + QStringLiteral("…"), fontPixels) > width)
            break;
        cut = next;
    }
    return cut + QStringLiteral("…");
}

} // namespace

ChartLayout layOut(const Chart& chart, double width)
{
    ChartLayout l;
    l.shape = chart.shape;
    for (const Bar& b : chart.bars)
        l.maximum = std::max(l.maximum, b.value);
    const double full = double(std::max<qint64>(l.maximum, 1));
    const double f = l.fontPixels;
    const size_t n = chart.bars.size();

    if (chart.shape == Chart::Shape::Rows) {
        double labelWidth = 0, valueWidth = 0;
        for (const Bar& b : chart.bars) {
            labelWidth = std::max(labelWidth, estimatedTextWidth(b.label, f));
            valueWidth = std::max(valueWidth, estimatedTextWidth(QString::number(b.value), f));
        }
        const double total = width > 0 ? width : kRowsWidth;
        labelWidth = std::min(labelWidth, total * 0.4);
        const double left = kMargin + labelWidth + 6;
        const double right = total - kMargin - valueWidth - 6;
        l.size = QSizeF(total, 2 * kMargin + std::max<size_t>(n, 1) * kRowHeight);
        l.plot = QRectF(left, kMargin, std::max(right - left, 40.0), n * kRowHeight);
        for (size_t i = 0; i < n; ++i) {
            const Bar& b = chart.bars[i];
            PlacedBar p;
            const double top = kMargin + i * kRowHeight;
            const double length = l.plot.width() * double(b.value) / full;
            p.rect = QRectF(left, top + (kRowHeight - kRowBar) / 2, length, kRowBar);
            p.label = b.label;
            p.labelText = fitted(b.label, labelWidth, f);
            p.labelAt = QPointF(left - 6, top + kRowHeight / 2 + f * 0.35);
            p.value = b.value;
            p.valueText = QString::number(b.value);
            p.valueAt = QPointF(left + length + 4, p.labelAt.y());
            l.bars.push_back(p);
        }
        return l;
    }

    // Columns: the dates (or names) under them, as many as have room.
    const double labelBand = f * 1.6;
    const double valueBand = f * 1.4;
    double widestValue = 0, widestLabel = 0;
    for (const Bar& b : chart.bars) {
        widestValue = std::max(widestValue, estimatedTextWidth(QString::number(b.value), f));
        widestLabel = std::max(widestLabel, estimatedTextWidth(b.label, f));
    }
    // Room at both sides for half a label, centred under the outer columns.
    const double side = kMargin + std::max(4.0, widestLabel / 2);
    const double total = width > 0 ? width : kColumnsWidth;
    l.size = QSizeF(total, kMargin + valueBand + kColumnsPlotHeight + labelBand + kMargin);
    l.plot = QRectF(side, kMargin + valueBand, total - 2 * side, kColumnsPlotHeight);
    const double slot = n ? l.plot.width() / double(n) : l.plot.width();
    const double barWidth = std::max(slot * 0.75, std::min(slot, 1.0));
    const bool valuesFit = widestValue + 2 <= slot;
    // Every k-th label, k chosen so that labels do not touch.
    const size_t every = std::max<size_t>(1, size_t(std::ceil((widestLabel + 8) / std::max(slot, 0.01))));
    for (size_t i = 0; i < n; ++i) {
        const Bar& b = chart.bars[i];
        PlacedBar p;
        const double centre = l.plot.left() + slot * (double(i) + 0.5);
        const double height = l.plot.height() * double(b.value) / full;
        p.rect = QRectF(centre - barWidth / 2, l.plot.bottom() - height, barWidth, height);
        p.label = b.label;
        p.labelText = b.label;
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
    for (const PlacedBar& b : l.bars) {
        s += QStringLiteral("<rect class=\"bar\" data-label=\"%1\" data-value=\"%2\" x=\"%3\" y=\"%4\" "
                            "width=\"%5\" height=\"%6\" fill=\"%7\"><title>%1: %2</title></rect>\n")
                 .arg(escaped(b.label), QString::number(b.value), number(b.rect.x()), number(b.rect.y()),
                      number(b.rect.width()), number(b.rect.height()), kBarColour);
        if (b.labelShown)
            s += QStringLiteral("<text class=\"label\" x=\"%1\" y=\"%2\" text-anchor=\"%3\" fill=\"%4\">%5</text>\n")
                     .arg(number(b.labelAt.x()), number(b.labelAt.y()), rows ? QStringLiteral("end") : QStringLiteral("middle"),
                          kInkColour, escaped(b.labelText));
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
    const QFontMetricsF metrics(painter.font());
    for (const PlacedBar& b : l.bars) {
        painter.fillRect(b.rect, QColor(kBarColour));
        painter.setPen(QColor(kInkColour));
        const auto drawAt = [&](const QString& text, QPointF at, bool anchorEnd, bool centred) {
            const double w = metrics.horizontalAdvance(text);
            const double x = centred ? at.x() - w / 2 : anchorEnd ? at.x() - w : at.x();
            painter.drawText(QPointF(x, at.y()), text);
        };
        if (b.labelShown) {
            QString label = b.label;
            if (rows) // long names are cut at the plot's edge
                label = metrics.elidedText(label, Qt::ElideRight, l.plot.left() - 2 * kMargin);
            drawAt(label, b.labelAt, rows, !rows);
        }
        if (b.valueShown)
            drawAt(b.valueText, b.valueAt, false, !rows);
    }
    painter.restore();
}

} // namespace report
