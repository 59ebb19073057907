#include "fixture.h"

#include "character/builtin.h"
#include "sections.h"
#include "store.h"
#include "summary.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

using namespace report;
using reporttest::Store;

namespace {

std::vector<std::pair<QString, qint64>> pairs(const std::vector<Count>& counts)
{
    std::vector<std::pair<QString, qint64>> out;
    for (const Count& c : counts)
        out.emplace_back(c.key, c.visits);
    return out;
}

using Pairs = std::vector<std::pair<QString, qint64>>;

class HandCounted : public ::testing::Test {
protected:
    void SetUp() override { store.fillHandCounted(); }
    Summary counted(const Filter& filter) { return summarise(store.db(), filter); }
    Store store;
    const Filter period{QDate(2026, 12, 1), QDate(2026, 12, 5), QString()};
};

TEST_F(HandCounted, PeriodFromFirstToLastDayInclusive)
{
    const Summary s = counted(period);
    ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    EXPECT_EQ(s.visits, 11); // v01..v11: 11-30 and 12-06 fall outside

    EXPECT_EQ(pairs(s.methods), (Pairs{{"questionnaire", 3}, {"impression", 4}, {"lucky", 3}, {"blend", 2}, {"", 2}}));
    EXPECT_EQ(s.methods[0].label, QStringLiteral("性格とかおり"));
    EXPECT_EQ(s.finished, 7);
    EXPECT_EQ(s.walkedAway, 2);
    EXPECT_EQ(s.otherOutcome, 2);
    // 5 10 30 40 45 [60] 95 120 200 300 600
    ASSERT_TRUE(s.medianSeconds);
    EXPECT_DOUBLE_EQ(*s.medianSeconds, 60.0);
    std::vector<qint64> bands;
    for (const LengthBand& b : s.lengths)
        bands.push_back(b.visits);
    EXPECT_EQ(bands, (std::vector<qint64>{2, 3, 2, 2, 1, 1}));

    // Three bases tie at 3 and three at 2, ordered by number; of the five
    // at 1, base 21 is the eleventh and is left out.
    EXPECT_EQ(pairs(s.bases), (Pairs{{"02", 3}, {"07", 3}, {"24", 3}, {"11", 2}, {"15", 2}, {"19", 2},
                                     {"03", 1}, {"05", 1}, {"09", 1}, {"20", 1}}));
    EXPECT_EQ(s.bases[0].label, QStringLiteral("02 ") + character::BaseName(2));
    // Coco twice in v10 counts once; a tie ordered by name.
    EXPECT_EQ(pairs(s.perfumes), (Pairs{{"CK-One", 2}, {"Coco", 2}, {"Alliage", 1}}));
    EXPECT_EQ(pairs(s.counters), (Pairs{{"ginza", 9}, {"umeda", 2}}));
    EXPECT_EQ(pairs(s.days), (Pairs{{"2026-12-01", 3}, {"2026-12-02", 3}, {"2026-12-03", 0}, {"2026-12-04", 3},
                                    {"2026-12-05", 2}}));
}

TEST_F(HandCounted, OpenEndsTakeEveryVisit)
{
    const Summary s = counted({});
    EXPECT_EQ(s.visits, 13);
    EXPECT_EQ(s.days.front(), (Count{"2026-11-30", "2026-11-30", 1}));
    EXPECT_EQ(s.days.back(), (Count{"2026-12-06", "2026-12-06", 1}));
    EXPECT_EQ(s.days.size(), 7u);
    // 13 visits: the 7th of 5 10 30 40 45 60 [70] 80 95 ...
    EXPECT_DOUBLE_EQ(*s.medianSeconds, 70.0);
    EXPECT_EQ(s.bases.front(), (Count{"02", QStringLiteral("02 ") + character::BaseName(2), 4}));

    const Summary onlyFrom = counted({QDate(2026, 12, 5), QDate(), QString()});
    EXPECT_EQ(onlyFrom.visits, 3);
    const Summary onlyTo = counted({QDate(), QDate(2026, 11, 30), QString()});
    EXPECT_EQ(onlyTo.visits, 1);
}

TEST_F(HandCounted, OneCounterWithAnEvenCountTakesTheMeanOfTheMiddleTwo)
{
    Filter umeda = period;
    umeda.counter = QStringLiteral("umeda");
    const Summary s = counted(umeda);
    EXPECT_EQ(s.visits, 2);
    EXPECT_DOUBLE_EQ(*s.medianSeconds, 400.0); // 200 and 600
    EXPECT_EQ(pairs(s.counters), (Pairs{{"umeda", 2}}));
    EXPECT_EQ(pairs(s.bases), (Pairs{{"07", 1}, {"15", 1}, {"19", 1}, {"20", 1}, {"21", 1}, {"24", 1}}));
    EXPECT_EQ(pairs(s.perfumes), (Pairs{{"Alliage", 1}, {"Coco", 1}}));
    // The days between its two visits are there, empty.
    EXPECT_EQ(pairs(s.days), (Pairs{{"2026-12-02", 1}, {"2026-12-03", 0}, {"2026-12-04", 0}, {"2026-12-05", 1}}));
}

TEST_F(HandCounted, EmptyPeriodAndUnknownCounterCountNothing)
{
    for (const Filter& f : {Filter{QDate(2027, 1, 1), QDate(2027, 1, 31), QString()},
                            Filter{period.from, period.to, QStringLiteral("shinjuku")}}) {
        const Summary s = counted(f);
        EXPECT_TRUE(s.error.isEmpty());
        EXPECT_EQ(s.visits, 0);
        EXPECT_FALSE(s.medianSeconds);
        EXPECT_TRUE(s.bases.empty());
        EXPECT_TRUE(s.days.empty());
    }
    const Heading heading{QStringLiteral("visits.sqlite"), {QDate(2027, 1, 1), QDate(2027, 1, 31), QString()}, QString()};
    EXPECT_TRUE(terminalText(counted(heading.filter), heading).contains(QStringLiteral("no visits from 2027-01-01 to 2027-01-31\n")));
}

TEST_F(HandCounted, SQLitesOwnCountingAgreesWithThePortableOne)
{
    const Filter filters[] = {{}, period, {period.from, period.to, QStringLiteral("umeda")},
                              {QDate(), QDate(2026, 12, 2), QStringLiteral("ginza")}, {QDate(2027, 1, 1), QDate(), {}}};
    for (const Filter& f : filters) {
        const Summary fast = summarise(store.db(), f, Dialect::SQLite);
        const Summary portable = summarise(store.db(), f, Dialect::Portable);
        const std::string what = periodText(f).toStdString() + " " + f.counter.toStdString();
        EXPECT_TRUE(fast.error.isEmpty() && portable.error.isEmpty()) << what;
        EXPECT_EQ(fast.visits, portable.visits) << what;
        EXPECT_EQ(fast.methods, portable.methods) << what;
        EXPECT_EQ(fast.bases, portable.bases) << what;
        EXPECT_EQ(fast.perfumes, portable.perfumes) << what;
        EXPECT_EQ(fast.days, portable.days) << what;
        EXPECT_EQ(fast.counters, portable.counters) << what;
    }
    EXPECT_EQ(dialectOf(store.db()), Dialect::SQLite);
}

// Visits over a long period are counted by week or month: by day up to 31
// days, by ISO week up to 184 (the longest half year), by month beyond; the
// figures summed, nothing lost at a week or a year's turn.
TEST(Grouping, ByThePeriodsLength)
{
    struct Case {
        QDate from, to; // visits on every day; a null end is left open
        Filter filter;
        Grouping grouping;
        size_t rows;
        Count first, last;
        qint64 visits;
    };
    const QDate none;
    const Case cases[] = {
        {QDate(2026, 12, 1), QDate(2026, 12, 31), {QDate(2026, 12, 1), QDate(2026, 12, 31), {}}, Grouping::Day, 31,
         {"2026-12-01", "2026-12-01", 2}, {"2026-12-31", "2026-12-31", 2}, 92},
        // The open ends take the first and last day with visits: 31 days.
        {QDate(2026, 3, 1), QDate(2026, 3, 31), {}, Grouping::Day, 31,
         {"2026-03-01", "2026-03-01", 2}, {"2026-03-31", "2026-03-31", 2}, 92},
        // 32 days: weeks, 2026-12-01 a Tuesday and 2026 a year of 53 weeks.
        {QDate(2026, 12, 1), QDate(2027, 1, 1), {QDate(2026, 12, 1), QDate(2027, 1, 1), {}}, Grouping::Week, 5,
         {"2026-W49", "2026-W49 (12-01 – 12-06)", 17}, {"2026-W53", "2026-W53 (12-28 – 01-01)", 15}, 95},
        // The chosen period counts, not the days with visits: 32 days.
        {QDate(2026, 12, 1), QDate(2026, 12, 2), {QDate(2026, 11, 30), QDate(2026, 12, 31), {}}, Grouping::Week, 1,
         {"2026-W49", "2026-W49 (12-01 – 12-02)", 5}, {"2026-W49", "2026-W49 (12-01 – 12-02)", 5}, 5},
        // 184 days, the second half of a year: still weeks.
        {QDate(2026, 7, 1), QDate(2026, 12, 31), {QDate(2026, 7, 1), QDate(2026, 12, 31), {}}, Grouping::Week, 27,
         {"2026-W27", "2026-W27 (07-01 – 07-05)", 15}, {"2026-W53", "2026-W53 (12-28 – 12-31)", 14}, 554},
        // 185 days: months, whole ones by their name alone.
        {QDate(2026, 7, 1), QDate(2027, 1, 1), {QDate(2026, 7, 1), QDate(2027, 1, 1), {}}, Grouping::Month, 7,
         {"2026-07", "2026-07", 92}, {"2027-01", "2027-01 (01-01 – 01-01)", 1}, 555},
        // A year from mid-January: the first and last months in part.
        {QDate(2026, 1, 15), QDate(2027, 1, 14), {}, Grouping::Month, 13,
         {"2026-01", "2026-01 (01-15 – 01-31)", 50}, {"2027-01", "2027-01 (01-01 – 01-14)", 43}, 1095},
    };
    for (const Case& c : cases) {
        Store store;
        // Day n of the visits (1, 2, ...) has n % 5 + 1 of them, so a group's sum shows its days.
        store.exec(QStringLiteral("BEGIN"));
        int n = 0;
        for (QDate d = c.from; d <= c.to; d = d.addDays(1)) {
            ++n;
            for (int i = 0; i <= n % 5; ++i)
                store.visit(QStringLiteral("%1-%2").arg(d.toString(Qt::ISODate)).arg(i), QStringLiteral("ginza"),
                            d.toString(Qt::ISODate) + QStringLiteral("T10:00+09:00"), 60, QStringLiteral("lucky"),
                            QStringLiteral("idle"), QStringLiteral("finished"));
        }
        store.exec(QStringLiteral("COMMIT"));
        const Summary s = summarise(store.db(), c.filter);
        const std::string what = c.from.toString(Qt::ISODate).toStdString() + " " + periodText(c.filter, &s).toStdString();
        ASSERT_TRUE(s.error.isEmpty()) << what << s.error.toStdString();
        EXPECT_EQ(s.grouping, c.grouping) << what;
        ASSERT_EQ(s.periods.size(), c.rows) << what;
        EXPECT_EQ(s.periods.front(), c.first) << what;
        EXPECT_EQ(s.periods.back(), c.last) << what;
        qint64 sum = 0;
        for (const Count& p : s.periods)
            sum += p.visits;
        EXPECT_EQ(sum, s.visits) << what;
        EXPECT_EQ(s.visits, c.visits) << what;
        // One key per group, in order.
        for (size_t i = 1; i < s.periods.size(); ++i)
            EXPECT_LT(s.periods[i - 1].key, s.periods[i].key) << what;
    }
}

TEST(Median, OfCountsPerValue)
{
    struct Case {
        std::vector<std::pair<qint64, qint64>> counts;
        std::optional<double> median;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{{42, 1}}, 42},
        {{{10, 1}, {20, 1}}, 15},
        {{{10, 2}, {20, 2}}, 15},
        {{{10, 3}, {20, 1}}, 10},
        {{{1, 1}, {2, 1}, {100, 1}}, 2},
        {{{5, 1}, {7, 4}, {9, 1}}, 7},
        {{{0, 500000}, {3, 500000}}, 1.5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(medianOf(c.counts), c.median);
}

TEST_F(HandCounted, TerminalTableKeepsItsColumnsWithJapaneseNames)
{
    const Heading heading{store.path(), period, QString()};
    const QString text = terminalText(counted(period), heading);
    EXPECT_TRUE(text.contains(QStringLiteral("来店数 / Visits in all: 11\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("中央値 / median: 60 s")));
    // Every row of a part ends in the same terminal column: the numbers stand
    // right-aligned, CJK names counted two cells wide.
    for (const QString& part : {QStringLiteral("おすすめの多いベース"), QStringLiteral("方法別"), QStringLiteral("店舗別")}) {
        const qsizetype at = text.indexOf(part);
        ASSERT_GE(at, 0) << part.toStdString();
        const QStringList lines = text.mid(at).section(QStringLiteral("\n\n"), 0, 0).split(u'\n');
        std::set<int> ends;
        int rows = 0;
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral("  ")) && !line.contains(QStringLiteral(" / ")) && !line.contains(u':')) {
                ends.insert(terminalWidth(line));
                ++rows;
            }
        EXPECT_GE(rows, 2) << part.toStdString();
        EXPECT_EQ(ends.size(), 1u) << part.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\n  2026-12-03 +0\n")))) << text.toStdString();
    // The lines above the parts say what they give in Japanese too.
    const QStringList head = text.split(u'\n').mid(0, 4);
    static const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}].* / "));
    for (const QString& line : head)
        EXPECT_TRUE(line.contains(japanese)) << line.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("期間 / period:   2026-12-01 – 2026-12-05\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("日別の来店数 / Visits per day\n")));
}

TEST(TerminalWidth, CountsWideCharactersTwice)
{
    EXPECT_EQ(terminalWidth(QStringLiteral("abc")), 3);
    EXPECT_EQ(terminalWidth(QStringLiteral("ルミナーレ")), 10);
    EXPECT_EQ(terminalWidth(QStringLiteral("07 ＡＢ")), 7);
}

} // namespace
