#pragma once

#include <QString>
#include <array>

// The built-in fragrance catalogue: the master list of the 24 bases, with the
// similar famous perfume and the four questionnaire scores of each.
namespace character {

inline constexpr int BaseCount = 24;

// Columns 1 to 6 as texts: display name, similar perfume, scores Q1 to Q4.
using CatalogueRow = std::array<QString, 6>;

// Row b - 1 holds base b.
const std::array<CatalogueRow, BaseCount>& BuiltInCatalogue();

// Base name without its number, e.g. BaseName(1) == "ルミナーレ"; empty outside 1..24.
QString BaseName(int baseNumber);

} // namespace character
