#include "page.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

namespace report {

namespace {

QString esc(const QString& text) { return text.toHtmlEscaped(); }

// Chart widths on an A4 page of 180 mm of text, about 580 of the document's pixels.
constexpr double kPrintRowsWidth = 270;
constexpr double kPrintColumnsWidth = 560;

const char kStyle[] = R"(
body { font-family: "IPAPGothic", "IPAGothic", "Noto Sans CJK JP", sans-serif; color: #333; margin: 2em; }
h1 { font-size: 1.6em; margin-bottom: 0.2em; }
h2 { font-size: 1.2em; border-bottom: 2px solid #c0607a; padding-bottom: 0.2em; margin-top: 2em; }
table.numbers { border-collapse: collapse; }
table.numbers th, table.numbers td { border-bottom: 1px solid #ddd; padding: 0.2em 0.8em; text-align: left; }
table.numbers td.n { text-align: right; }
table.layout td { vertical-align: top; padding-right: 2em; }
p.note { color: #666; }
)";

bool numeric(const QString& cell)
{
    bool ok = false;
    cell.toDouble(&ok);
    return ok || (!cell.isEmpty() && cell.front().isDigit() && (cell.endsWith(u'%') || cell.endsWith(QLatin1String(" s"))));
}

QString numbersTable(const Section& section, bool forPrint)
{
    QString t = forPrint ? QStringLiteral("<table class=\"numbers\" width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">")
                         : QStringLiteral("<table class=\"numbers\">");
    t += QStringLiteral("<tr>");
    for (const QString& c : section.columns)
        t += QStringLiteral("<th>") + esc(c) + QStringLiteral("</th>");
    t += QStringLiteral("</tr>\n");
    for (const QStringList& row : section.rows) {
        t += QStringLiteral("<tr>");
        for (const QString& cell : row)
            t += (numeric(cell) ? QStringLiteral("<td class=\"n\" align=\"right\">") : QStringLiteral("<td>")) + esc(cell)
                + QStringLiteral("</td>");
        t += QStringLiteral("</tr>\n");
    }
    return t + QStringLiteral("</table>");
}

} // namespace

QStringList fontFamilies()
{
    return {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")};
}

QString pageHtml(const Summary& summary, const Heading& heading, const ChartEmbed& embed, bool forPrint)
{
    const QString title = QStringLiteral("ミルフォーネ 来店の記録 / Mirufone visit report");
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>") + esc(title)
        + QStringLiteral("</title>\n");
    if (!forPrint)
        h += QStringLiteral("<style>") + QString::fromUtf8(kStyle) + QStringLiteral("</style>\n");
    h += QStringLiteral("</head>\n<body>\n<h1>") + esc(title) + QStringLiteral("</h1>\n");
    h += QStringLiteral("<p class=\"period\">期間 / Period: ") + esc(periodText(heading.filter, &summary)) + QStringLiteral("<br>\n");
    h += QStringLiteral("店舗 / Counter: ")
        + esc(heading.filter.counter.isEmpty() ? QStringLiteral("すべて / all") : heading.filter.counter)
        + QStringLiteral("<br>\n");
    h += QStringLiteral("記録 / Store: ") + esc(heading.store) + QStringLiteral("<br>\n");
    if (!heading.generated.isEmpty())
        h += QStringLiteral("作成 / Made: ") + esc(heading.generated) + QStringLiteral("\n");
    h += QStringLiteral("</p>\n");
    if (summary.visits == 0) {
        h += QStringLiteral("<p class=\"empty\">この期間の来店はありません / ") + esc(noVisitsLine(heading.filter))
            + QStringLiteral("</p>\n</body>\n</html>\n");
        return h;
    }
    h += QStringLiteral("<p class=\"total\">来店数 / Visits in all: <b id=\"visits\">") + QString::number(summary.visits)
        + QStringLiteral("</b></p>\n");
    for (const Section& section : sectionsOf(summary)) {
        h += QStringLiteral("<h2 id=\"") + section.id + QStringLiteral("\">") + esc(section.heading)
            + QStringLiteral("</h2>\n");
        if (!section.note.isEmpty())
            h += QStringLiteral("<p class=\"note\">") + esc(section.note) + QStringLiteral("</p>\n");
        if (section.rows.empty()) {
            h += QStringLiteral("<p>–</p>\n");
            continue;
        }
        // The chart beside its numbers; a wide chart of days above them.
        const bool wide = section.chart && section.chart->shape == Chart::Shape::Columns;
        h += forPrint && !wide ? QStringLiteral("<table class=\"layout\" width=\"100%\"><tr><td width=\"50%\">")
                               : QStringLiteral("<table class=\"layout\"><tr><td>");
        if (section.chart)
            h += embed(section, *section.chart);
        h += wide ? QStringLiteral("</td></tr>\n<tr><td>") : QStringLiteral("</td><td>");
        h += numbersTable(section, forPrint);
        h += QStringLiteral("</td></tr></table>\n");
    }
    h += QStringLiteral("</body>\n</html>\n");
    return h;
}

QString htmlPage(const Summary& summary, const Heading& heading)
{
    return pageHtml(summary, heading, [](const Section&, const Chart& chart) { return svgOf(chart, layOut(chart)); });
}

bool writeTextFile(const QString& path, const QString& text, QString& problem)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        problem = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    file.write(text.toUtf8());
    if (!file.commit()) {
        problem = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool writePdf(const QString& path, const Summary& summary, const Heading& heading, QString& problem)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        problem = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    {
        QTextDocument document;
        QFont font;
        font.setFamilies(fontFamilies());
        font.setPointSizeF(9);
        document.setDefaultFont(font);
        // Charts as pictures painted at twice their size, for print.
        constexpr int scale = 2;
        const auto embed = [&](const Section& section, const Chart& chart) {
            // Narrower than on screen, so a chart and its table share the page's width.
            const ChartLayout layout =
                layOut(chart, chart.shape == Chart::Shape::Rows ? kPrintRowsWidth : kPrintColumnsWidth);
            QImage image((layout.size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.scale(scale, scale);
            paintChart(painter, layout, fontFamilies().first());
            painter.end();
            const QString name = QStringLiteral("chart-") + section.id + QStringLiteral(".png");
            document.addResource(QTextDocument::ImageResource, QUrl(name), image);
            return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                .arg(name)
                .arg(int(layout.size.width()))
                .arg(int(layout.size.height()));
        };
        document.setHtml(pageHtml(summary, heading, embed, true));
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Mirufone visit report"));
        writer.setCreator(QStringLiteral("mirufone-report"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        document.print(&writer);
    }
    if (!file.commit()) {
        problem = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace report
