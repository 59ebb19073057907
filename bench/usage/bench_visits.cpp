// What the visit records cost: the GUI thread's share of a visit (the tracker
// and the hand-over to the writer's thread), and visits written per second
// into an SQLite file and into a PostgreSQL server (the address in
// MIRUFONE_BENCH_POSTGRES, such as postgresql://counter@127.0.0.1:5432/shop).
#include "advice/resultboard.h"
#include "usage/store.h"
#include "usage/tracker.h"
#include "usage/writer.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const advice::Result Questionnaire{advice::Method::Questionnaire,
                                   {{2, QStringLiteral("a")}, {15, QStringLiteral("b")}, {24, QStringLiteral("c")}},
                                   {}};

usage::Visit visitNumber(qint64 n)
{
    usage::Visit visit;
    visit.id = QStringLiteral("bench-%1-%2").arg(QCoreApplication::applicationPid()).arg(n);
    visit.counter = QStringLiteral("bench");
    visit.started = QStringLiteral("2026-12-14T10:00+09:00");
    visit.seconds = 60;
    visit.methods = {QStringLiteral("questionnaire")};
    visit.outcome = usage::Outcome::Finished;
    for (int i = 1; i <= 3; ++i)
        visit.shown.append({1, i, QStringLiteral("questionnaire"), QStringLiteral("base"), QStringLiteral("0%1").arg(i)});
    return visit;
}

// A whole visit as the GUI thread sees it: touches, two screens, a result,
// the idle end, and the hand-over of the finished visit.
void GuiThreadPerVisit(benchmark::State& state)
{
    QTemporaryDir dir;
    usage::VisitWriter writer(*usage::parseStoreAddress(dir.filePath(QStringLiteral("v.sqlite"))).address, {});
    usage::VisitTracker tracker({QStringLiteral("bench"), 90'000, {}, {}},
                                [&writer](usage::Visit visit) { writer.record(std::move(visit)); });
    qint64 now = 0;
    for (auto _ : state) {
        tracker.screenOpened(QStringLiteral("frmIndexPage"), now);
        tracker.touch(now);
        tracker.screenOpened(QStringLiteral("frmSeikaku"), now);
        tracker.touch(now += 1000);
        tracker.resultShown(Questionnaire);
        tracker.checkIdle(now += 90'000);
    }
    state.SetItemsProcessed(state.iterations());
    writer.waitUntilWritten(); // outside the timed loop
}
BENCHMARK(GuiThreadPerVisit)->Unit(benchmark::kMicrosecond);

void WriteVisits(benchmark::State& state, const usage::StoreAddress& address)
{
    QSqlDatabase db = usage::connectionTo(address, QStringLiteral("bench"));
    const QString why = usage::openStore(db, address);
    if (!why.isEmpty()) {
        state.SkipWithError(qPrintable(why));
    } else {
        qint64 n = 0;
        for (auto _ : state) {
            const QString error = usage::writeVisit(db, visitNumber(++n));
            if (!error.isEmpty())
                state.SkipWithError(qPrintable(error));
        }
        state.SetItemsProcessed(state.iterations());
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

void WriteVisitsToSqlite(benchmark::State& state)
{
    QTemporaryDir dir;
    WriteVisits(state, *usage::parseStoreAddress(dir.filePath(QStringLiteral("v.sqlite"))).address);
}
// By the wall clock: the writer mostly waits for the disk or the server, which
// costs it no CPU time, and a visit's wait is what limits how many a second it stores.
BENCHMARK(WriteVisitsToSqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void WriteVisitsToPostgres(benchmark::State& state)
{
    const usage::ParsedAddress parsed = usage::parseStoreAddress(qEnvironmentVariable("MIRUFONE_BENCH_POSTGRES"));
    if (!parsed.address || parsed.address->kind != usage::StoreAddress::Kind::Postgres) {
        state.SkipWithError("set MIRUFONE_BENCH_POSTGRES to a postgresql:// address");
        for (auto _ : state) {
        }
        return;
    }
    WriteVisits(state, *parsed.address);
}
BENCHMARK(WriteVisitsToPostgres)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
