// Visits sent to a real PostgreSQL server, which the test run started
// (postgres.sh): stopped, started again, refusing the login, not ours.
#include "messages.h"
#include "usage/writer.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

QString setting(const QString& dir, const QString& key)
{
    QFile file(dir + QStringLiteral("/env"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
}

bool eventually(const std::function<bool()>& done, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

usage::Visit visitNumber(int n, const QString& counter = QStringLiteral("c"))
{
    usage::Visit visit;
    visit.id = QStringLiteral("%1-visit-%2").arg(counter).arg(n);
    visit.counter = counter;
    visit.started = QStringLiteral("2026-12-14T10:00+09:00");
    visit.seconds = n;
    visit.methods = {QStringLiteral("questionnaire")};
    visit.outcome = usage::Outcome::Finished;
    for (int i = 1; i <= 3; ++i)
        visit.shown.append({1, i, QStringLiteral("questionnaire"), QStringLiteral("base"), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))});
    return visit;
}

class Postgres : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture = qEnvironmentVariable("MIRUFONE_TEST_POSTGRES");
        port = setting(fixture, QStringLiteral("port")).toInt();
        ASSERT_GT(port, 0) << "the test run's PostgreSQL server did not start; see the test usage.postgres.start";
        qputenv("PGPASSFILE", QFile::encodeName(fixture + QStringLiteral("/pgpass")));
        database = QStringLiteral("shop_%1").arg(++databases);
        ASSERT_EQ(sql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(database)), QString());
        ASSERT_EQ(sql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(database)), QString());
        address = *usage::parseStoreAddress(
                       QStringLiteral("postgresql://counter@127.0.0.1:%1/%2?connect_timeout=2").arg(port).arg(database))
                       .address;
        settings.spoolFolder = spool.path();
        settings.firstRetry = std::chrono::milliseconds(100);
        settings.lastRetry = std::chrono::milliseconds(400);
    }
    void TearDown() override
    {
        if (paused)
            server("resume");
    }

    void server(const char* action)
    {
        QProcess script;
        script.start(QStringLiteral("sh"), {setting(fixture, QStringLiteral("script")), QString::fromLatin1(action), fixture});
        ASSERT_TRUE(script.waitForFinished(60000));
        ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
        paused = QByteArray(action) == "pause";
    }

    // Runs a statement in a database as the counter's login; the error, or empty.
    QString sql(const QString& db, const QString& statement, QVariant* first = nullptr)
    {
        QString error;
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("check"));
            c.setHostName(QStringLiteral("127.0.0.1"));
            c.setPort(port);
            c.setDatabaseName(db);
            c.setUserName(QStringLiteral("counter"));
            if (!c.open()) {
                error = c.lastError().text();
            } else {
                QSqlQuery query(c);
                if (!query.exec(statement))
                    error = query.lastError().text();
                else if (first && query.next())
                    *first = query.value(0);
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return error;
    }
    int count(const QString& statement)
    {
        QVariant value;
        return sql(database, statement, &value).isEmpty() ? value.toInt() : -1;
    }
    int stored() { return count(QStringLiteral("SELECT count(*) FROM visits")); }
    int spooled()
    {
        QVariant value;
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("spool"));
            c.setDatabaseName(usage::VisitWriter::spoolPath(spool.path(), address));
            QSqlQuery query(c);
            if (c.open() && query.exec(QStringLiteral("SELECT count(*) FROM mirufone_spool")) && query.next())
                value = query.value(0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("spool"));
        return value.isValid() ? value.toInt() : -1;
    }

    QString fixture;
    int port = 0;
    QString database;
    usage::StoreAddress address;
    QTemporaryDir spool;
    usage::VisitWriter::Settings settings;
    bool paused = false;
    static inline int databases = 0;
};

} // namespace

// In order, each once, a visit sent twice included; nothing left waiting.
TEST_F(Postgres, VisitsArriveInOrderAndOnce)
{
    usage::VisitWriter writer(address, settings);
    for (int n = 1; n <= 20; ++n)
        writer.record(visitNumber(n));
    writer.record(visitNumber(5));
    EXPECT_TRUE(eventually([&] { return stored() == 20 && spooled() == 0; })) << stored() << " stored";
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM shown")), 60);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM visits WHERE id = 'c-visit-5'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT schema_version FROM mirufone_usage")), 1);
}

