/*
 * Measures what the media layer costs: decoding a megabyte of mixed CP932 text, reading fields
 * from the start of a 100 MB file and from the whole of it, and a name look-up that misses in an
 * image catalogue of 32767 records. The big file is built on first use through bigFile() and
 * shared by the two file benchmarks. Each iteration opens a fresh FieldReader, so every pass
 * starts at the file's beginning.
 */
#include "media/cp932.h"
#include "media/fieldreader.h"
#include "media/imgcatalogue.h"
#include "media/locator.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using media::FieldReader;

namespace {

// A 100 MB catalogue-like file, written once.
struct BigFile {
    // Declared before path on purpose: members are built in order, and path's initializer asks dir
    // for a file path.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("big.txt"));
    qint64 bytes = 0;
    BigFile()
    {
        const QByteArray line = cp932::encode(u"\"01 ルミナーレ\",E.D. Givenchy,2,4,1,2\r\n");
        QByteArray block;
        // The block grows by whole lines until it reaches at least 1 MiB, so no record is split;
        // 100 such blocks make a file of a little over 100 MiB.
        while (block.size() < (1 << 20))
            block += line;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < 100; ++i)
            bytes += f.write(block);
    }
};

BigFile& bigFile()
{
    // A function-local static is made on the first call and kept until exit. The QTemporaryDir
    // then removes the file.
    static BigFile f;
    return f;
}

void BM_Decode(benchmark::State& state)
{
    QByteArray bytes;
    while (bytes.size() < (1 << 20))
        bytes += cp932::encode(u"01 ルミナーレ,E.D. Givenchy,ｱｲｳ～①ⅰ\r\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(cp932::decode(bytes));
    // Throughput is iterations times the input size, which is a little over 1 MiB because whole
    // lines are appended.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Decode);

// What the fragrance catalogue pays: 24 records of six fields from a big file.
void BM_FirstRecordsOfBigFile(benchmark::State& state)
{
    const QString path = bigFile().path;
    for (auto _ : state) {
        FieldReader r;
        r.open(path);
        // 24 records of six fields each is 144 reads. A shorter file stops early at its end.
        for (int i = 0; i < 24 * 6 && !r.atEnd(); ++i)
            benchmark::DoNotOptimize(r.readField());
    }
}
BENCHMARK(BM_FirstRecordsOfBigFile);

void BM_WholeBigFile(benchmark::State& state)
{
    const QString path = bigFile().path;
    for (auto _ : state) {
        FieldReader r;
        r.open(path);
        qint64 fields = 0;
        while (!r.atEnd()) {
            r.readField();
            ++fields;
        }
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(state.iterations() * bigFile().bytes);
}
// One pass only, since a single pass reads the whole 100 MB.
BENCHMARK(BM_WholeBigFile)->Unit(benchmark::kMillisecond)->Iterations(1);

// A look-up by name that misses all 32767 records: the worst linear scan.
void BM_ImgFileByNameMiss(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray bytes;
    for (int i = 1; i <= 32767; ++i)
        bytes += "p" + QByteArray::number(i) + ".jpg," + cp932::encode(u"フレグランス") + QByteArray::number(i)
            + "\r\n";
    QFile f(dir.filePath(QStringLiteral("ImgData.txt")));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    media::Installation installation(dir.path());
    // The first look-up loads the catalogue, so the timed loop measures only the scan. None of the
    // written names match the one sought, so every look-up goes through all 32767 records.
    media::ImgFileByNumber(installation, 1); // load
    for (auto _ : state)
        benchmark::DoNotOptimize(media::ImgFileByName(installation, QStringLiteral("(04) ロゼッタナ")));
}
BENCHMARK(BM_ImgFileByNameMiss)->Unit(benchmark::kMicrosecond);

} // namespace
