#include "blend/blendcalc.h"

#include <algorithm>
#include <type_traits>
#include <cmath>
#include <vector>
#include <gtest/gtest.h>

using namespace blend;

namespace {

// A fresh run's blend state.
class BlendCalc : public ::testing::Test {
protected:
    void score(const ScaleValues& profile)
    {
        state.UserProfile = profile;
        ComputeScores(state);
    }

    BlendState state;
};

} // namespace

// The worked examples: the nearest base, then the proposal from the picked
// base (or from the nearest when nothing is picked).
TEST_F(BlendCalc, WorkedExamples)
{
    struct Example {
        const char* what;
        ScaleValues profile;
        qint16 pick; // 0: start from the nearest base
        qint16 nearest, first, partner, third;
    };
    const Example examples[] = {
        {"neutral", {5, 5, 5, 5, 5}, 0, 8, 8, 20, 4},
        {"neutral, then 14 CK One", {5, 5, 5, 5, 5}, 14, 8, 14, 18, 8},
        {"all 1", {1, 1, 1, 1, 1}, 0, 6, 6, 11, 3},
        {"all 9", {9, 9, 9, 9, 9}, 0, 5, 5, 12, 15},
        {"ratings of base 01", {2, 7, 1, 6, 3}, 0, 1, 1, 3, 14},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.what);
        score(e.profile);
        const qint16 nearest = FindNearestBase(state);
        EXPECT_EQ(nearest, e.nearest);
        const BlendProposal mix = ProposeBlend(state, e.pick ? e.pick : nearest);
        EXPECT_EQ(mix.first, e.first);
        EXPECT_EQ(mix.partner, e.partner);
        EXPECT_EQ(mix.third, e.third);
    }
}

TEST_F(BlendCalc, NeutralProfileScoresAndNearestDistances)
{
    score({5, 5, 5, 5, 5});
    EXPECT_NEAR(state.UserScore[0], -0.6143, 5e-5);
    EXPECT_NEAR(state.UserScore[1], -0.1124, 5e-5);
    EXPECT_NEAR(state.UserScore[2], -0.0544, 5e-5);
    EXPECT_EQ(FindNearestBase(state), 8);
    BaseDistances sorted = state.BaseDistance;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NEAR(sorted[0], 0.526, 5e-4);
    EXPECT_EQ(sorted[0], state.BaseDistance[7]);
    EXPECT_NEAR(sorted[1], 0.796, 5e-4);
}

TEST_F(BlendCalc, ProfileEqualToABaseRowIsAtDistanceZero)
{
    for (int b : {0, 13, 23}) {
        score(BaseProfile[b]);
        EXPECT_EQ(FindNearestBase(state), b + 1);
        EXPECT_EQ(state.BaseDistance[b], 0.0);
    }
}

// Squared distance without a root: 1 + 4 + 9, not its square root.
TEST_F(BlendCalc, DistanceIsTheSumOfSquares)
{
    EXPECT_EQ(Distance({1, 2, 3}, {2, 4, 6}), 14.0);
    EXPECT_EQ(Distance({-1, 0, 0}, {1, 0, 0}), 4.0);
}

