#include "character/catalogue.h"
#include "character/ranking.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using namespace character;

namespace {

ColumnVector answers(int q1, int q2, int q3, int q4) { return {0, 0, double(q1), double(q2), double(q3), double(q4)}; }

struct Ranked {
    Ranking ranking;
    ColumnStatistics statistics;
};

Ranked rank(const Catalogue& c, const ColumnVector& a)
{
    const ColumnStatistics s = ComputeColumnStatistics(c);
    return {Rank(StandardizeAnswers(a, s), StandardizeCatalogue(c, s), c.rowCount), s};
}

} // namespace

TEST(ColumnStatistics, BuiltInTableWorkedExample)
{
    const ColumnStatistics s = ComputeColumnStatistics(BuiltInTable());
    struct { double sum, squares, mean, sd; } expected[4] = {
        {80, 298, 3.333333, 1.142609},
        {81, 299, 3.375, 1.033300},
        {62, 200, 2.583333, 1.288302},
        {73, 259, 3.041667, 1.240939},
    };
    for (int k = 3; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const auto& e = expected[k - 3];
        EXPECT_EQ(s.sum[k - 1], e.sum);
        EXPECT_EQ(s.sumOfSquares[k - 1], e.squares);
        EXPECT_NEAR(s.mean[k - 1], e.mean, 5e-7);
        EXPECT_NEAR(s.standardDeviation[k - 1], e.sd, 5e-7);
        // Population variance: mean of squares minus square of mean.
        EXPECT_DOUBLE_EQ(s.variance[k - 1], e.squares / 24 - (e.sum / 24) * (e.sum / 24));
        EXPECT_TRUE(s.spread[k - 1]);
    }
    for (int k : {1, 2}) {
        EXPECT_EQ(s.sum[k - 1], 0);
        EXPECT_EQ(s.mean[k - 1], 0);
        EXPECT_EQ(s.standardDeviation[k - 1], 0);
    }
}

TEST(Ranking, BuiltInTableWorkedExamples)
{
    struct Case {
        ColumnVector answers;
        int base[3];
        double distance[3];
    };
    const Case cases[] = {
        {answers(3, 3, 3, 3), {2, 15, 24}, {0.8058, 0.9678, 1.1698}},
        {answers(1, 1, 1, 1), {7, 10, 19}, {0.0, 1.5336, 1.5336}},
        {answers(5, 5, 5, 5), {21, 22, 3}, {0.8058, 1.3048, 1.5182}},
        {answers(1, 2, 3, 4), {13, 2, 6}, {1.7504, 2.0001, 2.0774}},
        {answers(5, 4, 3, 2), {20, 9, 18}, {1.2594, 1.4793, 1.5182}},
    };
    const Catalogue builtIn = BuiltInTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.answers[2] << c.answers[3] << c.answers[4] << c.answers[5]);
        const Ranking r = rank(builtIn, c.answers).ranking;
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(r.baseNumber[p], c.base[p]) << "position " << p + 1;
            EXPECT_NEAR(r.distance[p], c.distance[p], 5e-5) << "position " << p + 1;
        }
        // The whole list is a permutation of 1..24 in ascending distance.
        std::vector<int> seen(25, 0);
        for (int p = 0; p < 24; ++p) {
            ++seen[r.baseNumber[p]];
            if (p > 0) {
                EXPECT_LE(r.distance[p - 1], r.distance[p]);
            }
        }
        EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), 24);
    }
}

TEST(Ranking, RowsTenAndNineteenAlwaysTieInTheirTableOrder)
{
    // Equal scores give bit-equal distances; the strict comparison keeps the
    // one met first, so the ranking is fixed by the procedure alone.
    const Ranking r = rank(BuiltInTable(), answers(2, 2, 1, 2)).ranking;
    EXPECT_EQ(r.distance[0], 0.0);
    EXPECT_EQ(r.distance[1], 0.0);
    EXPECT_EQ(r.baseNumber[0], 10);
    EXPECT_EQ(r.baseNumber[1], 19);
}

TEST(Selectionsort, Examples)
{
    struct Case {
        std::vector<double> values;
        std::vector<qint16> numbers;
        qint32 min, max;
        std::vector<double> sortedValues;
        std::vector<qint16> sortedNumbers;
    };
    const Case cases[] = {
        // The far swap reverses the two fives relative to their numbers.
        {{5, 3, 5, 1}, {1, 2, 3, 4}, 1, 4, {1, 3, 5, 5}, {4, 2, 3, 1}},
        // Not stable: a stable sort would give 3, 1, 2.
        {{2, 2, 1}, {1, 2, 3}, 1, 3, {1, 2, 2}, {3, 2, 1}},
        // min equal to max, and min above max: nothing moves.
        {{5, 3, 5, 1}, {1, 2, 3, 4}, 2, 2, {5, 3, 5, 1}, {1, 2, 3, 4}},
        {{5, 3, 5, 1}, {1, 2, 3, 4}, 4, 1, {5, 3, 5, 1}, {1, 2, 3, 4}},
        // Only positions 2 to 3 are sorted.
        {{9, 4, 2, 0}, {1, 2, 3, 4}, 2, 3, {9, 2, 4, 0}, {1, 3, 2, 4}},
        // Positions outside the lists are left out instead of being touched.
        {{3, 1, 2}, {1, 2, 3}, -5, 99, {1, 2, 3}, {2, 3, 1}},
        // No tolerance: the last bit decides.
        {{1.0 + 1e-15, 1.0}, {1, 2}, 1, 2, {1.0, 1.0 + 1e-15}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "min " << c.min << " max " << c.max << " first " << c.values[0]);
        std::vector<double> values = c.values;
        std::vector<qint16> numbers = c.numbers;
        Selectionsort(values, numbers, c.min, c.max);
        EXPECT_EQ(values, c.sortedValues);
        EXPECT_EQ(numbers, c.sortedNumbers);
    }
}

