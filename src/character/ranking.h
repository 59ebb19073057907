#pragma once

#include "character/catalogue.h"

#include <array>
#include <span>

// Ranks the catalogue's bases by the Euclidean distance of their standardized
// scores to the standardized answers, nearest first.
namespace character {

// Reals by catalogue column: column k (1 to 6) is element k - 1. Only the
// score columns 3 to 6 are ever non-zero.
using ColumnVector = std::array<double, ColumnCount>;
// Row r (1 to 24) is element r - 1.
using ScoreTable = std::array<ColumnVector, BaseCount>;

struct ColumnStatistics {
    ColumnVector sum{};
    ColumnVector sumOfSquares{};
    ColumnVector mean{};
    ColumnVector variance{};
    ColumnVector standardDeviation{};
    // A column without spread (all 24 values equal, or a variance that rounding
    // leaves at or below zero, or one that is not finite) adds nothing to any
    // distance: its standardized values are 0 for the rows and answers alike.
    std::array<bool, ColumnCount> spread{};
};

// Population statistics over all 24 rows, whatever the row count: rows a short
// file left empty score 0.
ColumnStatistics ComputeColumnStatistics(const Catalogue& catalogue);

ScoreTable StandardizeCatalogue(const Catalogue& catalogue, const ColumnStatistics& statistics);

// Answers by column as the catalogue holds them (columns 3 to 6).
ColumnVector StandardizeAnswers(const ColumnVector& answers, const ColumnStatistics& statistics);

// Distances of rows 1 to rowCount; dcDistance element i - 1 is row i. Rows
// beyond the table or the list are not touched.
void DistanceCalculation(const ColumnVector& dcPlofile, const ScoreTable& dcDataTable,
                         std::span<double> dcDistance, int rowCount);

// Ascending selection sort of positions min to max (both included), where
// position p is element p - 1. soNoSample moves with values. Comparison is
// strict and a swap sends the displaced element to the far position, so equal
// values need not keep their order. Positions outside the lists are left out.
void Selectionsort(std::span<double> values, std::span<qint16> soNoSample, qint32 min, qint32 max);

struct Ranking {
    // Position p (1 to rowCount) is element p - 1; the rest stay 0.
    std::array<double, BaseCount> distance{};
    std::array<qint16, BaseCount> baseNumber{};
};

// Distances of rows 1 to rowCount, then sorted nearest first.
Ranking Rank(const ColumnVector& standardizedAnswers, const ScoreTable& standardizedCatalogue,
             int rowCount);

} // namespace character
