#include "fixture.h"

#include "character/builtin.h"
#include "chart.h"
#include "page.h"
#include "summary.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace report;
using reporttest::Store;

namespace {

struct DrawnBar {
    QString label;
    qint64 value = 0;
    double width = 0, height = 0;
};

// The bars a part's chart draws, read back from the page's SVG.
std::vector<DrawnBar> barsOf(const QString& page, const QString& partId)
{
    const qsizetype start = page.indexOf(QStringLiteral("<h2 id=\"") + partId + u'"');
    if (start < 0)
        return {};
    qsizetype end = page.indexOf(QStringLiteral("<h2 "), start + 1);
    if (end < 0)
        end = page.size();
    const QString part = page.mid(start, end - start);
    static const QRegularExpression rect(QStringLiteral(
        "<rect class=\"bar\" data-label=\"([^\"]*)\" data-value=\"(\\d+)\" x=\"[-\\d.]+\" y=\"[-\\d.]+\" "
        "width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    std::vector<DrawnBar> bars;
    for (auto it = rect.globalMatch(part); it.hasNext();) {
        const auto m = it.next();
        QString label = m.captured(1);
        label.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        label.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        bars.push_back({label, m.captured(2).toLongLong(), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return bars;
}

// The numbers written beside the bars, in order.
QStringList valueTextsOf(const QString& page, const QString& partId)
{
    const qsizetype start = page.indexOf(QStringLiteral("<h2 id=\"") + partId + u'"');
    const qsizetype end = page.indexOf(QStringLiteral("</svg>"), start);
    static const QRegularExpression value(QStringLiteral("<text class=\"value\"[^>]*>([^<]*)</text>"));
    QStringList texts;
    for (auto it = value.globalMatch(page.mid(start, end - start)); it.hasNext();)
        texts << it.next().captured(1);
    return texts;
}

// Bars grow in proportion to their values: the longest is the largest
// value, and every other is that length times its share of it.
void expectProportional(const std::vector<DrawnBar>& bars, bool columns, const std::string& what)
{
    ASSERT_FALSE(bars.empty()) << what;
    qint64 max = 0;
    double full = 0;
    for (const DrawnBar& b : bars) {
        max = std::max(max, b.value);
        full = std::max(full, columns ? b.height : b.width);
    }
    ASSERT_GT(full, 10.0) << what;
    for (const DrawnBar& b : bars)
        EXPECT_NEAR(columns ? b.height : b.width, full * double(b.value) / double(max), 0.02)
            << what << ": " << b.label.toStdString();
}

class Page : public ::testing::Test {
protected:
    void SetUp() override
    {
        store.fillHandCounted();
        summary = summarise(store.db(), heading.filter);
        page = htmlPage(summary, heading);
    }
    Store store;
    const Heading heading{QStringLiteral("visits.sqlite"), {QDate(2026, 12, 1), QDate(2026, 12, 5), QString()},
                          QStringLiteral("2026-12-06 09:00")};
    Summary summary;
    QString page;
};

TEST_F(Page, HeadingsInJapaneseAndEnglish)
{
    for (const char16_t* heading : {u"日別の来店数 / Visits per day", u"方法別 / By method", u"店舗別 / By counter",
                                    u"完了と途中離脱 / Finished and walked away",
                                    u"おすすめの多いベース / Most recommended bases",
                                    u"よく表示された香水 / Most shown perfumes", u"滞在時間の中央値 / Median visit length"})
        EXPECT_TRUE(page.contains(QStringLiteral(">") + QString::fromUtf16(heading) + QStringLiteral("</h2>")))
            << QString::fromUtf16(heading).toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(page.contains(QStringLiteral("中央値 / median: 60 s")));
    // Self-contained: nothing fetched from elsewhere.
    EXPECT_FALSE(page.contains(QStringLiteral("src=\"http")));
    EXPECT_FALSE(page.contains(QStringLiteral("<link")));
    EXPECT_FALSE(page.contains(QStringLiteral("<script")));
}

TEST_F(Page, ChartsDrawTheHandCountedNumbers)
{
    struct Part {
        const char* id;
        std::vector<std::pair<QString, qint64>> bars;
        bool columns;
    };
    const QString b02 = QStringLiteral("02 ") + character::BaseName(2);
    const Part parts[] = {
        {"days", {{"2026-12-01", 3}, {"2026-12-02", 3}, {"2026-12-03", 0}, {"2026-12-04", 3}, {"2026-12-05", 2}}, true},
        {"methods",
         {{QStringLiteral("性格とかおり (questionnaire)"), 3},
          {QStringLiteral("キャラクターによる選択 (impression)"), 4},
          {QStringLiteral("ラッキーフレグランス (lucky)"), 3},
          {QStringLiteral("おすすめの配合 (blend)"), 2},
          {QStringLiteral("メニューのみ / no method"), 2}},
         false},
        {"outcomes",
         {{QStringLiteral("完了 / finished"), 7}, {QStringLiteral("途中離脱 / walked away"), 2},
          {QStringLiteral("その他 / other"), 2}},
         false},
        {"length",
         {{QStringLiteral("< 30 s"), 2}, {QStringLiteral("30 s – 1 min"), 3}, {QStringLiteral("1 – 2 min"), 2},
          {QStringLiteral("2 – 5 min"), 2}, {QStringLiteral("5 – 10 min"), 1}, {QStringLiteral("≥ 10 min"), 1}},
         false},
        {"bases",
         {{b02, 3},
          {QStringLiteral("07 ") + character::BaseName(7), 3},
          {QStringLiteral("24 ") + character::BaseName(24), 3},
          {QStringLiteral("11 ") + character::BaseName(11), 2},
          {QStringLiteral("15 ") + character::BaseName(15), 2},
          {QStringLiteral("19 ") + character::BaseName(19), 2},
          {QStringLiteral("03 ") + character::BaseName(3), 1},
          {QStringLiteral("05 ") + character::BaseName(5), 1},
          {QStringLiteral("09 ") + character::BaseName(9), 1},
          {QStringLiteral("20 ") + character::BaseName(20), 1}},
         false},
        {"perfumes", {{"CK-One", 2}, {"Coco", 2}, {"Alliage", 1}}, false},
        {"counters", {{"ginza", 9}, {"umeda", 2}}, false},
    };
    for (const Part& part : parts) {
        const QString id = QString::fromLatin1(part.id);
        const std::vector<DrawnBar> bars = barsOf(page, id);
        std::vector<std::pair<QString, qint64>> drawn;
        QStringList written;
        for (const DrawnBar& b : bars) {
            drawn.emplace_back(b.label, b.value);
            written << QString::number(b.value);
        }
        EXPECT_EQ(drawn, part.bars) << part.id;
        expectProportional(bars, part.columns, part.id);
        // The number beside (or above) each bar is its count.
        EXPECT_EQ(valueTextsOf(page, id), written) << part.id;
    }
    // The empty day is drawn as nothing, the full ones as the tallest.
    const std::vector<DrawnBar> days = barsOf(page, QStringLiteral("days"));
    ASSERT_EQ(days.size(), 5u);
    EXPECT_EQ(days[2].height, 0.0);
    EXPECT_EQ(days[0].height, days[3].height);
}

TEST_F(Page, TablesBesideTheChartsHoldTheSameNumbers)
{
    EXPECT_TRUE(page.contains(QStringLiteral("<td>ginza</td><td class=\"n\" align=\"right\">9</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td>2026-12-03</td><td class=\"n\" align=\"right\">0</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td>途中離脱 / walked away</td><td class=\"n\" align=\"right\">2</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<b id=\"visits\">11</b>")));
}

TEST(PageText, NamesFromTheStoreAreEscaped)
{
    Store store;
    store.visit("x1", "<b>shop & co</b>", "2026-12-01T10:00+09:00", 30, "impression", "idle", "finished");
    store.shown("x1", 1, "impression", {"perfume", "\"Eau\" <script>"});
    const Heading heading{store.path(), {}, QString()};
    const QString page = htmlPage(summarise(store.db(), {}), heading);
    EXPECT_FALSE(page.contains(QStringLiteral("<b>shop")));
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;b&gt;shop &amp; co&lt;/b&gt;")));
}

TEST(PageText, EmptyPeriodSaysSo)
{
    Store store;
    const Heading heading{store.path(), {QDate(2027, 1, 1), QDate(2027, 1, 31), QStringLiteral("ginza")}, QString()};
    const QString page = htmlPage(summarise(store.db(), heading.filter), heading);
    EXPECT_TRUE(page.contains(QStringLiteral("no visits from 2027-01-01 to 2027-01-31 at counter ginza")));
    EXPECT_FALSE(page.contains(QStringLiteral("<svg")));
}

TEST(ChartLayout, ManyDaysKeepTheirLabelsApartAndEveryBar)
{
    Chart chart;
    chart.shape = Chart::Shape::Columns;
    for (int i = 0; i < 365; ++i)
        chart.bars.push_back({QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate), i % 7});
    const ChartLayout l = layOut(chart);
    ASSERT_EQ(l.bars.size(), 365u);
    double lastLabelRight = -1;
    for (const PlacedBar& b : l.bars) {
        EXPECT_GE(b.rect.left(), l.plot.left() - 0.01) << b.label.toStdString();
        EXPECT_LE(b.rect.right(), l.plot.right() + 0.01) << b.label.toStdString();
        EXPECT_NEAR(b.rect.bottom(), l.plot.bottom(), 0.01) << b.label.toStdString();
        EXPECT_GE(b.rect.top(), l.plot.top() - 0.01) << b.label.toStdString();
        EXPECT_GT(b.rect.width(), 0.0);
        EXPECT_FALSE(b.valueShown); // no room for numbers above so narrow columns
        if (b.labelShown) {
            const double half = estimatedTextWidth(b.label, l.fontPixels) / 2;
            EXPECT_GT(b.labelAt.x() - half, std::max(lastLabelRight, 0.0)) << b.label.toStdString();
            EXPECT_LE(b.labelAt.x() + half, l.size.width()) << b.label.toStdString();
            lastLabelRight = b.labelAt.x() + half;
        }
    }
}

// A label longer than its room is wrapped, never cut: its lines hold every
// character, each line fits, and the rows below move down to make room.
TEST(ChartLayout, LongLabelsAreWrappedWhole)
{
    struct Case {
        QString label;
        QStringList lines; // at a room of 120 pixels (10 CJK characters)
    };
    const Case cases[] = {
        {QStringLiteral("short"), {QStringLiteral("short")}},
        {QStringLiteral("途中離脱 / walked away"), {QStringLiteral("途中離脱 /"), QStringLiteral("walked away")}},
        {QStringLiteral("性格とかおり (questionnaire)"), {QStringLiteral("性格とかおり"), QStringLiteral("(questionnaire)")}},
        {QStringLiteral("キャラクターによる選択 (impression)"),
         {QStringLiteral("キャラクターによる選"), QStringLiteral("択 (impression)")}},
        {QStringLiteral("Eau de Parfum Intense de la Maison"),
         {QStringLiteral("Eau de Parfum"), QStringLiteral("Intense de la"), QStringLiteral("Maison")}},
        {QString(25, u'ア'), {QString(10, u'ア'), QString(10, u'ア'), QString(5, u'ア')}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapped(c.label, 120, 12), c.lines) << c.label.toStdString();

    Chart chart;
    chart.bars = {{QString(60, u'ア'), 5}, {QStringLiteral("short"), 1}, {QStringLiteral("途中離脱 / walked away"), 2}};
    const ChartLayout l = layOut(chart, 320);
    const double room = l.plot.left() - 6;
    double below = 0; // the bottom of the row above
    for (const PlacedBar& b : l.bars) {
        QString joined = b.labelLines.join(u' ');
        EXPECT_EQ(joined.remove(u' '), QString(b.label).remove(u' ')) << b.label.toStdString();
        for (const QString& line : b.labelLines)
            EXPECT_LE(estimatedTextWidth(line, l.fontPixels), room) << line.toStdString();
        // The label's lines and its bar lie in its own row, under the one above.
        const double top = b.labelAt.y() - l.fontPixels;
        EXPECT_GE(top, below - 0.01) << b.label.toStdString();
        EXPECT_GE(b.rect.top(), below) << b.label.toStdString();
        below = std::max(b.rect.bottom(), b.labelAt.y() + double(b.labelLines.size() - 1) * l.lineHeight + l.fontPixels * 0.3);
    }
    EXPECT_EQ(l.bars[0].labelLines.size(), 5u);
    EXPECT_EQ(l.bars[1].labelLines, QStringList{QStringLiteral("short")});
    EXPECT_LE(below, l.size.height());
    EXPECT_LE(l.bars[0].valueAt.x() + estimatedTextWidth(QStringLiteral("5"), l.fontPixels), l.size.width());
}

TEST_F(Page, PdfIsWritten)
{
    const QString path = store.folder() + QStringLiteral("/report.pdf");
    QString problem;
    ASSERT_TRUE(writePdf(path, summary, heading, problem)) << problem.toStdString();
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_GT(bytes.size(), 10000);
    // The Japanese headings are set in a Japanese face, embedded.
    EXPECT_TRUE(bytes.contains("IPA")) << "no IPA font in the PDF";
}

} // namespace
