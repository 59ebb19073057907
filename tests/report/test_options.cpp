#include "options.h"
#include "store.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

TEST(Arguments, AcceptedLines)
{
    const QString s = QStringLiteral("visits.sqlite");
    struct Case {
        QStringList args;
        QDate from, to;
        QString counter, out;
        PageKind page;
    };
    const Case cases[] = {
        {{s}, {}, {}, {}, {}, PageKind::None},
        {{"--from", "2026-12-01", "--to", "2026-12-31", s}, QDate(2026, 12, 1), QDate(2026, 12, 31), {}, {}, PageKind::None},
        {{s, "--from=2026-12-01", "--to=2026-12-01"}, QDate(2026, 12, 1), QDate(2026, 12, 1), {}, {}, PageKind::None},
        {{s, "--counter", "銀座 1F", "--out", "r.HTML"}, {}, {}, QStringLiteral("銀座 1F"), "r.HTML", PageKind::Html},
        {{s, "--out", "/tmp/r.pdf"}, {}, {}, {}, "/tmp/r.pdf", PageKind::Pdf},
        {{s, "--to", "2024-02-29"}, {}, QDate(2024, 2, 29), {}, {}, PageKind::None},
        {{"--", "-odd-name.sqlite"}, {}, {}, {}, {}, PageKind::None},
    };
    for (const Case& c : cases) {
        const ParsedOptions p = parseArguments(c.args);
        ASSERT_TRUE(p.options) << c.args.join(u' ').toStdString() << ": " << p.problem.toStdString();
        EXPECT_EQ(p.options->from, c.from);
        EXPECT_EQ(p.options->to, c.to);
        EXPECT_EQ(p.options->counter, c.counter);
        EXPECT_EQ(p.options->out, c.out);
        EXPECT_EQ(p.options->page, c.page);
    }
    EXPECT_EQ(parseArguments({"--", "-odd-name.sqlite"}).options->store, QStringLiteral("-odd-name.sqlite"));
    EXPECT_TRUE(parseArguments({"--help"}).help);
}

TEST(Arguments, RefusedLinesSayWhy)
{
    const QString s = QStringLiteral("visits.sqlite");
    const std::pair<QStringList, const char*> cases[] = {
        {{}, "no store"},
        {{"--from", "2026-12-01"}, "no store"},
        {{s, s}, "more than one store"},
        {{s, "--bogus"}, "unknown option --bogus"},
        {{s, "-x"}, "unknown option -x"},
        {{s, "--from"}, "--from needs a value"},
        {{s, "--from", "2026-2-1"}, "--from takes a date"},
        {{s, "--from", "2026-02-30"}, "--from takes a date"},
        {{s, "--to", "20261201"}, "--to takes a date"},
        {{s, "--to", "2026-12-01T10:00"}, "--to takes a date"},
        {{s, "--from", "2026-12-02", "--to", "2026-12-01"}, "--from is after --to"},
        {{s, "--counter", ""}, "--counter needs a name"},
        {{s, "--out", "report.txt"}, "--out takes a file ending in .html or .pdf"},
        {{s, "--out", "report"}, "--out takes a file ending in .html or .pdf"},
        {{s, "--from", "2026-12-01", "--from", "2026-12-01"}, "--from given twice"},
        {{s, "--counter", "a", "--counter=b"}, "--counter given twice"},
        {{s, "--out", "a.html", "--out", "b.pdf"}, "--out given twice"},
    };
    for (const auto& [args, why] : cases) {
        const ParsedOptions p = parseArguments(args);
        EXPECT_FALSE(p.options) << args.join(u' ').toStdString();
        EXPECT_TRUE(p.problem.startsWith(QString::fromUtf8(why))) << args.join(u' ').toStdString() << ": " << p.problem.toStdString();
    }
}

TEST(StoreAddress, FilePathsAndPostgresAddresses)
{
    const ParsedAddress file = parseStoreAddress(QStringLiteral("/var/lib/shop/visits.sqlite"));
    ASSERT_TRUE(file.address);
    EXPECT_EQ(file.address->kind, StoreAddress::Kind::File);
    EXPECT_EQ(file.address->path, QStringLiteral("/var/lib/shop/visits.sqlite"));

    const ParsedAddress full = parseStoreAddress(
        QStringLiteral("postgresql://report@db.example.com:6543/mirufone?sslmode=require&connect_timeout=5"));
    ASSERT_TRUE(full.address) << full.error.toStdString();
    EXPECT_EQ(full.address->kind, StoreAddress::Kind::Postgres);
    EXPECT_EQ(full.address->user, QStringLiteral("report"));
    EXPECT_EQ(full.address->host, QStringLiteral("db.example.com"));
    EXPECT_EQ(full.address->port, 6543);
    EXPECT_EQ(full.address->database, QStringLiteral("mirufone"));
    EXPECT_EQ(full.address->options, QStringLiteral("sslmode=require;connect_timeout=5"));

    const ParsedAddress bare = parseStoreAddress(QStringLiteral("postgres://localhost/shop%20visits"));
    ASSERT_TRUE(bare.address) << bare.error.toStdString();
    EXPECT_EQ(bare.address->user, QString());
    EXPECT_EQ(bare.address->port, -1);
    EXPECT_EQ(bare.address->database, QStringLiteral("shop visits"));
    EXPECT_EQ(bare.address->options, QStringLiteral("connect_timeout=10")); // a counter must not hang

    const ParsedAddress v6 = parseStoreAddress(QStringLiteral("postgresql://u@[::1]:5433/db"));
    ASSERT_TRUE(v6.address) << v6.error.toStdString();
    EXPECT_EQ(v6.address->host, QStringLiteral("::1"));
    EXPECT_EQ(v6.address->port, 5433);
}

TEST(StoreAddress, RefusedAddresses)
{
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://report:secret@localhost:5432/mirufone", "password"},
        {"postgresql://report:@localhost/mirufone", "password"},
        {"postgresql://report@localhost/mirufone?password=secret", "password"},
        {"postgresql://report@localhost:5432", "names no database"},
        {"postgresql://report@localhost/", "names no database"},
        {"postgresql://report@localhost/a/b", "names no database"},
        {"postgresql://report@localhost/db?options=-c%20x%3Dy", "option that cannot be used"},
        {"postgresql://report@localhost/db?Bad-Key=1", "option that cannot be used"},
        {"postgresql://report@localhost:port/db", "not a valid address"},
    };
    for (const auto& [uri, why] : cases) {
        const ParsedAddress a = parseStoreAddress(QString::fromUtf8(uri));
        EXPECT_FALSE(a.address) << uri;
        EXPECT_TRUE(a.error.contains(QString::fromUtf8(why))) << uri << ": " << a.error.toStdString();
        EXPECT_FALSE(a.error.contains(QStringLiteral("secret"))) << uri;
    }
}

} // namespace