// A server that is down delays the visits: they wait in the spool, are said
// once, and go on in order when it is back.
TEST_F(Postgres, AServerThatIsDownLosesNothing)
{
    Messages messages("mirufone.usage");
    usage::VisitWriter writer(address, settings);
    writer.record(visitNumber(1));
    ASSERT_TRUE(eventually([&] { return stored() == 1; }));
    server("pause");
    for (int n = 2; n <= 11; ++n)
        writer.record(visitNumber(n));
    writer.waitUntilWritten();
    EXPECT_EQ(spooled(), 10);
    QTest::qWait(1000); // several tries while it is down
    server("resume");
    EXPECT_TRUE(eventually([&] { return stored() == 11 && spooled() == 0; })) << stored() << " stored";
    EXPECT_EQ(count(QStringLiteral("SELECT sum(seconds) FROM visits")), 66);
    const QStringList lines = messages.lines();
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("does not take visits now"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("answers again; 10 waiting visits sent"))) << lines[1].toStdString();
}

// A login refused (a wrong password in the password file) is a server that
// does not take visits yet; the right password lets them through.
TEST_F(Postgres, ARefusedLoginDelaysTheVisits)
{
    QTemporaryDir dir;
    const QString wrong = dir.filePath(QStringLiteral("pgpass"));
    QFile file(wrong);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("127.0.0.1:%1:*:counter:not-the-password\n").arg(port).toUtf8());
    file.close();
    QFile::setPermissions(wrong, QFile::ReadOwner | QFile::WriteOwner);
    qputenv("PGPASSFILE", QFile::encodeName(wrong));

    Messages messages("mirufone.usage");
    usage::VisitWriter writer(address, settings);
    for (int n = 1; n <= 3; ++n)
        writer.record(visitNumber(n));
    EXPECT_TRUE(eventually([&] { return !messages.lines().isEmpty(); }));
    EXPECT_TRUE(messages.lines().constFirst().contains(QStringLiteral("password authentication failed")))
        << messages.lines().constFirst().toStdString();
    writer.waitUntilWritten();
    EXPECT_EQ(spooled(), 3);
    qputenv("PGPASSFILE", QFile::encodeName(fixture + QStringLiteral("/pgpass")));
    EXPECT_TRUE(eventually([&] { return stored() == 3 && spooled() == 0; }));
}

// The spool keeps the newest visits up to its cap, across a restart of the
// program, and says what went.
TEST_F(Postgres, TheSpoolKeepsTheNewestUpToItsCapAcrossARestart)
{
    server("pause");
    Messages messages("mirufone.usage");
    settings.spoolCap = 5;
    {
        usage::VisitWriter writer(address, settings);
        for (int n = 1; n <= 8; ++n)
            writer.record(visitNumber(n));
    }
    EXPECT_EQ(spooled(), 5);
    const QStringList lines = messages.lines();
    EXPECT_EQ(lines.filter(QStringLiteral("the spool holds 5 visits, its most; the oldest 1 went unsent")).size(), 3)
        << lines.join(QLatin1Char('\n')).toStdString();
    server("resume");
    usage::VisitWriter again(address, settings); // what the last run left goes first
    again.record(visitNumber(9));
    EXPECT_TRUE(eventually([&] { return stored() == 6 && spooled() == 0; }));
    EXPECT_EQ(count(QStringLiteral("SELECT min(seconds) * 100 + max(seconds) FROM visits")), 409);
}

// An entry of the spool that is not a visit (a damaged line) is said and
// dropped; it does not hold up the visits behind it.
TEST_F(Postgres, AnEntryThatIsNotAVisitDoesNotHoldUpTheRest)
{
    server("pause");
    {
        usage::VisitWriter writer(address, settings);
        writer.record(visitNumber(1));
    }
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
        c.setDatabaseName(usage::VisitWriter::spoolPath(spool.path(), address));
        ASSERT_TRUE(c.open());
        QSqlQuery query(c);
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO mirufone_spool (visit) VALUES ('{\"id\": ')")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("damage"));
    server("resume");
    Messages messages("mirufone.usage");
    usage::VisitWriter writer(address, settings);
    writer.record(visitNumber(2));
    EXPECT_TRUE(eventually([&] { return stored() == 2 && spooled() == 0; })) << stored() << " stored";
    EXPECT_EQ(messages.lines().filter(QStringLiteral("not a visit was dropped")).size(), 1)
        << messages.lines().join(QLatin1Char('\n')).toStdString();
}

