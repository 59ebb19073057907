/*
 * Turns 1..9 ratings on five scales into three component scores and picks bases by squared
 * distance between scores. ComputeScores must run first, because FindNearestBase and ProposeBlend
 * only read BaseScore and UserScore. ProposeBlend averages scores for each candidate pair and
 * trio. It removes bases already in the recipe by setting their distance to Excluded, then lets
 * NearestEntry choose.
 */
#include "blend/blendcalc.h"

namespace blend {

namespace {

// Each scale is standardised by its mean and standard deviation, then weighted by the component's
// loading. A profile equal to ScaleMean scores 0 on every component.
ComponentValues score(const ScaleValues& profile)
{
    ComponentValues result{};
    for (int c = 0; c < ComponentCount; ++c) {
        double sum = 0;
        for (int m = 0; m < ScaleCount; ++m)
            sum += (profile[m] - ScaleMean[m]) / ScaleStdDev[m] * ComponentLoading[c][m];
        result[c] = sum;
    }
    return result;
}

bool isBase(qint16 number) { return number >= 1 && number <= BlendBaseCount; }

} // namespace

void ComputeScores(BlendState& state)
{
    for (int b = 0; b < BlendBaseCount; ++b)
        state.BaseScore[b] = score(BaseProfile[b]);
    state.UserScore = score(state.UserProfile);
}

// For example, (1, 0, 0) and (0, 2, 0) give 1 + 4 = 5.
double Distance(const ComponentValues& a, const ComponentValues& b)
{
    double sum = 0;
    for (int c = 0; c < ComponentCount; ++c) {
        const double d = a[c] - b[c];
        sum += d * d;
    }
    return sum;
}

qint16 NearestEntry(const BaseDistances& distance)
{
    double best = Excluded;
    qint16 number = NoBase;
    for (int i = 0; i < BlendBaseCount; ++i) {
        // A NaN distance fails this comparison and can never be chosen.
        if (distance[i] < best) {
            best = distance[i];
            number = static_cast<qint16>(i + 1);
        }
    }
    return number;
}

qint16 FindNearestBase(BlendState& state)
{
    for (int b = 0; b < BlendBaseCount; ++b)
        state.BaseDistance[b] = Distance(state.BaseScore[b], state.UserScore);
    return NearestEntry(state.BaseDistance);
}

BlendProposal ProposeBlend(BlendState& state, qint16 first)
{
    const auto& BaseScore = state.BaseScore;
    const ComponentValues& UserScore = state.UserScore;
    auto& PairScore = state.PairScore;
    auto& PairDistance = state.PairDistance;
    auto& TrioScore = state.TrioScore;
    auto& TrioDistance = state.TrioDistance;
    BlendProposal r;
    // For a number outside 1..24 all three fields stay NoBase and no array is written.
    if (!isBase(first))
        return r;
    r.first = first;
    const ComponentValues& k = BaseScore[first - 1];

    for (int j = 0; j < BlendBaseCount; ++j) {
        for (int c = 0; c < ComponentCount; ++c)
            PairScore[j][c] = (k[c] + BaseScore[j][c]) / 2;
        PairDistance[j] = Distance(UserScore, PairScore[j]);
    }
    PairDistance[first - 1] = Excluded; // never its own partner
    r.partner = NearestEntry(PairDistance);
    // Only reachable with distances that are not finite; then there is no trio.
    if (!isBase(r.partner))
        return r;

    // The partner stays fixed, so only the third base is searched. For first 9 and partner 12,
    // entries 8 and 11 are excluded.
    const ComponentValues& p = BaseScore[r.partner - 1];
    for (int j = 0; j < BlendBaseCount; ++j) {
        for (int c = 0; c < ComponentCount; ++c)
            TrioScore[j][c] = (k[c] + BaseScore[j][c] + p[c]) / 3;
        TrioDistance[j] = Distance(UserScore, TrioScore[j]);
    }
    TrioDistance[first - 1] = Excluded;
    TrioDistance[r.partner - 1] = Excluded;
    r.third = NearestEntry(TrioDistance);
    return r;
}

} // namespace blend
