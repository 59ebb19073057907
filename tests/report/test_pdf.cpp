#include "fixture.h"

#include "page.h"
#include "sections.h"
#include "summary.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

using namespace report;
using reporttest::Store;

namespace {

// A year of visits at three counters, ten perfumes among them names longer
// than a chart's room for them.
void fillYear(Store& store, int counters = 3)
{
    store.exec(QStringLiteral("BEGIN"));
    store.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1094) "
        "INSERT INTO visits (id, counter, started, seconds, methods, ending, outcome, bases) "
        "SELECT 'y' || i, CASE i % 3 WHEN 0 THEN 'ginza' WHEN 1 THEN 'umeda' ELSE 'shinjuku-minamiguchi-2' END, "
        "date('2026-01-01', '+' || (i / 3) || ' days') || 'T1' || (i % 8) || ':00+09:00', 5 + (i * 37) % 700, "
        "CASE i % 5 WHEN 0 THEN 'questionnaire' WHEN 1 THEN 'impression' WHEN 2 THEN 'lucky' WHEN 3 THEN 'blend' "
        "ELSE '' END, 'idle', CASE WHEN i % 7 = 0 THEN 'walked_away' WHEN i % 5 = 4 THEN 'none' ELSE 'finished' END, "
        "(1 << (1 + i % 24)) | (1 << (1 + (i * 7) % 24)) FROM n"));
    store.exec(QStringLiteral(
        "INSERT INTO shown (visit_id, result, position, method, kind, value) "
        "SELECT id, 1, 1, 'impression', 'perfume', CASE (rowid / 5) % 10 WHEN 0 THEN 'Eau de Parfum Intense de la Maison Lumière' "
        "WHEN 1 THEN 'CK-One' WHEN 2 THEN 'Coco' WHEN 3 THEN 'Alliage' WHEN 4 THEN 'Pleasures' "
        "WHEN 5 THEN 'フルール・ド・ジャルダン・オードトワレ' WHEN 6 THEN 'Chanel No5' WHEN 7 THEN 'Eternity' "
        "WHEN 8 THEN 'Light Blue' ELSE 'Acqua di Gio' END FROM visits WHERE methods = 'impression'"));
    // More counters, for a part longer than a page.
    for (int c = 3; c < counters; ++c)
        store.visit(QStringLiteral("c%1").arg(c), QStringLiteral("counter-%1").arg(c, 3, 10, QLatin1Char('0')),
                    QStringLiteral("2026-06-01T10:00+09:00"), 60, QString(), QStringLiteral("idle"), QStringLiteral("none"));
    store.exec(QStringLiteral("COMMIT"));
}