TEST(NearestEntry, StrictSearchFrom9999)
{
    struct Case {
        const char* what;
        double rest;                             // every entry not set below
        std::vector<std::pair<int, double>> set; // index, distance
        qint16 expected;
    };
    const Case cases[] = {
        {"smallest wins", 50, {{5, 3}, {9, 1}}, 10},
        {"tie goes to the lowest number", 50, {{3, 1}, {17, 1}, {20, 1}}, 4},
        {"first entry can win", 50, {{0, 0}}, 1},
        {"last entry can win", 50, {{23, 0.5}}, 24},
        {"an excluded entry never wins", 50, {{0, Excluded}}, 2},
        {"all excluded finds nothing", Excluded, {}, NoBase},
        {"above 9999 finds nothing", 1e6, {}, NoBase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseDistances d;
        d.fill(c.rest);
        for (auto [i, v] : c.set)
            d[i] = v;
        EXPECT_EQ(NearestEntry(d), c.expected);
    }
}

// Whatever the first base, the partner is another base and the third base
// is neither of them; the proposal starts from the given base, however far.
TEST_F(BlendCalc, ProposalsNeverRepeatABase)
{
    for (const ScaleValues& profile : {ScaleValues{5, 5, 5, 5, 5}, ScaleValues{1, 9, 1, 9, 1}}) {
        score(profile);
        FindNearestBase(state);
        for (qint16 k = 1; k <= 24; ++k) {
            SCOPED_TRACE(k);
            const BlendProposal mix = ProposeBlend(state, k);
            EXPECT_EQ(mix.first, k);
            EXPECT_GE(mix.partner, 1);
            EXPECT_LE(mix.partner, 24);
            EXPECT_GE(mix.third, 1);
            EXPECT_LE(mix.third, 24);
            EXPECT_NE(mix.partner, k);
            EXPECT_NE(mix.third, k);
            EXPECT_NE(mix.third, mix.partner);
            EXPECT_EQ(state.PairDistance[k - 1], Excluded);
            EXPECT_EQ(state.TrioDistance[mix.partner - 1], Excluded);
        }
    }
}

// The pair keeps the mean of the two bases' scores, the trio of three.
TEST_F(BlendCalc, MixScoresAreEqualPartsAverages)
{
    score({5, 5, 5, 5, 5});
    const BlendProposal mix = ProposeBlend(state, 14);
    for (int c = 0; c < ComponentCount; ++c) {
        EXPECT_EQ(state.PairScore[0][c], (state.BaseScore[13][c] + state.BaseScore[0][c]) / 2);
        EXPECT_EQ(state.TrioScore[2][c], (state.BaseScore[13][c] + state.BaseScore[2][c] + state.BaseScore[mix.partner - 1][c]) / 3);
    }
    EXPECT_EQ(state.PairDistance[0], Distance(state.UserScore, state.PairScore[0]));
}

TEST(BlendStorage, ConstantTablesHoldTheExactDecimals)
{
    // Fixed when the program is built: no code can write them.
    static_assert(std::is_const_v<decltype(ScaleMean)> && std::is_const_v<decltype(BaseProfile)>);
    static_assert(ComponentLoading[2][1] == 0.7825);
    EXPECT_EQ(BaseProfile[13], (ScaleValues{2, 8, 2, 8, 2}));
    EXPECT_EQ(ComponentLoading[1][4], 0.7378);
    EXPECT_EQ(ScaleMean[2], 5.417); // the decimal, not 65/12
    EXPECT_EQ(ScaleStdDev[0], 2.062);
}

// The stored decimals agree with the ratings: each mean and standard
// deviation (divisor 24) to three decimals, and each loading row an
// eigenvector of the ratings' correlation matrix. A mistyped rating or
// loading breaks one of these.
TEST(BlendStorage, ConstantsAgreeWithTheRatings)
{
    std::array<double, ScaleCount> mean{}, sd{};
    for (int m = 0; m < ScaleCount; ++m) {
        for (const ScaleValues& row : BaseProfile)
            mean[m] += row[m] / 24;
        for (const ScaleValues& row : BaseProfile)
            sd[m] += (row[m] - mean[m]) * (row[m] - mean[m]) / 24;
        sd[m] = std::sqrt(sd[m]);
        EXPECT_NEAR(mean[m], ScaleMean[m], 5e-4) << m;
        EXPECT_NEAR(sd[m], ScaleStdDev[m], 5e-4) << m;
    }
    double corr[ScaleCount][ScaleCount] = {};
    for (int i = 0; i < ScaleCount; ++i)
        for (int j = 0; j < ScaleCount; ++j) {
            for (const ScaleValues& row : BaseProfile)
                corr[i][j] += (row[i] - mean[i]) * (row[j] - mean[j]) / 24;
            corr[i][j] /= sd[i] * sd[j];
        }
    const double eigenvalue[] = {3.996, 0.495, 0.246};
    for (int c = 0; c < ComponentCount; ++c) {
        SCOPED_TRACE(c);
        const ScaleValues& v = ComponentLoading[c];
        ScaleValues rv{};
        double lambda = 0;
        for (int i = 0; i < ScaleCount; ++i) {
            for (int j = 0; j < ScaleCount; ++j)
                rv[i] += corr[i][j] * v[j];
            lambda += rv[i] * v[i];
        }
        EXPECT_NEAR(lambda, eigenvalue[c], 1e-3);
        for (int i = 0; i < ScaleCount; ++i)
            EXPECT_NEAR(rv[i], lambda * v[i], 5e-4) << i;
    }
}

TEST(BlendStorage, FamousPerfumeList)
{
    const auto& list = FamousPerfumes();
    for (int i = 0; i < 24; ++i) {
        const QString number = QString::number(i + 1);
        const QString gap = i < 9 ? QStringLiteral("  ") : QStringLiteral(" ");
        EXPECT_TRUE(list[i].startsWith(number + gap)) << list[i].toStdString();
        EXPECT_NE(list[i].at(number.size() + gap.size()), QChar(' ')) << list[i].toStdString();
    }
    EXPECT_EQ(list[0], QStringLiteral("1  Eau de Givenchy"));
    EXPECT_EQ(list[2], QStringLiteral("3  L'Eau d'Issey"));
    EXPECT_EQ(list[7], QStringLiteral("8  Anais Anais"));
    EXPECT_EQ(list[13], QStringLiteral("14 CK One"));
    EXPECT_EQ(list[16], QStringLiteral("17 Chanel No,19"));
    EXPECT_EQ(list[23], QStringLiteral("24 Coco"));
}
