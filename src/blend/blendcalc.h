#pragma once

#include "blend/blendstore.h"

// The blend calculation on a run's BlendState: profiles become three
// component scores, and bases are chosen by squared distance in that space.
namespace blend {

// Base numbers are 1..24; a search that finds nothing answers this.
inline constexpr qint16 NoBase = 25;
// Starting best distance of a search, and the mark that excludes an entry.
inline constexpr double Excluded = 9999;

// BaseScore and UserScore from the constant tables and UserProfile.
void ComputeScores(BlendState& state);

// Sum of squared score differences; no root, no weights.
double Distance(const ComponentValues& a, const ComponentValues& b);

// The number (index + 1) of the smallest distance below 9999; strict
// comparison, so a tie goes to the lowest number. NoBase when none is below.
qint16 NearestEntry(const BaseDistances& distance);

// Fills BaseDistance from the scores and answers the nearest base.
qint16 FindNearestBase(BlendState& state);

struct BlendProposal {
    qint16 first = NoBase;   // k: the base the proposal starts from
    qint16 partner = NoBase; // p: best equal-parts partner of k
    qint16 third = NoBase;   // q: best third base beside k and p
};

// The recipe for first base k (1..24): fills the pair and trio arrays and
// answers k, p and q. The trio keeps p and searches only the third base.
BlendProposal ProposeBlend(BlendState& state, qint16 first);

} // namespace blend
