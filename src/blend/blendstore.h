#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// The personal blend's tables and state: four constant tables, and the
// user's profile with everything the calculation derives from it.
namespace blend {

inline constexpr int ScaleCount = 5;      // warm, dry, rich, simple, feminine
inline constexpr int ComponentCount = 3;  // principal components
inline constexpr int BlendBaseCount = 24; // base b is base number b + 1

using ScaleValues = std::array<double, ScaleCount>;
using ComponentValues = std::array<double, ComponentCount>;
using BaseDistances = std::array<double, BlendBaseCount>;

// The constant tables, to the decimals the proposals were tuned with; they are
// never recomputed from the ratings, since derived values would move proposals.
inline constexpr ScaleValues ScaleMean = {5.5, 4.625, 5.417, 4.417, 5.792};
inline constexpr ScaleValues ScaleStdDev = {2.062, 1.889, 2.361, 1.631, 1.936};

// (component, scale)
inline constexpr std::array<ScaleValues, ComponentCount> ComponentLoading = {{
    {0.4743, -0.4482, 0.4422, -0.4542, 0.4151},
    {-0.0556, -0.2517, -0.4853, 0.3922, 0.7378},
    {0.4285, 0.7825, 0.2218, 0.2007, 0.3384},
}};

// (base, scale): ratings 1 to 9 on warm, dry, rich, simple, feminine; row b
// is base b + 1.
inline constexpr std::array<ScaleValues, BlendBaseCount> BaseProfile = {{
    {2, 7, 1, 6, 3}, {4, 4, 4, 4, 6}, {2, 6, 2, 6, 4}, {5, 6, 3, 6, 6}, {4, 7, 2, 7, 7},
    {3, 4, 4, 6, 4}, {6, 4, 4, 4, 8}, {5, 4, 5, 5, 6}, {7, 1, 9, 4, 9}, {7, 3, 8, 4, 7},
    {6, 3, 6, 3, 5}, {8, 3, 8, 3, 9}, {3, 7, 4, 6, 3}, {2, 8, 2, 8, 2}, {4, 8, 5, 6, 4},
    {8, 4, 7, 3, 6}, {6, 6, 7, 4, 5}, {8, 2, 9, 2, 8}, {6, 5, 8, 3, 6}, {5, 6, 6, 4, 3},
    {8, 3, 6, 3, 6}, {7, 4, 5, 5, 7}, {8, 3, 9, 2, 7}, {8, 3, 6, 2, 8},
}};

// The blend's state for one run, all zero at start. The program keeps one for
// the whole run, so the recipe screen reads the profile that the profiling
// screen left behind; a test makes its own. Declared in the order the
// calculation introduces them.
struct BlendState {
    std::array<ComponentValues, BlendBaseCount> BaseScore{}; // (base, component)
    ComponentValues UserScore{};
    ScaleValues UserProfile{};
    BaseDistances BaseDistance{};
    std::array<ComponentValues, BlendBaseCount> PairScore{};
    BaseDistances PairDistance{};
    std::array<ComponentValues, BlendBaseCount> TrioScore{};
    BaseDistances TrioDistance{};
};

// The famous perfumes offered for arranging; entry i belongs to base i + 1.
const std::array<QString, BlendBaseCount>& FamousPerfumes();

} // namespace blend
