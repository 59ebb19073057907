// The stores without a server: SQLite files, good and bad, the addresses and
// the spool's lines.
#include "usage/password.h"
#include "usage/schema.h"
#include "usage/store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <unistd.h>

using usage::StoreAddress;
using usage::Visit;

namespace {

Visit sampleVisit(const QString& id)
{
    Visit visit;
    visit.id = id;
    visit.counter = QStringLiteral("渋谷 1");
    visit.started = QStringLiteral("2026-12-14T10:32+09:00");
    visit.seconds = 75;
    visit.methods = {QStringLiteral("impression"), QStringLiteral("lucky")};
    visit.ending = usage::Ending::Idle;
    visit.outcome = usage::Outcome::Finished;
    visit.shown = {{1, 1, QStringLiteral("impression"), QStringLiteral("tile"), QStringLiteral("Fresh")},
                   {2, 1, QStringLiteral("impression"), QStringLiteral("perfume"), QStringLiteral("L'Air du Temps")},
                   {3, 1, QStringLiteral("lucky"), QStringLiteral("base"), QStringLiteral("07")}};
    return visit;
}

StoreAddress fileAt(const QString& path)
{
    return *usage::parseStoreAddress(path).address;
}

// One connection for the length of a test, removed after it.
class Connection {
public:
    explicit Connection(const StoreAddress& address)
        : name_(QStringLiteral("test-%1").arg(++count_)), db_(usage::connectionTo(address, name_))
    {
    }
    ~Connection()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase& db() { return db_; }
    QVariant one(const QString& sql)
    {
        QSqlQuery query(db_);
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    }

private:
    static inline int count_ = 0;
    QString name_;
    QSqlDatabase db_;
};

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Written once in a new file, read back as it was written; written again (a
// visit sent twice), still once.
TEST(SqliteStore, AVisitIsWrittenOnceWithEverythingItShowed)
{
    QTemporaryDir dir;
    const StoreAddress address = fileAt(dir.filePath(QStringLiteral("visits.sqlite")));
    Connection c(address);
    ASSERT_EQ(usage::openStore(c.db(), address), QString());
    const Visit visit = sampleVisit(QStringLiteral("5d2f0f5e-7b55-4b8c-9c8e-0f3f3c1f6a01"));
    EXPECT_EQ(usage::writeVisit(c.db(), visit), QString());
    EXPECT_EQ(usage::writeVisit(c.db(), visit), QString());

    EXPECT_EQ(c.one(QStringLiteral("SELECT count(*) FROM visits")).toInt(), 1);
    EXPECT_EQ(c.one(QStringLiteral("SELECT count(*) FROM shown")).toInt(), 3);
    EXPECT_EQ(c.one(QStringLiteral("SELECT counter || '|' || started || '|' || seconds || '|' || methods || '|' || ending "
                                   "|| '|' || outcome FROM visits"))
                  .toString(),
              QStringLiteral("渋谷 1|2026-12-14T10:32+09:00|75|impression lucky|idle|finished"));
    EXPECT_EQ(c.one(QStringLiteral("SELECT group_concat(result || '.' || position || ' ' || method || ' ' || kind || ' ' || value, '|') "
                                   "FROM (SELECT * FROM shown ORDER BY result, position)"))
                  .toString(),
              QStringLiteral("1.1 impression tile Fresh|2.1 impression perfume L'Air du Temps|3.1 lucky base 07"));
    EXPECT_EQ(c.one(QStringLiteral("SELECT bases FROM visits")).toInt(), 1 << 7);
    EXPECT_EQ(c.one(QStringLiteral("SELECT schema_version FROM mirufone_usage")).toInt(), usage::SchemaVersion);
    EXPECT_EQ(c.one(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));

    // Opened again, as the next start does: the same store, nothing added.
    c.db().close();
    ASSERT_EQ(usage::openStore(c.db(), address), QString());
    EXPECT_EQ(c.one(QStringLiteral("SELECT count(*) FROM mirufone_usage")).toInt(), 1);
    EXPECT_EQ(c.one(QStringLiteral("SELECT count(*) FROM visits")).toInt(), 1);
}

// The set of bases a visit recommended, kept beside its rows for the report:
// each base once, from the three kinds that recommend one and no other.
TEST(SqliteStore, AVisitsRecommendedBasesAreOneBitEach)
{
    const struct {
        QStringList kindValues;
        int bits;
    } cases[] = {
        {{}, 0},
        {{"tile", "Fresh", "perfume", "07", "famous", "yes"}, 0},
        {{"base", "01", "base", "24"}, (1 << 1) | (1 << 24)},
        {{"base", "07", "blend2", "07", "blend3", "07"}, 1 << 7},
        {{"blend2", "02", "blend2", "15", "blend3", "02", "blend3", "15", "blend3", "24"}, (1 << 2) | (1 << 15) | (1 << 24)},
        {{"base", "00", "base", "25", "base", "x", "base", "-1"}, 0},
    };
    for (const auto& c : cases) {
        Visit visit;
        for (qsizetype i = 0; i + 1 < c.kindValues.size(); i += 2)
            visit.shown.append({int(i / 2 + 1), 1, QStringLiteral("blend"), c.kindValues[i], c.kindValues[i + 1]});
        EXPECT_EQ(usage::recommendedBases(visit), c.bits) << c.kindValues.join(u' ').toStdString();
    }
}

// A file that is not ours is never written to; a place where no file can be
// made says why.
TEST(SqliteStore, WhatIsNotOursIsLeftAlone)
{
    struct Case {
        const char* what;
        std::function<void(const QString& path)> make;
        const char* why;
    };
    auto sqlite = [](const QString& path, const QStringList& statements) {
        Connection c(fileAt(path));
        ASSERT_TRUE(c.db().open());
        for (const QString& statement : statements)
            ASSERT_TRUE(QSqlQuery(c.db()).exec(statement)) << statement.toStdString();
    };
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const Case cases[] = {
        {"a text file", [&](const QString& p) { write(p, "visits,counter\n1,2\n"); }, "not an SQLite database"},
        {"another program's database",
         [&](const QString& p) { sqlite(p, {QStringLiteral("CREATE TABLE notes (id INTEGER, text TEXT)")}); },
         "another program's data"},
        {"our tables of another version",
         [&](const QString& p) {
             sqlite(p, usage::schemaStatements() << QStringLiteral("INSERT INTO mirufone_usage VALUES (2)"));
         },
         "another version"},
        {"a damaged database",
         [&](const QString& p) {
             QByteArray bytes("SQLite format 3", 16);
             bytes += QByteArray(4080, '\xA5');
             write(p, bytes);
         },
         ""},
        {"a folder", [](const QString& p) { QDir().mkpath(p); }, "not a file"},
        {"an empty file with another program's journal beside it",
         [&](const QString& p) {
             write(p, QByteArray());
             write(p + QStringLiteral("-journal"), QByteArray(512, '\x17'));
         },
         "a journal lies beside it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("visits.sqlite"));
        c.make(path);
        const QByteArray before = bytesOf(path);
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        Connection connection(fileAt(path));
        const QString why = usage::openStore(connection.db(), fileAt(path));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.why))) << why.toStdString();
        EXPECT_FALSE(connection.db().isOpen());
        EXPECT_EQ(bytesOf(path), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
    }

    QTemporaryDir dir;
    const StoreAddress nowhere = fileAt(dir.filePath(QStringLiteral("no/such/folder/visits.sqlite")));
    Connection c(nowhere);
    EXPECT_EQ(usage::openStore(c.db(), nowhere), QStringLiteral("its folder does not exist"));
    if (geteuid() != 0) { // root writes into a read-only folder
        QTemporaryDir locked;
        QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner);
        const StoreAddress readOnly = fileAt(locked.filePath(QStringLiteral("visits.sqlite")));
        Connection r(readOnly);
        EXPECT_FALSE(usage::openStore(r.db(), readOnly).isEmpty());
        EXPECT_FALSE(QFile::exists(readOnly.path));
        QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// A store whose tables are still in its -wal (another of our programs has it
// open and has not checkpointed) is known as ours from a copy; nothing beside
// it changes.
TEST(SqliteStore, OursIsKnownByWhatItsWalHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("visits.sqlite"));
    Connection writer(fileAt(path));
    ASSERT_TRUE(writer.db().open());
    QSqlQuery query(writer.db());
    for (const QString& statement : QStringList{QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA wal_autocheckpoint=0")}
             + usage::schemaStatements() + QStringList{QStringLiteral("INSERT INTO mirufone_usage VALUES (1)")})
        ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
    ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    auto files = [&dir] {
        QStringList all;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            all << name + QLatin1Char(' ') + QString::fromLatin1(QCryptographicHash::hash(bytesOf(dir.filePath(name)), QCryptographicHash::Sha256).toHex());
        return all;
    };
    const QStringList before = files();
    const usage::FileContents contents = usage::inspectFile(path);
    EXPECT_EQ(contents.kind, usage::FileContents::Kind::Ours) << contents.detail.toStdString();
    EXPECT_EQ(files(), before);

    // The same with no table yet: someone else's file in the making.
    QTemporaryDir other;
    const QString started = other.filePath(QStringLiteral("visits.sqlite"));
    Connection maker(fileAt(started));
    ASSERT_TRUE(maker.db().open());
    QSqlQuery make(maker.db());
    ASSERT_TRUE(make.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
    ASSERT_TRUE(make.exec(QStringLiteral("PRAGMA user_version=7")));
    ASSERT_TRUE(QFileInfo::exists(started + QStringLiteral("-wal")));
    EXPECT_EQ(usage::inspectFile(started).kind, usage::FileContents::Kind::EmptyInUse);
}

// Killed between a visit's rows and its commit: the file opens whole, with
// every visit before it and nothing of that one.
TEST(SqliteStore, AProgramKilledInsideAWriteLosesOnlyThatVisit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("visits.sqlite"));
    QProcess writer;
    writer.start(QStringLiteral(MIRUFONE_WRITEKILL), {path, QStringLiteral("5")});
    ASSERT_TRUE(writer.waitForFinished(30000));
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit) << writer.readAllStandardError().toStdString();
    EXPECT_TRUE(writer.readAllStandardOutput().contains("inside the last visit's transaction"));

    Connection c(fileAt(path));
    ASSERT_EQ(usage::openStore(c.db(), fileAt(path)), QString());
    EXPECT_EQ(c.one(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(c.one(QStringLiteral("SELECT count(*) FROM visits")).toInt(), 4);
    EXPECT_EQ(c.one(QStringLiteral("SELECT count(*) FROM shown")).toInt(), 12);
    EXPECT_EQ(c.one(QStringLiteral("SELECT count(*) FROM visits WHERE id = 'visit-5'")).toInt(), 0);
    // And it takes the next visit.
    EXPECT_EQ(usage::writeVisit(c.db(), sampleVisit(QStringLiteral("visit-6"))), QString());
    EXPECT_EQ(c.one(QStringLiteral("SELECT count(*) FROM visits")).toInt(), 5);
}

TEST(StoreAddresses, FilesAndServers)
{
    struct Case {
        const char* text;
        const char* error; // a part of it; null: accepted
        StoreAddress::Kind kind;
        const char* host;
        int port;
        const char* database;
        const char* user;
        const char* options;
    };
    const Case cases[] = {
        {"postgresql://counter@db.example:5433/shop", nullptr, StoreAddress::Kind::Postgres, "db.example", 5433, "shop",
         "counter", "connect_timeout=10"},
        {"postgres://counter@10.0.0.5/shop?sslmode=require&connect_timeout=3", nullptr, StoreAddress::Kind::Postgres,
         "10.0.0.5", -1, "shop", "counter", "sslmode=require;connect_timeout=3"},
        {"postgresql:///shop?host=/run/postgresql&user=kiosk", nullptr, StoreAddress::Kind::Postgres, "/run/postgresql",
         -1, "shop", "kiosk", "connect_timeout=10"},
        {"postgresql://counter:secret@db.example/shop", "password", {}, nullptr, 0, nullptr, nullptr, nullptr},
        {"postgresql://db.example/shop?password=secret", "password", {}, nullptr, 0, nullptr, nullptr, nullptr},
        {"mysql://db.example/shop", "only postgresql://", {}, nullptr, 0, nullptr, nullptr, nullptr},
        {"", "no file", {}, nullptr, 0, nullptr, nullptr, nullptr},
        {"postgresql://db example/shop", "not a valid", {}, nullptr, 0, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const usage::ParsedAddress parsed = usage::parseStoreAddress(QString::fromUtf8(c.text));
        if (c.error) {
            EXPECT_FALSE(parsed.address);
            EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c.error))) << parsed.error.toStdString();
            continue;
        }
        ASSERT_TRUE(parsed.address) << parsed.error.toStdString();
        EXPECT_EQ(parsed.address->kind, c.kind);
        EXPECT_EQ(parsed.address->host, QString::fromUtf8(c.host));
        EXPECT_EQ(parsed.address->port, c.port);
        EXPECT_EQ(parsed.address->database, QString::fromUtf8(c.database));
        EXPECT_EQ(parsed.address->user, QString::fromUtf8(c.user));
        EXPECT_EQ(parsed.address->options, QString::fromUtf8(c.options));
    }
    const usage::ParsedAddress file = usage::parseStoreAddress(QStringLiteral("records/visits.sqlite"));
    ASSERT_TRUE(file.address);
    EXPECT_EQ(file.address->kind, StoreAddress::Kind::File);
    EXPECT_EQ(file.address->path, QDir::current().absoluteFilePath(QStringLiteral("records/visits.sqlite")));
}

// Blanked without parsing: every form a password takes, and whatever an
// address that cannot be parsed leaves open is blanked rather than shown.
TEST(StoreAddresses, APasswordIsBlankedInEveryForm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://counter:cpw@db.example:5432/shop", "postgresql://counter:***@db.example:5432/shop"},
        {"postgres://counter:cpw@db.example/shop", "postgres://counter:***@db.example/shop"},
        {"PostgreSQL://counter:cpw@db.example/shop", "PostgreSQL://counter:***@db.example/shop"},
        {"postgresql://counter:@db.example/shop", "postgresql://counter:***@db.example/shop"},
        {"postgresql://counter%3Acpw@db.example/shop", "postgresql://counter%3A***@db.example/shop"},
        {"postgresql://counter:c%40p%2Fw@db.example/shop", "postgresql://counter:***@db.example/shop"},
        {"postgresql://db.example/shop?password=cpw", "postgresql://db.example/shop?password=***"},
        {"postgresql://db.example/shop?a=1&PassWord=cpw&b=2", "postgresql://db.example/shop?a=1&PassWord=***&b=2"},
        {"postgresql://db.example/shop?pass%77ord=cpw", "postgresql://db.example/shop?pass%77ord=***"},
        {"postgresql://db.example/shop?sslpassword=cpw", "postgresql://db.example/shop?sslpassword=***"},
        // Cannot be parsed: a password with a space, '/', '?', '#' or '@' as it is.
        {"postgresql://counter:c pw@db example/shop", "postgresql://counter:***@db example/shop"},
        {"postgresql://counter:c/p?w#x@db.example/shop", "postgresql://counter:***@db.example/shop"},
        {"postgresql://counter:c@pw@db.example/shop", "postgresql://counter:***@db.example/shop"},
        {"postgresql:/counter:cpw@db.example/shop", "postgresql:/counter:***@db.example/shop"},
        {"--postgresql://counter:cpw@db.example/shop", "--postgresql://counter:***@db.example/shop"},
        {"mysql://counter:cpw@db.example/shop", "mysql://counter:***@db.example/shop"},
        // An '@' after the host cannot be told from one in a password.
        {"postgresql://db.example:5432/shop?user=me@corp", "postgresql://db.example:***@corp"},
        // Nothing to blank.
        {"postgresql://counter@db.example:5432/shop?sslmode=require", "postgresql://counter@db.example:5432/shop?sslmode=require"},
        {"postgresql://counter:***@db.example/shop", "postgresql://counter:***@db.example/shop"},
        {"records/a:b@c.sqlite", "records/a:b@c.sqlite"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(usage::blankPassword(QString::fromUtf8(text)), QString::fromUtf8(shown)) << text;

    // Refused, and the refusal carries the blanked form alone.
    for (const auto& [text, shown] : cases) {
        if (QString::fromUtf8(text) == QString::fromUtf8(shown) || QByteArray(text).startsWith("--"))
            continue;
        const usage::ParsedAddress parsed = usage::parseStoreAddress(QString::fromUtf8(text));
        EXPECT_FALSE(parsed.address) << text;
        EXPECT_EQ(parsed.shown, QString::fromUtf8(shown)) << text;
        EXPECT_FALSE(parsed.error.contains(QLatin1String("cpw"))) << parsed.error.toStdString();
    }
}

TEST(SpoolLines, AVisitComesBackAsItWent)
{
    const Visit visit = sampleVisit(QStringLiteral("a-1"));
    EXPECT_EQ(usage::visitFromJson(usage::visitToJson(visit)), visit);
    for (const char* bad : {"", "[]", "{\"id\":\"x\"}", "{not json", "{\"id\":\"x\",\"counter\":\"c\",\"started\":\"s\",\"shown\":[[1,2]]}"})
        EXPECT_FALSE(usage::visitFromJson(bad)) << bad;
}
