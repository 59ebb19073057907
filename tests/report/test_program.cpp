#include "fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <gtest/gtest.h>

using reporttest::folderBytes;
using reporttest::Store;

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome runReport(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MIRUFONE_REPORT_PROGRAM), args);
    Outcome r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

bool oneLine(const QString& text) { return text.endsWith(u'\n') && text.count(u'\n') == 1; }

TEST(ReportProgram, BadCommandLinesGetOneUsageLineAndStatus2)
{
    Store store;
    store.fillHandCounted();
    store.close();
    const QString s = store.path();
    const QString html = store.folder() + QStringLiteral("/r.html");
    const QList<QStringList> cases = {
        {},
        {"--bogus", s},
        {s, "--from", "2026-13-01"},
        {s, "--from", "2026-12-1"},
        {s, "--from", "2026-12-05", "--to", "2026-12-01", "--out", html},
        {s, "--out", store.folder() + QStringLiteral("/r.txt")},
        {s, "--out"},
        {s, s},
        {s, "--to", "2026-12-01", "--to", "2026-12-02"},
        {s, "--counter"},
        {s, "--out", html, "--out", html},
        {"postgresql://report:secret@localhost:5432/mirufone"},
    };
    const auto before = folderBytes(store.folder());
    for (const QStringList& args : cases) {
        const Outcome r = runReport(args);
        const std::string line = args.join(u' ').toStdString();
        EXPECT_EQ(r.exitCode, 2) << line;
        EXPECT_TRUE(oneLine(r.err)) << line << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage: mirufone-report STORE"))) << line;
        EXPECT_FALSE(r.err.contains(QStringLiteral("secret"))) << line;
        EXPECT_TRUE(r.out.isEmpty()) << line;
    }
    EXPECT_EQ(folderBytes(store.folder()), before); // no page, nothing touched

    // A page never takes the store's place.
    Store named(QStringLiteral("visits.pdf"));
    named.close();
    const auto stored = folderBytes(named.folder());
    const Outcome itself = runReport({named.path(), "--out", named.path()});
    EXPECT_EQ(itself.exitCode, 2);
    EXPECT_TRUE(oneLine(itself.err)) << itself.err.toStdString();
    EXPECT_EQ(folderBytes(named.folder()), stored);
}

TEST(ReportProgram, StoresThatAreNotOursGetOneLineAndStatus1AndStayAsTheyWere)
{
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const auto sqlite = [&](const QString& name, const QStringList& statements) {
        const QString connection = QStringLiteral("foreign-") + name;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(dir.filePath(name));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            for (const QString& statement : statements)
                EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return dir.filePath(name);
    };
    QByteArray damaged;
    {
        Store good;
        good.fillHandCounted();
        good.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        good.close();
        QFile f(good.path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        damaged = f.readAll();
        damaged.replace(100, 4000, QByteArray(4000, '\x5a')); // the schema's page overwritten
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.sqlite")));
    const std::pair<QString, const char*> cases[] = {
        {dir.filePath(QStringLiteral("missing.sqlite")), "no such file"},
        {dir.filePath(QStringLiteral("folder.sqlite")), "not a file"},
        {write(QStringLiteral("notes.txt"), "Shopping: soap, tea, paper.\nNothing else.\n"), "not an SQLite database"},
        {write(QStringLiteral("damaged.sqlite"), damaged), "damaged"},
        {write(QStringLiteral("empty.sqlite"), QByteArray()), "not a store of visit records"},
        {sqlite(QStringLiteral("other.sqlite"),
                {"CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)", "INSERT INTO notes (text) VALUES ('x')"}),
         "not a store of visit records"},
        {sqlite(QStringLiteral("newer.sqlite"),
                {"CREATE TABLE mirufone_usage (schema_version INTEGER NOT NULL)",
                 "INSERT INTO mirufone_usage VALUES (2)",
                 "CREATE TABLE visits (id TEXT PRIMARY KEY, counter TEXT, started TEXT, seconds INTEGER, "
                 "methods TEXT, ending TEXT, outcome TEXT, extra TEXT)"}),
         "schema version 2"},
        {sqlite(QStringLiteral("unmarked.sqlite"), {"CREATE TABLE mirufone_usage (schema_version INTEGER NOT NULL)"}),
         "not a store of visit records"},
    };
    const auto before = folderBytes(dir.path());
    for (const auto& [path, why] : cases) {
        const Outcome r = runReport({path, QStringLiteral("--out"), dir.filePath(QStringLiteral("page.html"))});
        EXPECT_EQ(r.exitCode, 1) << path.toStdString();
        EXPECT_TRUE(oneLine(r.err)) << path.toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(why))) << path.toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << path.toStdString();
    }
    // Same files, same bytes: nothing made (no missing.sqlite, no page), nothing changed.
    EXPECT_EQ(folderBytes(dir.path()), before);
}

TEST(ReportProgram, ReportsWithoutWritingToTheStore)
{
    Store store;
    store.fillHandCounted();
    store.close();
    const auto before = folderBytes(store.folder());
    QTemporaryDir out;
    const QString html = out.filePath(QStringLiteral("report.html"));
    const Outcome r = runReport({store.path(), "--from", "2026-12-01", "--to", "2026-12-05", "--out", html});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("来店数 / Visits in all: 11\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("中央値 / median: 60 s")));
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("<b id=\"visits\">11</b>")));
    EXPECT_EQ(folderBytes(store.folder()), before);

    const Outcome umeda = runReport({store.path(), "--counter", "umeda"});
    EXPECT_EQ(umeda.exitCode, 0);
    EXPECT_TRUE(umeda.out.contains(QStringLiteral("来店数 / Visits in all: 2\n"))) << umeda.out.toStdString();
}

TEST(ReportProgram, ReadsAStoreThatTheCounterHasOpen)
{
    Store store; // left open, as the counter's writer keeps it: its -wal holds the visits
    store.fillHandCounted();
    ASSERT_TRUE(QFileInfo::exists(store.path() + QStringLiteral("-wal")));
    const QStringList files = folderBytes(store.folder()).keys();
    const Outcome r = runReport({store.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("来店数 / Visits in all: 13\n"))) << r.out.toStdString();
    EXPECT_EQ(folderBytes(store.folder()).keys(), files);
}

TEST(ReportProgram, EmptyPeriodSaysSoInTheTerminalAndOnThePage)
{
    Store store;
    store.fillHandCounted();
    store.close();
    const QString html = store.folder() + QStringLiteral("/empty.html");
    const Outcome r = runReport({store.path(), "--from", "2027-01-01", "--to", "2027-01-31", "--out", html});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("no visits from 2027-01-01 to 2027-01-31\n"))) << r.out.toStdString();
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("no visits from 2027-01-01 to 2027-01-31")));
}

TEST(ReportProgram, PdfWithoutAnyDisplay)
{
    Store store;
    store.fillHandCounted();
    store.close();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("report.pdf"));
    // A platform that would need a display, and none to be had.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const Outcome r = runReport({store.path(), "--out", pdf}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
}

} // namespace
