// The recipe screen's arithmetic: what its load computes, and what one pick
// from the famous-perfume list recomputes.
#include "blend/blendcalc.h"

#include <benchmark/benchmark.h>

using namespace blend;

namespace {

// Tables, scores of the 24 bases and the user, nearest base, first proposal.
void BM_RecipeLoad(benchmark::State& state)
{
    BlendState blend;
    blend.UserProfile = {5, 5, 5, 5, 5};
    for (auto _ : state) {
        ComputeScores(blend);
        const qint16 nearest = FindNearestBase(blend);
        benchmark::DoNotOptimize(ProposeBlend(blend, nearest));
    }
}
BENCHMARK(BM_RecipeLoad);

// One pick: the pair and trio searches for a chosen first base.
void BM_RecipePick(benchmark::State& state)
{
    BlendState blend;
    blend.UserProfile = {5, 5, 5, 5, 5};
    ComputeScores(blend);
    qint16 first = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProposeBlend(blend, first));
        first = first == 24 ? 1 : first + 1;
    }
}
BENCHMARK(BM_RecipePick);

} // namespace