TEST(Ranking, ShortCatalogueStillCountsAllTwentyFourRows)
{
    Catalogue c = BuiltInTable();
    for (int r = 21; r <= 24; ++r)
        c.rows[r - 1] = CatalogueRow{};
    c.rowCount = 20;
    const Ranked full = rank(BuiltInTable(), answers(5, 5, 5, 5));
    const Ranked shortened = rank(c, answers(5, 5, 5, 5));
    // Rows 21..24 score 0 in the statistics.
    EXPECT_EQ(shortened.statistics.sum[2], 80 - (5 + 4 + 4 + 4));
    EXPECT_EQ(shortened.statistics.sumOfSquares[5], 259 - (16 + 25 + 1 + 9));
    EXPECT_NE(shortened.statistics.mean[2], full.statistics.mean[2]);
    // Only rows 1..20 are ranked; the rest of the lists stay 0.
    for (int p = 0; p < 20; ++p) {
        EXPECT_GE(shortened.ranking.baseNumber[p], 1);
        EXPECT_LE(shortened.ranking.baseNumber[p], 20);
    }
    for (int p = 20; p < 24; ++p) {
        EXPECT_EQ(shortened.ranking.baseNumber[p], 0);
        EXPECT_EQ(shortened.ranking.distance[p], 0.0);
    }
    EXPECT_EQ(shortened.ranking.baseNumber[0], 3);
}

TEST(Ranking, ColumnWithoutSpreadAddsNothing)
{
    struct Case {
        const char* label;
        QString value;    // every row of column 6
        QString oddValue; // row 1 of column 6, when not empty
    };
    const Case cases[] = {
        {"all equal", QStringLiteral("3"), {}},
        {"all empty", QString(), {}},
        // Equal values whose variance rounds above zero, and below it.
        {"equal, residue above zero", QStringLiteral("0.3"), {}},
        {"equal, residue below zero", QStringLiteral("1.7"), {}},
        // The squares overflow: no usable variance.
        {"overflowing", QStringLiteral("1"), QStringLiteral("1e200")},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.label);
        Catalogue c = BuiltInTable();
        for (auto& row : c.rows)
            row[5] = tc.value;
        if (!tc.oddValue.isEmpty())
            c.rows[0][5] = tc.oddValue;
        const ColumnStatistics s = ComputeColumnStatistics(c);
        EXPECT_FALSE(s.spread[5]);
        EXPECT_TRUE(s.spread[2] && s.spread[3] && s.spread[4]);
        const ScoreTable z = StandardizeCatalogue(c, s);
        for (const ColumnVector& row : z)
            EXPECT_EQ(row[5], 0.0);

        // Whatever the fourth answer, the distances are those of the first
        // three columns alone, finite and equal.
        for (int q4 : {1, 5}) {
            const ColumnVector a = StandardizeAnswers(answers(4, 2, 3, q4), s);
            EXPECT_EQ(a[5], 0.0);
            std::array<double, 24> d{};
            DistanceCalculation(a, z, d, 24);
            for (int i = 0; i < 24; ++i) {
                double expect = 0;
                for (int k = 3; k <= 5; ++k)
                    expect += (z[i][k - 1] - a[k - 1]) * (z[i][k - 1] - a[k - 1]);
                EXPECT_EQ(d[i], std::sqrt(expect)) << "row " << i + 1;
            }
        }
    }
}

TEST(Ranking, RoundingResiduesReallyOccur)
{
    // Guards the cases above: the formula alone leaves these equal columns a
    // tiny positive variance (a huge weight) or a negative one (no root).
    auto variance = [](double v) {
        double sum = 0, squares = 0;
        for (int i = 0; i < 24; ++i) {
            sum += v;
            squares += v * v;
        }
        return squares / 24 - (sum / 24) * (sum / 24);
    };
    EXPECT_GT(variance(0.3), 0.0);
    EXPECT_LT(variance(1.7), 0.0);
}

TEST(DistanceCalculation, WritesOnlyRowsUpToTheRowCount)
{
    const Catalogue c = BuiltInTable();
    const ColumnStatistics s = ComputeColumnStatistics(c);
    const ScoreTable z = StandardizeCatalogue(c, s);
    std::array<double, 24> d;
    d.fill(-1);
    DistanceCalculation(StandardizeAnswers(answers(1, 1, 1, 1), s), z, d, 7);
    EXPECT_EQ(d[6], 0.0); // row 7 scores 1, 1, 1, 1
    EXPECT_GT(d[0], 0.0);
    for (int i = 7; i < 24; ++i)
        EXPECT_EQ(d[i], -1);
    // A list shorter than the row count is filled to its end only.
    std::array<double, 3> few{};
    DistanceCalculation(StandardizeAnswers(answers(1, 1, 1, 1), s), z, few, 24);
    EXPECT_EQ(few[0], d[0]);
}
