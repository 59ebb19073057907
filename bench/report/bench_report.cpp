// The report over a store of one million visits: the counting alone, the
// counting with the page written, and the program as a manager runs it.
#include "page.h"
#include "reading.h"
#include "usage/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace report;

namespace {

constexpr int kVisits = 1'000'000;

bool exec(QSqlQuery& q, const QString& sql)
{
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(80)), qPrintable(q.lastError().text()));
    return false;
}

// A year at 20 counters, made by SQL in one transaction: a visit's fields
// follow from its number, so every run counts the same store. The visits lie
// day after day, as counters write each one when it ends.
class MillionStore {
public:
    MillionStore()
    {
        path = dir.filePath(QStringLiteral("visits.sqlite"));
        QElapsedTimer timer;
        timer.start();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-build"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            exec(q, QStringLiteral("PRAGMA journal_mode=WAL"));
            exec(q, QStringLiteral("PRAGMA synchronous=OFF"));
            exec(q, QStringLiteral("BEGIN"));
            for (const QString& statement : usage::schemaStatements())
                exec(q, statement);
            exec(q, QStringLiteral("INSERT INTO mirufone_usage VALUES (1)"));
            // Built by concatenation: printf's own % signs would meet QString::arg's.
            const QString n = QString::number(kVisits - 1);
            exec(q, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ") + n
                        + QStringLiteral(
                            ") INSERT INTO visits (id, counter, started, seconds, methods, ending, outcome, bases) "
                            "SELECT printf('%08x-0000-4000-8000-%012x', i, i * 7919), "
                            "'counter-' || (i % 20), "
                            "date('2026-01-01', '+' || (i * 365 / ") + QString::number(kVisits) + QStringLiteral(") || ' days') || 'T' "
                            "  || printf('%02d:%02d', 9 + (i * 13) % 12, (i * 7) % 60) || '+09:00', "
                            "5 + (i * 7919) % 900, "
                            "CASE i % 8 WHEN 0 THEN 'questionnaire' WHEN 1 THEN 'impression' WHEN 2 THEN 'lucky' "
                            "  WHEN 3 THEN 'blend' WHEN 4 THEN 'questionnaire impression' WHEN 5 THEN 'lucky blend' "
                            "  WHEN 6 THEN 'impression lucky impression' ELSE '' END, "
                            "CASE WHEN i % 50 = 0 THEN 'end' ELSE 'idle' END, "
                            "CASE WHEN i % 8 = 7 THEN 'none' WHEN i % 10 = 0 THEN 'walked_away' ELSE 'finished' END, 0 "
                            "FROM n"));
            // What the methods showed, each visit's rows together in the
            // order of their results, as the counter writes them (one visit
            // per transaction); bases spread by the visit's number.
            exec(q, QStringLiteral(
                "WITH t(result, position, method, kind, mul, salt) AS (VALUES "
                "(1, 1, 'questionnaire', 'base', 37, 1), (1, 2, 'questionnaire', 'base', 43, 2), "
                "(1, 3, 'questionnaire', 'base', 49, 3), (2, 1, 'impression', 'tile', 0, 0), "
                "(3, 1, 'impression', 'perfume', 0, 0), (4, 1, 'lucky', 'base', 61, 5), "
                "(5, 1, 'blend', 'blend2', 73, 7), (5, 2, 'blend', 'blend2', 79, 8), "
                "(6, 1, 'blend', 'blend3', 91, 10), (6, 2, 'blend', 'blend3', 97, 11), "
                "(6, 3, 'blend', 'blend3', 103, 12)) "
                "INSERT INTO shown (visit_id, result, position, method, kind, value) "
                "SELECT v.id, t.result, t.position, t.method, t.kind, "
                "CASE t.kind WHEN 'tile' THEN 'Fresh' "
                "  WHEN 'perfume' THEN CASE (v.rowid - 1) % 5 WHEN 0 THEN 'CK-One' WHEN 1 THEN 'Coco' "
                "    WHEN 2 THEN 'Alliage' WHEN 3 THEN 'Pleasures' ELSE 'Chanel No5' END "
                "  ELSE printf('%02d', 1 + ((v.rowid - 1) * t.mul + t.salt) % 24) END "
                "FROM visits v JOIN t ON instr(v.methods, t.method) > 0 "
                "  AND (t.kind = 'tile' OR v.outcome = 'finished') "
                "ORDER BY v.rowid, t.result, t.position"));
            // Each visit's set of recommended bases, as the counter keeps it.
            exec(q, QStringLiteral("UPDATE visits SET bases = (SELECT COALESCE(SUM(DISTINCT 1 << CAST(value AS INTEGER)), 0) "
                                   "FROM shown s WHERE s.visit_id = visits.id AND s.kind IN ('base', 'blend2', 'blend3'))"));
            exec(q, QStringLiteral("COMMIT"));
            exec(q, QStringLiteral("SELECT COUNT(*) FROM shown"));
            q.next();
            shownRows = q.value(0).toLongLong();
            exec(q, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-build"));
        std::fprintf(stderr, "store: %d visits, %lld shown rows, %.0f MB, made in %.1f s\n", kVisits, shownRows,
                     double(QFileInfo(path).size()) / 1e6, double(timer.elapsed()) / 1000.0);
    }

    QTemporaryDir dir;
    QString path;
    qint64 shownRows = 0;
};

MillionStore& store()
{
    static MillionStore s;
    return s;
}

void run(benchmark::State& state, const Filter& filter, bool page)
{
    QTemporaryDir out;
    qint64 visits = 0;
    for (auto _ : state) {
        StoreAddress address;
        address.path = store().path;
        const Counted counted = countStore(address, filter);
        if (!counted.problem.isEmpty())
            state.SkipWithError(qPrintable(counted.problem));
        const Summary& s = counted.summary;
        visits = s.visits;
        if (page) {
            QString problem;
            writeTextFile(out.filePath(QStringLiteral("report.html")), htmlPage(s, {store().path, filter, {}}), problem);
        }
    }
    state.counters["visits"] = double(visits);
}

void BM_CountEveryVisit(benchmark::State& state) { run(state, {}, false); }
void BM_CountEveryVisitAndWriteThePage(benchmark::State& state) { run(state, {}, true); }
void BM_CountOneMonth(benchmark::State& state) { run(state, {QDate(2026, 6, 1), QDate(2026, 6, 30), {}}, true); }
void BM_CountOneCounter(benchmark::State& state) { run(state, {{}, {}, QStringLiteral("counter-7")}, true); }

// The whole program: start, count, print, write the page, end.
void BM_ProgramWithPage(benchmark::State& state)
{
    QTemporaryDir out;
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(MIRUFONE_REPORT_PROGRAM),
                {store().path, QStringLiteral("--out"), out.filePath(QStringLiteral("report.html"))});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            state.SkipWithError("the program failed");
    }
}

void settings(benchmark::internal::Benchmark* b)
{
    // By the wall clock, what a manager waits for: the whole program runs in a
    // process of its own, whose time this one's CPU clock does not see.
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
}

BENCHMARK(BM_CountEveryVisit)->Apply(settings);
BENCHMARK(BM_CountEveryVisitAndWriteThePage)->Apply(settings);
BENCHMARK(BM_CountOneMonth)->Apply(settings);
BENCHMARK(BM_CountOneCounter)->Apply(settings);
BENCHMARK(BM_ProgramWithPage)->Apply(settings);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // Qt SQL finds its drivers through it
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    store(); // made before the clock runs
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
