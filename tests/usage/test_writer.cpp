// The writer's thread with an SQLite file: visits arrive in order; a store
// that cannot be used is said once and costs the counter nothing else.
#include "messages.h"
#include "usage/writer.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

// Builds visit n with the id visit-n, n seconds and one shown base whose value is n modulo 24 plus
// one, zero-padded to two digits; for n = 30 that is 30 % 24 + 1 = 7, shown as "07".
usage::Visit visitNumber(int n)
{
    usage::Visit visit;
    visit.id = QStringLiteral("visit-%1").arg(n);
    visit.counter = QStringLiteral("c");
    visit.started = QStringLiteral("2026-12-14T10:00+09:00");
    visit.seconds = n;
    visit.methods = {QStringLiteral("lucky")};
    visit.outcome = usage::Outcome::Finished;
    visit.shown = {{1, 1, QStringLiteral("lucky"), QStringLiteral("base"), QStringLiteral("%1").arg(n % 24 + 1, 2, 10, QLatin1Char('0'))}};
    return visit;
}

// Runs one query on a connection of its own named "check" and returns the first column of the
// first row as an int, or -1 when the file does not open, the query fails or it yields no row.
int countIn(const QString& path, const QString& sql)
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                count = query.value(0).toInt();
        }
    }
    // The block above ends the QSqlDatabase and QSqlQuery objects first, because a connection is
    // removed only once nothing still uses it.
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return count;
}

} // namespace

TEST(VisitWriter, WritesEveryVisitOnItsThread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("visits.sqlite"));
    {
        usage::VisitWriter writer(*usage::parseStoreAddress(path).address, {});
        for (int n = 1; n <= 50; ++n)
            writer.record(visitNumber(n));
        // Blocks until the 50 queued visits are stored, so the count can be read while the writer
        // still lives.
        writer.waitUntilWritten();
        EXPECT_EQ(countIn(path, QStringLiteral("SELECT count(*) FROM visits")), 50);
        for (int n = 51; n <= 60; ++n)
            writer.record(visitNumber(n));
    } // the rest is written as the writer goes
    // The writer is gone by now, and the test expects the ten visits still queued when it went to
    // be stored as well.
    EXPECT_EQ(countIn(path, QStringLiteral("SELECT count(*) FROM visits")), 60);
    // Seconds 1 to 60 sum to 60 * 61 / 2 = 1830, so a lost visit and a doubled one would change
    // the total even where they leave the count at 60.
    EXPECT_EQ(countIn(path, QStringLiteral("SELECT sum(seconds) FROM visits")), 60 * 61 / 2);
}

TEST(VisitWriter, AStoreThatCannotBeUsedIsSaidOnce)
{
    QTemporaryDir dir;
    // A plain text file stands where the store should be; the writer must report it and leave its
    // bytes as they were.
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a shop's own notes\n");
    file.close();

    Messages messages("mirufone.usage");
    {
        usage::VisitWriter writer(*usage::parseStoreAddress(path).address, {});
        for (int n = 1; n <= 3; ++n)
            writer.record(visitNumber(n));
        writer.waitUntilWritten();
    }
    // Three visits against the unusable store must give a single message, not one for each visit.
    ASSERT_EQ(messages.lines().size(), 1) << messages.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(messages.lines()[0],
              QStringLiteral("visit records: %1 cannot be used (it is not an SQLite database); the counter runs on "
                             "without records")
                  .arg(path));
    // Reading the file back shows that the writer neither overwrote it nor turned it into a
    // database.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("a shop's own notes\n"));
}

// The spool lies where the machine keeps state across a restart: one file for
// each server, database and login, whatever else the address says.
TEST(VisitWriter, TheSpoolLiesInTheStateFolder)
{
    // Both variables are saved so that they can be put back at the end, since spoolPath reads
    // them.
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", "/home/counter");
    auto server = [](const char* uri) { return *usage::parseStoreAddress(QString::fromLatin1(uri)).address; };
    const usage::StoreAddress shop = server("postgresql://counter@db.example:5432/shop");

    qputenv("XDG_STATE_HOME", "/var/state");
    // With an empty folder argument the spool goes below XDG_STATE_HOME/mirufone, in a file named
    // spool-… ending in .sqlite.
    const QString path = usage::VisitWriter::spoolPath({}, shop);
    EXPECT_TRUE(path.startsWith(QStringLiteral("/var/state/mirufone/spool-"))) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral(".sqlite")));
    // A query option such as sslmode leaves the spool file unchanged, while the loop below shows
    // that a different port, database, user or host each gives another file.
    EXPECT_EQ(usage::VisitWriter::spoolPath({}, server("postgresql://counter@db.example:5432/shop?sslmode=require")), path);
    for (const char* other : {"postgresql://counter@db.example:5433/shop", "postgresql://counter@db.example:5432/shop2",
                              "postgresql://kiosk@db.example:5432/shop", "postgresql://counter@db2.example:5432/shop"})
        EXPECT_NE(usage::VisitWriter::spoolPath({}, server(other)), path) << other;

    // An empty or relative XDG_STATE_HOME is passed over in favour of HOME/.local/state.
    for (const char* unusable : {"", "state"}) { // unset, or not absolute
        qputenv("XDG_STATE_HOME", unusable);
        EXPECT_TRUE(usage::VisitWriter::spoolPath({}, shop).startsWith(QStringLiteral("/home/counter/.local/state/mirufone/spool-")))
            << unusable;
    }
    // A folder passed to spoolPath takes the place of the state folder.
    EXPECT_TRUE(usage::VisitWriter::spoolPath(QStringLiteral("/tmp/s"), shop).startsWith(QStringLiteral("/tmp/s/spool-")));
    qputenv("XDG_STATE_HOME", savedState);
    qputenv("HOME", savedHome);
}
