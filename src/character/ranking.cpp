/*
 * Turns catalogue scores and answers into z-scores and ranks the bases by their distance to the
 * answers. ComputeColumnStatistics must run first, and StandardizeCatalogue and StandardizeAnswers
 * then use the same statistics so that rows and answers share one scale. Rank measures Euclidean
 * distances over columns 3 to 6 and sorts them, together with their base numbers, by selection
 * sort. Positions and columns are 1-based over 0-based arrays.
 */
#include "character/ranking.h"

#include <algorithm>
#include <cmath>

namespace character {

ColumnStatistics ComputeColumnStatistics(const Catalogue& catalogue)
{
    ColumnStatistics s;
    for (int k = FirstScoreColumn; k <= LastScoreColumn; ++k) {
        const int c = k - 1;
        bool allEqual = true;
        // An all-equal column is detected by exact comparison with row 1, not from the variance,
        // which rounding can leave slightly above zero.
        const double first = LeadingNumber(catalogue.cell(1, k));
        for (int r = 1; r <= BaseCount; ++r) {
            const double x = LeadingNumber(catalogue.cell(r, k));
            s.sum[c] += x;
            s.sumOfSquares[c] += x * x;
            allEqual = allEqual && x == first;
        }
        s.mean[c] = s.sum[c] / BaseCount;
        // Mean of squares minus square of mean: twelve 2s and twelve 4s give 240 / 24 - 9 = 1, a
        // standard deviation of 1.
        s.variance[c] = s.sumOfSquares[c] / BaseCount - s.mean[c] * s.mean[c];
        s.standardDeviation[c] = std::sqrt(s.variance[c]);
        // Equal values can still leave a rounding residue above zero; dividing by
        // its root would blow the column up over all the others.
        s.spread[c] = !allEqual && s.variance[c] > 0.0 && std::isfinite(s.standardDeviation[c]);
    }
    return s;
}

namespace {

double standardized(double x, const ColumnStatistics& s, int c)
{
    return s.spread[c] ? (x - s.mean[c]) / s.standardDeviation[c] : 0.0;
}

} // namespace

ScoreTable StandardizeCatalogue(const Catalogue& catalogue, const ColumnStatistics& statistics)
{
    ScoreTable t{};
    for (int r = 1; r <= BaseCount; ++r)
        for (int k = FirstScoreColumn; k <= LastScoreColumn; ++k)
            t[r - 1][k - 1] = standardized(LeadingNumber(catalogue.cell(r, k)), statistics, k - 1);
    return t;
}

ColumnVector StandardizeAnswers(const ColumnVector& answers, const ColumnStatistics& statistics)
{
    ColumnVector z{};
    for (int k = FirstScoreColumn; k <= LastScoreColumn; ++k)
        z[k - 1] = standardized(answers[k - 1], statistics, k - 1);
    return z;
}

void DistanceCalculation(const ColumnVector& dcPlofile, const ScoreTable& dcDataTable,
                         std::span<double> dcDistance, int rowCount)
{
    // Bounded by the table and the span, so no index leaves either; a row count of 0 or less
    // computes nothing.
    const int rows = std::min({rowCount, BaseCount, int(dcDistance.size())});
    for (int i = 1; i <= rows; ++i) {
        double s = 0.0;
        for (int k = FirstScoreColumn; k <= LastScoreColumn; ++k) {
            const double d = dcDataTable[i - 1][k - 1] - dcPlofile[k - 1];
            s += d * d;
        }
        dcDistance[i - 1] = std::sqrt(s);
    }
}

void Selectionsort(std::span<double> values, std::span<qint16> soNoSample, qint32 min, qint32 max)
{
    const qint64 last = std::min<qint64>({max, qint64(values.size()), qint64(soNoSample.size())});
    const qint64 first = std::max<qint64>(min, 1);
    // Example: values {3, 1, 2} with numbers {1, 2, 3} become {1, 3, 2} and {2, 1, 3}, then {1, 2,
    // 3} and {2, 3, 1}.
    for (qint64 i = first; i < last; ++i) {
        double smallest = values[i - 1];
        qint16 number = soNoSample[i - 1];
        qint64 at = i;
        for (qint64 j = i + 1; j <= last; ++j) {
            if (values[j - 1] < smallest) {
                smallest = values[j - 1];
                number = soNoSample[j - 1];
                at = j;
            }
        }
        if (at != i) {
            values[at - 1] = values[i - 1];
            soNoSample[at - 1] = soNoSample[i - 1];
            values[i - 1] = smallest;
            soNoSample[i - 1] = number;
        }
    }
}

Ranking Rank(const ColumnVector& standardizedAnswers, const ScoreTable& standardizedCatalogue,
             int rowCount)
{
    Ranking r;
    // Positions past the clamped count keep base number 0 and distance 0, so a caller can tell
    // them from real bases.
    const int rows = std::clamp(rowCount, 0, BaseCount);
    DistanceCalculation(standardizedAnswers, standardizedCatalogue, r.distance, rows);
    for (int l = 1; l <= rows; ++l)
        r.baseNumber[l - 1] = qint16(l);
    Selectionsort(r.distance, r.baseNumber, 1, rows);
    return r;
}

} // namespace character
