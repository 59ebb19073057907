#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// The personal blend's state in the shared module: the four constant tables,
// the user's profile and everything the calculation derives from them. It
// lives for the whole run, so the recipe screen can read the profile that the
// profiling screen left behind.
namespace modBlendix {

inline constexpr int ScaleCount = 5;      // warm, dry, rich, simple, feminine
inline constexpr int ComponentCount = 3;  // principal components
inline constexpr int BlendBaseCount = 24; // base b is base number b + 1

using ScaleValues = std::array<double, ScaleCount>;
using ComponentValues = std::array<double, ComponentCount>;
using BaseDistances = std::array<double, BlendBaseCount>;

// Declared in the order the calculation introduces them.
extern ScaleValues ScaleMean;
extern ScaleValues ScaleStdDev;
extern std::array<ScaleValues, ComponentCount> ComponentLoading; // (component, scale)
extern std::array<ScaleValues, BlendBaseCount> BaseProfile;      // (base, scale)
extern std::array<ComponentValues, BlendBaseCount> BaseScore;    // (base, component)
extern ComponentValues UserScore;
extern ScaleValues UserProfile;
extern BaseDistances BaseDistance;
extern std::array<ComponentValues, BlendBaseCount> PairScore;
extern BaseDistances PairDistance;
extern std::array<ComponentValues, BlendBaseCount> TrioScore;
extern BaseDistances TrioDistance;

// Every array back to zero, as at program start.
void ResetBlendStorage();

// Writes the four constant tables. The decimals are the published ones and
// are never recomputed from the ratings: derived values would move proposals.
void FillConstantTables();

// The famous perfumes offered for arranging; entry i belongs to base i + 1.
const std::array<QString, BlendBaseCount>& FamousPerfumes();

} // namespace modBlendix