// Each page's text, as pdftotext reads it in the order it was written.
QStringList pagesOf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) did not read " << pdf.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Without white space, so that a label wrapped over lines reads as one.
QString squeezed(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

class YearPdf : public ::testing::Test {
protected:
    void write(int counters = 3) { fillYear(store, counters); writeFor({}); }
    // The PDF of the store's visits as `filter` picks them.
    void writeFor(const Filter& filter)
    {
        heading.filter = filter;
        pages.clear();
        squeezedPages.clear();
        summary = summarise(store.db(), heading.filter);
        ASSERT_TRUE(summary.error.isEmpty()) << summary.error.toStdString();
        const QString path = store.folder() + QStringLiteral("/report.pdf");
        QString problem;
        ASSERT_TRUE(writePdf(path, summary, heading, problem)) << problem.toStdString();
        pages = pagesOf(path);
        for (const QString& page : pages)
            squeezedPages << squeezed(page);
    }
    // The pages whose text holds `text`.
    std::vector<int> pagesWith(const QString& text) const
    {
        std::vector<int> found;
        for (int i = 0; i < squeezedPages.size(); ++i)
            if (squeezedPages.at(i).contains(squeezed(text)))
                found.push_back(i + 1);
        return found;
    }
    Store store;
    Heading heading{QStringLiteral("visits.sqlite"), {}, QStringLiteral("2027-01-01 09:00")};
    Summary summary;
    QStringList pages, squeezedPages;
};

// Every part that fits on a page is on one page: its heading, its chart's
// labels and its table's rows on the page of the heading. Periods and
// counters of other lengths put the parts at other places on the pages.
TEST_F(YearPdf, EachPartOnOnePage)
{
    fillYear(store);
    const Filter filters[] = {{},
                              {QDate(2026, 12, 1), QDate(2026, 12, 31), {}},
                              {QDate(2026, 7, 1), QDate(2026, 12, 31), {}},
                              {QDate(2026, 3, 1), QDate(2026, 3, 10), QStringLiteral("umeda")},
                              {QDate(2026, 5, 1), QDate(2026, 8, 31), QStringLiteral("ginza")}};
    for (const Filter& filter : filters) {
        writeFor(filter);
        SCOPED_TRACE(periodText(filter, &summary).toStdString() + " " + filter.counter.toStdString());
        ASSERT_FALSE(pages.isEmpty());
        const std::vector<Section> sections = sectionsOf(summary);
        // The lines above the parts: the period, the counter chosen.
        const QString opening = squeezedPages.front().left(squeezedPages.front().indexOf(squeezed(sections.front().heading)));
        for (const Section& section : sections) {
            const std::vector<int> at = pagesWith(section.heading);
            ASSERT_EQ(at.size(), 1u) << section.heading.toStdString();
            const QString& page = squeezedPages.at(at.front() - 1);
            // What the page must hold, as often as the part shows it.
            std::map<QString, int> wanted;
            // A row chart shows every label; columns as many as have room, the first always.
            const bool columns = section.chart->shape == Chart::Shape::Columns;
            for (const Bar& bar : section.chart->bars)
                if (!columns || &bar == &section.chart->bars.front())
                    ++wanted[squeezed(bar.label)];
            for (const QStringList& row : section.rows)
                ++wanted[squeezed(row.at(section.columns.front().startsWith(QStringLiteral("順位")) ? 1 : 0))];
            for (const auto& [text, times] : wanted) {
                EXPECT_GE(page.count(text), times)
                    << section.heading.toStdString() << ": " << text.toStdString() << " not on page " << at.front();
                // Nor any part of it on another page: the names of a part of rows
                // are its own (but for the counter chosen, in the lines above).
                if (!columns && !opening.contains(text)) {
                    EXPECT_EQ(pagesWith(text), std::vector<int>{at.front()})
                        << section.heading.toStdString() << ": " << text.toStdString();
                }
            }
        }
        // Labels whole: nothing cut short anywhere.
        for (const QString& page : pages)
            EXPECT_FALSE(page.contains(QStringLiteral("…"))) << page.toStdString();
        // Each page says its number at its foot.
        for (int i = 0; i < squeezedPages.size(); ++i)
            EXPECT_TRUE(squeezedPages.at(i).endsWith(QString::number(i + 1))) << pages.at(i).right(80).toStdString();
    }
}

// A year is counted by month, the same in the terminal, on the page and in the PDF.
TEST_F(YearPdf, AYearByMonthEverywhere)
{
    write();
    EXPECT_EQ(summary.grouping, Grouping::Month);
    ASSERT_EQ(summary.periods.size(), 12u);
    const QString heading = QStringLiteral("月別の来店数 / Visits per month");
    const QString text = terminalText(summary, this->heading);
    EXPECT_TRUE(text.contains(heading + u'\n')) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\n  2026-02 +84\n")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("2026-02-01")));
    const QString page = htmlPage(summary, this->heading);
    EXPECT_TRUE(page.contains(QStringLiteral("<h2 id=\"months\">") + heading + QStringLiteral("</h2>")));
    EXPECT_EQ(page.count(QStringLiteral("data-label=\"2026-")), 12);
    EXPECT_FALSE(page.contains(QStringLiteral("2026-02-01")));
    EXPECT_EQ(pagesWith(heading).size(), 1u);
    EXPECT_TRUE(pagesWith(QStringLiteral("2026-02-01")).empty());
}

// A part longer than a page starts at the top of a new one and goes on over
// the next, none of its rows lost.
TEST_F(YearPdf, APartLongerThanAPageStartsOnANewOne)
{
    write(120);
    const QString heading = QStringLiteral("店舗別 / By counter");
    const std::vector<int> at = pagesWith(heading);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_TRUE(squeezedPages.at(at.front() - 1).startsWith(squeezed(heading)))
        << pages.at(at.front() - 1).left(300).toStdString();
    for (int c = 3; c < 120; ++c) {
        const QString name = QStringLiteral("counter-%1").arg(c, 3, 10, QLatin1Char('0'));
        const std::vector<int> on = pagesWith(name);
        ASSERT_FALSE(on.empty()) << name.toStdString();
        EXPECT_GE(on.front(), at.front()) << name.toStdString();
    }
    EXPECT_GT(pagesWith(QStringLiteral("counter-119")).front(), at.front());
}

} // namespace
