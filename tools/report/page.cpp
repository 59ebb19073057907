/*
 * Builds the report's page as HTML, then either saves it as a file or prints it to an A4 PDF.
 * openingHtml and sectionHtml make the heading and each section, and a ChartEmbed callback decides
 * what stands for a chart. For the HTML file that is inline SVG. For the PDF it is an <img
 * src="chart-ID"> placeholder, which putCharts swaps for a ChartObjects text object that paints
 * the same layout with QPainter. For the PDF, each part is laid out as its own QTextDocument and
 * placed whole. Both writers go through QSaveFile.
 */
#include "page.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <map>

namespace report {

namespace {

QString esc(const QString& text) { return text.toHtmlEscaped(); }

// Chart widths on an A4 page of 180 mm of text, 680 of the page's pixels (96 to the inch).
constexpr double kPrintRowsWidth = 320;
// Column charts keep the full text width and go above their table; row charts share the width with
// their table.
constexpr double kPrintColumnsWidth = 640;

// The stylesheet goes only into the screen page; the printed page takes its look from table
// attributes and the document's default font.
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
    // For print, the width, borders and padding are HTML attributes, because printed pages carry
    // no stylesheet.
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

namespace {

// From the document's start to the line of the total (or the one that says
// there were no visits).
QString openingHtml(const Summary& summary, const Heading& heading, bool forPrint)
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
    // With no visits the page says so and pageHtml adds no sections; otherwise the total sits in
    // <b id="visits">.
    if (summary.visits == 0)
        h += QStringLiteral("<p class=\"empty\">この期間の来店はありません / ") + esc(noVisitsLine(heading.filter))
            + QStringLiteral("</p>\n");
    else
        h += QStringLiteral("<p class=\"total\">来店数 / Visits in all: <b id=\"visits\">") + QString::number(summary.visits)
            + QStringLiteral("</b></p>\n");
    return h;
}

const QString kClosing = QStringLiteral("</body>\n</html>\n");

// One part: its heading, note, chart and table.
QString sectionHtml(const Section& section, const ChartEmbed& embed, bool forPrint)
{
    QString h = QStringLiteral("<h2 id=\"") + section.id + QStringLiteral("\">") + esc(section.heading)
        + QStringLiteral("</h2>\n");
    if (!section.note.isEmpty())
        h += QStringLiteral("<p class=\"note\">") + esc(section.note) + QStringLiteral("</p>\n");
    // A section without rows gets only a dash, with no chart and no table.
    if (section.rows.empty())
        return h + QStringLiteral("<p>–</p>\n");
    // The chart beside its numbers; a wide chart of days above them.
    const bool wide = section.chart && section.chart->shape == Chart::Shape::Columns;
    // A column chart gets its own table row above the numbers. A row chart sits in a cell beside
    // its table, half the width when printed.
    h += forPrint && !wide ? QStringLiteral("<table class=\"layout\" width=\"100%\"><tr><td width=\"50%\">")
                           : QStringLiteral("<table class=\"layout\"><tr><td>");
    if (section.chart)
        h += embed(section, *section.chart);
    h += wide ? QStringLiteral("</td></tr>\n<tr><td>") : QStringLiteral("</td><td>");
    h += numbersTable(section, forPrint);
    h += QStringLiteral("</td></tr></table>\n");
    return h;
}

} // namespace

QString pageHtml(const Summary& summary, const Heading& heading, const ChartEmbed& embed, bool forPrint)
{
    QString h = openingHtml(summary, heading, forPrint);
    if (summary.visits > 0)
        for (const Section& section : sectionsOf(summary))
            h += sectionHtml(section, embed, forPrint);
    return h + kClosing;
}

QString htmlPage(const Summary& summary, const Heading& heading)
{
    // The screen page lays each chart out at the default width, with estimated text widths, and
    // inlines it as SVG.
    return pageHtml(summary, heading, [](const Section&, const Chart& chart) { return svgOf(chart, layOut(chart)); });
}

bool writeTextFile(const QString& path, const QString& text, QString& problem)
{
    // QSaveFile replaces path only on commit, so a failure leaves any existing file unchanged;
    // both failures report the path and Qt's error text.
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

namespace {

// A custom object type and property tie each placeholder to its chart, both above the values Qt
// reserves for itself.
constexpr int kChartObject = QTextFormat::UserObject + 1;
constexpr int kChartId = QTextFormat::UserProperty + 1;

// Paints the charts into the PDF's text as drawings (not pictures), so they
// are as sharp as the text and their labels are text too.
class ChartObjects : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // scale turns the layout's 96-per-inch pixels into the writer's pixels; e.g. at 1200 dpi it is
    // 12.5.
    ChartObjects(double scale, QString family)
        : m_scale(scale)
        , m_family(std::move(family))
    {
    }
    // Layouts are keyed by section id, and a repeated id replaces the earlier layout.
    void add(const QString& id, const ChartLayout& layout) { m_layouts[id] = layout; }
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override
    {
        // An unknown id gets an empty size, and drawObject then paints nothing for it.
        const auto it = m_layouts.find(format.property(kChartId).toString());
        return it == m_layouts.end() ? QSizeF() : it->second.size * m_scale;
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override
    {
        const auto it = m_layouts.find(format.property(kChartId).toString());
        if (it == m_layouts.end())
            return;
        painter->save();
        // The layout is painted in its own units from the object's top-left corner, then scaled up
        // to device pixels.
        painter->translate(rect.topLeft());
        painter->scale(m_scale, m_scale);
        paintChart(*painter, it->second, m_family);
        painter->restore();
    }

private:
    double m_scale;
    QString m_family;
    std::map<QString, ChartLayout> m_layouts;
};

// The <img src="chart-ID"> the page's HTML holds in place of a chart, made
// the chart's own object.
void putCharts(QTextDocument& document)
{
    // Positions are collected first and replaced afterwards, so that no insertion happens while
    // the blocks and fragments are being walked.
    std::vector<std::pair<int, QString>> places;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            const QString name = fragment.charFormat().toImageFormat().name();
            // Only images named chart-… are taken; the id is what follows the six-character
            // prefix.
            if (name.startsWith(QLatin1String("chart-")))
                places.emplace_back(fragment.position(), name.mid(6));
        }
    for (const auto& [position, id] : places) {
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        // The one placeholder character is overwritten by a single object character that carries
        // the chart format, so the positions collected later in the text stay valid.
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setObjectType(kChartObject);
        format.setProperty(kChartId, id);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }
}

} // namespace

bool writePdf(const QString& path, const Summary& summary, const Heading& heading, QString& problem)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        problem = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    {
        // The writer and the painter both live in this block, so the PDF is finished before the
        // file is committed.
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Mirufone visit report"));
        writer.setCreator(QStringLiteral("mirufone-report"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        QFont font;
        font.setFamilies(fontFamilies());
        font.setPointSizeF(9);
        // The charts' sizes are in the page's pixels, 96 to the inch.
        ChartObjects charts(writer.logicalDpiX() / 96.0, fontFamilies().first());
        QFont chartFont(fontFamilies().first());
        // Real font metrics plus one pixel of slack per text; the pixel size is set on every call,
        // because layOut measures at the chart's own font size.
        const auto measure = [&chartFont](const QString& text, double pixels) {
            chartFont.setPixelSize(int(pixels));
            return QFontMetricsF(chartFont).horizontalAdvance(text) + 1;
        };
        const auto embed = [&](const Section& section, const Chart& chart) {
            // Narrower than on screen, so a chart and its table share the page's width.
            const ChartLayout layout =
                layOut(chart, chart.shape == Chart::Shape::Rows ? kPrintRowsWidth : kPrintColumnsWidth, measure);
            charts.add(section.id, layout);
            // putCharts later replaces this image with the chart object registered under
            // section.id.
            return QStringLiteral("<img src=\"chart-%1\" width=\"%2\" height=\"%3\">")
                .arg(section.id)
                .arg(int(layout.size.width()))
                .arg(int(layout.size.height()));
        };
        // The heading, then each part laid out alone, so that each is placed
        // whole: on the page where it fits, else at the top of the next.
        QStringList parts{openingHtml(summary, heading, true) + kClosing};
        // Each section is wrapped as a whole document, so it can be measured and placed on its
        // own.
        if (summary.visits > 0)
            for (const Section& section : sectionsOf(summary))
                parts << QStringLiteral("<html><body>\n") + sectionHtml(section, embed, true) + kClosing;

        QPainter painter(&writer);
        const double width = writer.width();
        const double height = writer.height();
        // Each page's number at the right of its foot, in the margin below the text.
        int pageNumber = 1;
        // The page number sits 8 mm below the text area (dpi × 8 / 25.4 pixels) and ends at the
        // text's right edge; e.g. at 1200 dpi that is about 378 pixels.
        const auto endPage = [&] {
            painter.save();
            painter.setFont(font);
            const QFontMetricsF metrics(font, &writer);
            const QString number = QString::number(pageNumber);
            painter.drawText(QPointF(width - metrics.horizontalAdvance(number), height + writer.logicalDpiY() * 8 / 25.4),
                             number);
            painter.restore();
        };
        // newPage stamps the current number before leaving its page; the endPage after the loop
        // stamps the last page.
        const auto newPage = [&] {
            endPage();
            writer.newPage();
            ++pageNumber;
        };
        double y = 0;
        for (const QString& html : parts) {
            QTextDocument document;
            // The text is measured in the PDF writer's units, and the chart handler is registered
            // before the document is laid out.
            document.documentLayout()->setPaintDevice(&writer);
            document.documentLayout()->registerHandler(kChartObject, &charts);
            document.setDefaultFont(font);
            document.setHtml(html);
            putCharts(document);
            document.setTextWidth(width);
            const double needed = document.size().height();
            // A part starts a new page only when something is already on the current one; e.g. at
            // y 900 of 1000, a part needing 200 moves to the next page.
            if (y > 0 && y + needed > height) {
                newPage();
                y = 0;
            }
            if (needed <= height) {
                painter.save();
                painter.translate(0, y);
                document.drawContents(&painter, QRectF(0, 0, width, needed));
                painter.restore();
                y += needed;
                continue;
            }
            // Longer than a page: over as many as it takes, broken between
            // the rows of its table.
            document.setPageSize(QSizeF(width, height));
            // Each page-high band of the document is shifted up by page × height and clipped to
            // that band.
            for (int page = 0; page < document.pageCount(); ++page) {
                if (page > 0)
                    newPage();
                painter.save();
                painter.translate(0, -page * height);
                document.drawContents(&painter, QRectF(0, page * height, width, height));
                painter.restore();
            }
            y = height; // the next part starts on a page of its own
        }
        endPage();
    }
    // Only now does the file replace the target, so a failed commit leaves no half-written PDF in
    // its place.
    if (!file.commit()) {
        problem = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace report

#include "page.moc"
