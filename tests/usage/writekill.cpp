// Writes visits to an SQLite store and is killed inside the last one's
// transaction, after its rows and before its commit.
#include "usage/store.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <csignal>
#include <cstdio>

// Takes a store address and a visit count; it returns 2 on a wrong number of arguments and 1 when
// openStore reports a problem as a non-empty string.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    const usage::StoreAddress address = *usage::parseStoreAddress(QString::fromLocal8Bit(argv[1])).address;
    const int count = std::atoi(argv[2]);
    QSqlDatabase db = usage::connectionTo(address, QStringLiteral("store"));
    if (!usage::openStore(db, address).isEmpty())
        return 1;
    for (int n = 1; n <= count; ++n) {
        usage::Visit visit;
        visit.id = QStringLiteral("visit-%1").arg(n);
        visit.counter = QStringLiteral("c");
        visit.started = QStringLiteral("2026-12-14T10:00+09:00");
        visit.methods = {QStringLiteral("lucky")};
        visit.outcome = usage::Outcome::Finished;
        for (int i = 1; i <= 3; ++i)
            visit.shown.append({i, 1, QStringLiteral("lucky"), QStringLiteral("base"), QStringLiteral("0%1").arg(i)});
        // The callback runs inside the visit's transaction; for the last visit alone it prints,
        // flushes so the line gets out before the process dies, and raises SIGKILL, which cannot
        // be caught, so no commit runs.
        usage::writeVisit(db, visit, [n, count] {
            if (n < count)
                return;
            std::printf("inside the last visit's transaction\n");
            std::fflush(stdout);
            std::raise(SIGKILL);
        });
    }
    return 0;
}
