// What the questionnaire computes: the statistics at each screen load, and
// the ranking at each confirmation.
#include "character/catalogue.h"
#include "character/ranking.h"
#include "media/cp932.h"
#include "media/fieldreader.h"

#include <QStringList>
#include <benchmark/benchmark.h>

using media::FieldReader;
using namespace character;

namespace {

// Rebuilds the built-in catalogue as comma-separated text with one CRLF-ended line per row. Cells
// are joined as they stand, without quoting, so the reading benchmark parses the same rows the
// built-in table holds.
QString builtInAsFileText()
{
    QString text;
    for (const CatalogueRow& row : BuiltInCatalogue()) {
        QStringList fields;
        for (const QString& cell : row)
            fields << cell;
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    return text;
}

void BM_LoadTimeStatistics(benchmark::State& state)
{
    // The catalogue is built outside the loop, so only the statistics and the standardizing are
    // timed.
    const Catalogue catalogue = BuiltInTable();
    for (auto _ : state) {
        const ColumnStatistics s = ComputeColumnStatistics(catalogue);
        ScoreTable z = StandardizeCatalogue(catalogue, s);
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(BM_LoadTimeStatistics);

void BM_ReadCatalogueFields(benchmark::State& state)
{
    // Encoded once outside the loop. Each iteration then pays for CP932 decoding plus field
    // reading, as a real file read would.
    const QByteArray bytes = cp932::encode(builtInAsFileText());
    for (auto _ : state) {
        FieldReader reader = FieldReader::fromText(cp932::decode(bytes));
        Catalogue c = ReadCatalogue(reader);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_ReadCatalogueFields);

void BM_ConfirmationRanking(benchmark::State& state)
{
    const Catalogue catalogue = BuiltInTable();
    const ColumnStatistics s = ComputeColumnStatistics(catalogue);
    const ScoreTable z = StandardizeCatalogue(catalogue, s);
    // Fixed answers keep every run ranking the same input. Statistics and the score table are made
    // once, so only standardizing the answers and ranking are timed.
    const ColumnVector answers{0, 0, 1, 2, 3, 4};
    for (auto _ : state) {
        Ranking r = Rank(StandardizeAnswers(answers, s), z, catalogue.rowCount);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ConfirmationRanking);

} // namespace
