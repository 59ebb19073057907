/*
 * Turns a Summary into the report's sections and lays them out as plain text for a terminal.
 * sectionsOf builds seven sections in a fixed order: methods, outcomes, length bands, bases,
 * perfumes, counters, and then days, weeks or months. One row builder fills each of them and also
 * makes its bar chart. terminalText prints the heading lines, then either the no-visits line or
 * every section, sizing columns in terminal cells so that double-width CJK text lines up.
 */
#include "sections.h"

#include <algorithm>

namespace report {

namespace {

QString share(qint64 part, qint64 whole)
{
    // A zero or negative whole gives a dash instead of dividing; otherwise the share has one
    // decimal, e.g. share(1, 3) gives "33.3%".
    if (whole <= 0)
        return QStringLiteral("–");
    return QString::number(100.0 * double(part) / double(whole), 'f', 1) + u'%';
}

QString padded(const QString& text, int width, bool right)
{
    // Padding counts terminal cells, not characters: padded("香水", 6, true) is two blanks and then
    // the text, and a text already wider than width is left as it is.
    const QString fill(std::max(0, width - terminalWidth(text)), u' ');
    return right ? fill + text : text + fill;
}

bool isWideCell(char32_t c)
{
    // Code point ranges that terminalWidth counts as two cells; everything outside them counts as
    // one.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Numbers and shares stand right-aligned; names left.
bool isNumeric(const QString& cell)
{
    if (cell.isEmpty())
        return false;
    // Besides digits, a dot, a percent sign, a blank, the letter s and the dash are allowed, so
    // shares like "12.5%", lengths like "83 s" and the "–" from share all count as numbers.
    for (const QChar c : cell)
        if (!c.isDigit() && c != u'.' && c != u'%' && c != u' ' && c != u's' && c != u'–')
            return false;
    return true;
}

} // namespace

int terminalWidth(const QString& text)
{
    // toUcs4 joins surrogate pairs into one code point, so a character beyond U+FFFF is counted
    // once; e.g. "香x" is 3 cells.
    int w = 0;
    for (const char32_t c : text.toUcs4())
        w += isWideCell(c) ? 2 : 1;
    return w;
}

QString secondsText(double seconds)
{
    // A whole number drops its decimals, so 120.0 gives "120 s"; anything else is rounded to one
    // decimal.
    return (seconds == double(qint64(seconds)) ? QString::number(qint64(seconds)) : QString::number(seconds, 'f', 1))
        + QStringLiteral(" s");
}

namespace {

// The first and last day of the period; an open end is the first or last day
// with visits where `counted` has any, else said as such.
std::pair<QString, QString> periodEnds(const Filter& f, const Summary* counted, bool japaneseToo)
{
    // A set filter bound wins; otherwise the first or last entry of counted->days gives the key.
    // With no counted days the open end is put in words, in both languages or in English alone.
    const bool days = counted && !counted->days.empty();
    const QString from = f.from.isValid() ? f.from.toString(Qt::ISODate)
        : days                            ? counted->days.front().key
        : japaneseToo                     ? QStringLiteral("最初の記録 / the first record")
                                          : QStringLiteral("the first record");
    const QString to = f.to.isValid() ? f.to.toString(Qt::ISODate)
        : days                        ? counted->days.back().key
        : japaneseToo                 ? QStringLiteral("最後の記録 / the last record")
                                      : QStringLiteral("the last record");
    return {from, to};
}

} // namespace

QString periodText(const Filter& f, const Summary* counted)
{
    const auto [from, to] = periodEnds(f, counted, true);
    return from + QStringLiteral(" – ") + to;
}

QString noVisitsLine(const Filter& f)
{
    // No summary is passed, so an open end is always put in words rather than taken from a day,
    // and in English only.
    const auto [from, to] = periodEnds(f, nullptr, false);
    QString line = QStringLiteral("no visits from ") + from + QStringLiteral(" to ") + to;
    if (!f.counter.isEmpty())
        line += QStringLiteral(" at counter ") + f.counter;
    return line;
}

std::vector<Section> sectionsOf(const Summary& s)
{
    std::vector<Section> out;
    // Fills a section's rows and its chart from counts. With ranked set, a 1-based rank comes
    // first; a whole of zero or more adds a share column against it, and -1 leaves that column
    // out. Each count also becomes one bar, titled by the section heading.
    const auto countRows = [](Section& section, const std::vector<Count>& counts, Chart::Shape shape,
                              qint64 whole, bool ranked) {
        Chart chart;
        chart.shape = shape;
        chart.title = section.heading;
        int rank = 0;
        for (const Count& c : counts) {
            QStringList row;
            if (ranked)
                row << QString::number(++rank);
            row << c.label << QString::number(c.visits);
            if (whole >= 0)
                row << share(c.visits, whole);
            section.rows.push_back(row);
            chart.bars.push_back({c.label, c.visits});
        }
        section.chart = chart;
    };

    {
        Section m{QStringLiteral("methods"), QStringLiteral("方法別 / By method"),
                  QStringLiteral("各方法を開いた来店の数 / visits in which each method was opened"),
                  {QStringLiteral("方法 / Method"), QStringLiteral("来店 / Visits"), QStringLiteral("割合 / Share")}, {}, {}};
        // A copy, so appending the key (a label with key "k" becomes "label (k)") leaves the
        // summary's own labels untouched; an empty key adds nothing.
        std::vector<Count> methods = s.methods;
        for (Count& c : methods)
            if (!c.key.isEmpty())
                c.label += QStringLiteral(" (") + c.key + u')';
        countRows(m, methods, Chart::Shape::Rows, s.visits, false);
        out.push_back(m);
    }
    {
        Section o{QStringLiteral("outcomes"), QStringLiteral("完了と途中離脱 / Finished and walked away"), QString(),
                  {QStringLiteral("結果 / Outcome"), QStringLiteral("来店 / Visits"), QStringLiteral("割合 / Share")}, {}, {}};
        countRows(o,
                  {{QStringLiteral("finished"), QStringLiteral("完了 / finished"), s.finished},
                   {QStringLiteral("walked_away"), QStringLiteral("途中離脱 / walked away"), s.walkedAway},
                   {QStringLiteral("other"), QStringLiteral("その他 / other"), s.otherOutcome}},
                  Chart::Shape::Rows, s.visits, false);
        out.push_back(o);
    }
    {
        Section l{QStringLiteral("length"), QStringLiteral("滞在時間の中央値 / Median visit length"),
                  QStringLiteral("中央値 / median: ")
                      + (s.medianSeconds ? secondsText(*s.medianSeconds) : QStringLiteral("–")),
                  {QStringLiteral("長さ / Length"), QStringLiteral("来店 / Visits"), QStringLiteral("割合 / Share")}, {}, {}};
        std::vector<Count> bands;
        for (const LengthBand& b : s.lengths)
            bands.push_back({b.label, b.label, b.visits});
        countRows(l, bands, Chart::Shape::Rows, s.visits, false);
        out.push_back(l);
    }
    {
        Section b{QStringLiteral("bases"), QStringLiteral("おすすめの多いベース / Most recommended bases"),
                  QStringLiteral("ベースをおすすめした来店の数 / visits in which the base was recommended"),
                  {QStringLiteral("順位 / Rank"), QStringLiteral("ベース / Base"), QStringLiteral("来店 / Visits")}, {}, {}};
        countRows(b, s.bases, Chart::Shape::Rows, -1, true);
        out.push_back(b);
    }
    {
        Section p{QStringLiteral("perfumes"), QStringLiteral("よく表示された香水 / Most shown perfumes"),
                  QStringLiteral("香水を表示した来店の数 / visits in which the perfume was shown"),
                  {QStringLiteral("順位 / Rank"), QStringLiteral("香水 / Perfume"), QStringLiteral("来店 / Visits")}, {}, {}};
        countRows(p, s.perfumes, Chart::Shape::Rows, -1, true);
        out.push_back(p);
    }
    {
        Section c{QStringLiteral("counters"), QStringLiteral("店舗別 / By counter"), QString(),
                  {QStringLiteral("店舗 / Counter"), QStringLiteral("来店 / Visits"), QStringLiteral("割合 / Share")}, {}, {}};
        countRows(c, s.counters, Chart::Shape::Rows, s.visits, false);
        out.push_back(c);
    }
    {
        // A year of days would be hairline bars: a longer period is counted by week or month.
        Section d;
        // Grouping picks the anchor, the heading and the first column; only weeks carry a note.
        switch (s.grouping) {
        case Grouping::Day:
            d = {QStringLiteral("days"), QStringLiteral("日別の来店数 / Visits per day"), QString(),
                 {QStringLiteral("日付 / Day"), QStringLiteral("来店 / Visits")}, {}, {}};
            break;
        case Grouping::Week:
            d = {QStringLiteral("weeks"), QStringLiteral("週別の来店数 / Visits per week"),
                 QStringLiteral("月曜から日曜まで (ISO 8601 の週) / Monday to Sunday (ISO 8601 weeks)"),
                 {QStringLiteral("週 / Week"), QStringLiteral("来店 / Visits")}, {}, {}};
            break;
        case Grouping::Month:
            d = {QStringLiteral("months"), QStringLiteral("月別の来店数 / Visits per month"), QString(),
                 {QStringLiteral("月 / Month"), QStringLiteral("来店 / Visits")}, {}, {}};
            break;
        }
        // countRows labels each bar with its count's label; the loop after this call swaps in the
        // period's key instead, stopping at the shorter of the two lists.
        countRows(d, s.periods, Chart::Shape::Columns, -1, false);
        // Under the columns the week's or month's short name; the table gives its days.
        for (size_t i = 0; i < d.chart->bars.size() && i < s.periods.size(); ++i)
            d.chart->bars[i].label = s.periods[i].key;
        out.push_back(d);
    }
    return out;
}

QString terminalText(const Summary& summary, const Heading& heading)
{
    QString t;
    t += QStringLiteral("ミルフォーネ 来店の記録 / Mirufone visit report\n");
    t += QStringLiteral("記録 / store:    ") + heading.store + u'\n';
    t += QStringLiteral("期間 / period:   ") + periodText(heading.filter, &summary) + u'\n';
    t += QStringLiteral("店舗 / counter:  ")
        + (heading.filter.counter.isEmpty() ? QStringLiteral("すべて / all") : heading.filter.counter) + u'\n';
    t += u'\n';
    // The store, period and counter lines are printed even with no visits; the sections are then
    // skipped entirely.
    if (summary.visits == 0) {
        t += QStringLiteral("この期間の来店はありません / ") + noVisitsLine(heading.filter) + u'\n';
        return t;
    }
    t += QStringLiteral("来店数 / Visits in all: ") + QString::number(summary.visits) + QStringLiteral("\n");
    for (const Section& section : sectionsOf(summary)) {
        t += u'\n' + section.heading + u'\n';
        if (!section.note.isEmpty())
            t += QStringLiteral("  ") + section.note + u'\n';
        // Widths are in terminal cells, measured over the column headings and every row, so a CJK
        // heading wider than its numbers sets the width.
        std::vector<int> widths(section.columns.size(), 0);
        const auto measure = [&](const QStringList& row) {
            for (qsizetype i = 0; i < row.size() && size_t(i) < widths.size(); ++i)
                widths[size_t(i)] = std::max(widths[size_t(i)], terminalWidth(row.at(i)));
        };
        measure(section.columns);
        for (const QStringList& row : section.rows)
            measure(row);
        // A column of numbers stands right-aligned, its heading with it.
        std::vector<bool> right(widths.size(), !section.rows.empty());
        // A column starts right-aligned only when there are rows, and stays so only if every row's
        // cell in it is numeric; the heading line then follows its column's alignment.
        for (const QStringList& row : section.rows)
            for (qsizetype i = 0; i < row.size() && size_t(i) < right.size(); ++i)
                right[size_t(i)] = right[size_t(i)] && isNumeric(row.at(i));
        const auto line = [&](const QStringList& row) {
            QString l = QStringLiteral("  ");
            for (qsizetype i = 0; i < row.size(); ++i) {
                const bool last = i + 1 == row.size();
                // A left-aligned last column is not padded; a right-aligned one still is, so its
                // numbers end in one line.
                if (last && !right[size_t(i)])
                    l += row.at(i); // no trailing blanks
                else
                    l += padded(row.at(i), widths[size_t(i)], right[size_t(i)]);
                if (!last)
                    l += QStringLiteral("  ");
            }
            return l + u'\n';
        };
        t += line(section.columns);
        // A section without rows shows a dash under its headings instead of an empty table.
        if (section.rows.empty())
            t += QStringLiteral("  –\n");
        for (const QStringList& row : section.rows)
            t += line(row);
    }
    return t;
}

} // namespace report
