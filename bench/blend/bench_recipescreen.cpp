// The recipe screen as a user meets it: building and loading the screen
// (tables, scores, the 24 entries, the first proposal), and one pick from
// its list. Needs an application, so this file brings the program's main().
#include "app/program.h"
#include "blend/BlendixFormula.h"
#include "blend/blendstore.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>

namespace {

void BM_RecipeScreenLoad(benchmark::State& state)
{
    blend::BlendState blend;
    blend.UserProfile = {5, 5, 5, 5, 5};
    for (auto _ : state) {
        BlendixFormula screen(blend);
        screen.Form_Load();
        benchmark::DoNotOptimize(&screen);
    }
}
BENCHMARK(BM_RecipeScreenLoad)->Unit(benchmark::kMicrosecond);

void BM_RecipeScreenPick(benchmark::State& state)
{
    blend::BlendState blend;
    blend.UserProfile = {5, 5, 5, 5, 5};
    BlendixFormula screen(blend);
    screen.Form_Load();
    auto* list = screen.findChild<QComboBox*>(QStringLiteral("cboBase"));
    int row = 0;
    for (auto _ : state) {
        // What a pick from the drop-down list does: select, then activated().
        list->setCurrentIndex(row);
        emit list->activated(row);
        row = (row + 1) % list->count();
    }
}
BENCHMARK(BM_RecipeScreenPick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app::RunState run;
    app::Program program;
    QApplication application(argc, argv);
    app::setUp(application, run);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