// A database whose tables are another program's is not written to; the
// visits wait for it to be put right.
TEST_F(Postgres, ADatabaseThatIsNotOursIsLeftAlone)
{
    ASSERT_EQ(sql(database, QStringLiteral("CREATE TABLE visits (who TEXT)")), QString());
    ASSERT_EQ(sql(database, QStringLiteral("INSERT INTO visits VALUES ('a guest')")), QString());
    Messages messages("mirufone.usage");
    usage::VisitWriter writer(address, settings);
    writer.record(visitNumber(1));
    EXPECT_TRUE(eventually([&] { return !messages.lines().isEmpty(); }));
    EXPECT_TRUE(messages.lines().constFirst().contains(QStringLiteral("another program's data")));
    writer.waitUntilWritten();
    EXPECT_EQ(spooled(), 1);
    QVariant who;
    EXPECT_EQ(sql(database, QStringLiteral("SELECT string_agg(who, ',') FROM visits"), &who), QString());
    EXPECT_EQ(who.toString(), QStringLiteral("a guest"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'mirufone_usage'")), 0);
}

// The report reads the chain's database as it reads a file.
TEST_F(Postgres, TheReportReadsTheServer)
{
    {
        usage::VisitWriter writer(address, settings);
        for (int n = 1; n <= 3; ++n)
            writer.record(visitNumber(n, QStringLiteral("umeda")));
        writer.record(visitNumber(4, QStringLiteral("shibuya")));
        ASSERT_TRUE(eventually([&] { return stored() == 4; }));
    }
    QProcess report;
    report.start(QStringLiteral(MIRUFONE_REPORT_PROGRAM),
                 {QStringLiteral("postgresql://counter@127.0.0.1:%1/%2").arg(port).arg(database), QStringLiteral("--counter"),
                  QStringLiteral("umeda")});
    ASSERT_TRUE(report.waitForFinished(60000));
    const QString out = QString::fromUtf8(report.readAllStandardOutput());
    EXPECT_EQ(report.exitCode(), 0) << report.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("来店数 / Visits in all: 3\n"))) << out.toStdString();
    // Each of the three bases, recommended in every one of them.
    for (const char* base : {"01", "02", "03"})
        EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral(" %1 [^\\n]* 3\\n").arg(QLatin1String(base)))))
            << base << out.toStdString();
    EXPECT_EQ(stored(), 4);
}

#ifdef MIRUFONE_CHAIN_TEST
// A chain: twenty counters send 2,000 visits each to one server, which is
// stopped and started again in the middle. Every visit lands exactly once.
TEST_F(Postgres, TwentyCountersThroughARestartOfTheServer)
{
    constexpr int Counters = 20;
    constexpr int Visits = 2000;
    std::vector<std::unique_ptr<QTemporaryDir>> spools;
    std::vector<std::unique_ptr<usage::VisitWriter>> writers;
    for (int c = 0; c < Counters; ++c) {
        spools.push_back(std::make_unique<QTemporaryDir>());
        usage::VisitWriter::Settings own = settings;
        own.spoolFolder = spools.back()->path();
        writers.push_back(std::make_unique<usage::VisitWriter>(address, own));
    }
    auto send = [&](int from, int to) {
        for (int n = from; n <= to; ++n)
            for (int c = 0; c < Counters; ++c)
                writers[c]->record(visitNumber(n, QStringLiteral("counter-%1").arg(c + 1)));
    };
    send(1, Visits / 2);
    ASSERT_TRUE(eventually([&] { return stored() >= Counters * Visits / 4; }, 300000));
    server("pause");
    send(Visits / 2 + 1, Visits);
    for (auto& writer : writers)
        writer->waitUntilWritten();
    server("resume");
    const bool all = eventually([&] { return stored() == Counters * Visits; }, 300000);
    EXPECT_TRUE(all) << stored() << " stored";
    if (!all) {
        writers.clear();
        for (int c = 0; c < Counters; ++c) {
            QSqlDatabase s = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("left"));
            s.setDatabaseName(usage::VisitWriter::spoolPath(spools[c]->path(), address));
            QSqlQuery query(s);
            if (s.open() && query.exec(QStringLiteral("SELECT seq, visit FROM mirufone_spool")))
                while (query.next())
                    ADD_FAILURE() << "counter " << c + 1 << " still holds " << query.value(1).toString().toStdString();
            s = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("left"));
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT id) FROM visits")), Counters * Visits);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM shown")), 3 * Counters * Visits);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM (SELECT counter FROM visits GROUP BY counter "
                                   "HAVING count(*) = %1 AND sum(seconds) = %2) AS whole")
                        .arg(Visits)
                        .arg(Visits * (Visits + 1) / 2)),
              Counters);
}
#endif
