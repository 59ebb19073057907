// The catalogue loader on arbitrary file bytes, through to a ranking: no
// crash, at most 24 rows, and a ranking that is an ordered permutation.
#include "character/catalogue.h"
#include "character/ranking.h"
#include "media/cp932.h"
#include "media/fieldreader.h"

#include <cstdint>
#include <cstdlib>

using media::FieldReader;
using namespace character;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The bytes are decoded as code page 932 and read as fields from memory, as the catalogue file
    // would be.
    FieldReader reader = FieldReader::fromText(cp932::decode(bytes));
    const Catalogue c = ReadCatalogue(reader);
    if (c.rowCount < 0 || c.rowCount > BaseCount)
        std::abort();
    // Rows past the loaded count must keep every cell empty.
    for (int r = c.rowCount + 1; r <= BaseCount; ++r)
        for (const QString& cell : c.rows[r - 1])
            if (!cell.isEmpty())
                std::abort();

    const ColumnStatistics s = ComputeColumnStatistics(c);
    const ScoreTable z = StandardizeCatalogue(c, s);
    // The third answer follows the input size and stays within 1 to 5: a 7-byte input answers 3.
    const ColumnVector answers{0, 0, double(size % 5 + 1), 3, 1, 5};
    const Ranking ranking = Rank(StandardizeAnswers(answers, s), z, c.rowCount);
    bool seen[BaseCount + 1] = {};
    for (int p = 1; p <= c.rowCount; ++p) {
        const int base = ranking.baseNumber[p - 1];
        // Each position must hold a base from 1 to rowCount not seen before, so the ranking is a
        // permutation of the loaded rows.
        if (base < 1 || base > c.rowCount || seen[base])
            std::abort();
        seen[base] = true;
        // Distances never fall from one position to the next.
        if (p > 1 && ranking.distance[p - 1] < ranking.distance[p - 2])
            std::abort();
    }
    return 0;
}
