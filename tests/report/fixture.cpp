#include "fixture.h"

#include "usage/schema.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

namespace reporttest {

Store::Store(const QString& fileName)
    : m_path(m_dir.filePath(fileName))
    , m_connection(QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    // As the counter keeps it.
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    for (const QString& statement : usage::schemaStatements())
        exec(statement);
    exec(QStringLiteral("INSERT INTO mirufone_usage (schema_version) VALUES (1)"));
}

Store::~Store() { close(); }

QSqlDatabase Store::db() const { return QSqlDatabase::database(m_connection); }

void Store::close()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void Store::exec(const QString& sql)
{
    QSqlQuery q(db());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

void Store::visit(const QString& id, const QString& counter, const QString& started, int seconds,
                  const QString& methods, const QString& ending, const QString& outcome)
{
    exec(QStringLiteral("INSERT INTO visits (id, counter, started, seconds, methods, ending, outcome, bases) "
                        "VALUES ('%1', '%2', '%3', %4, '%5', '%6', '%7', 0)")
             .arg(id, counter, started)
             .arg(seconds)
             .arg(methods, ending, outcome));
}

void Store::shown(const QString& visitId, int result, const QString& method, const QStringList& kindValues)
{
    for (qsizetype i = 0; i + 1 < kindValues.size(); i += 2)
        exec(QStringLiteral("INSERT INTO shown (visit_id, result, position, method, kind, value) "
                            "VALUES ('%1', %2, %3, '%4', '%5', '%6')")
                 .arg(visitId)
                 .arg(result)
                 .arg(i / 2 + 1)
                 .arg(method, kindValues.at(i), kindValues.at(i + 1)));
    // The visit's set of recommended bases, as the counter keeps it beside the rows.
    exec(QStringLiteral("UPDATE visits SET bases = (SELECT COALESCE(SUM(DISTINCT 1 << CAST(value AS INTEGER)), 0) "
                        "FROM shown WHERE visit_id = '%1' AND kind IN ('base', 'blend2', 'blend3')) WHERE id = '%1'")
             .arg(visitId));
}

void Store::fillHandCounted()
{
    const QString g = QStringLiteral("ginza"), u = QStringLiteral("umeda");
    const QString q = QStringLiteral("questionnaire"), im = QStringLiteral("impression"),
                  l = QStringLiteral("lucky"), b = QStringLiteral("blend");
    const QString idle = QStringLiteral("idle"), fin = QStringLiteral("finished"), walked = QStringLiteral("walked_away");
    const QString base = QStringLiteral("base"), perfume = QStringLiteral("perfume"), tile = QStringLiteral("tile");
    exec(QStringLiteral("BEGIN"));
    // Just before --from 2026-12-01.
    visit("v12", g, "2026-11-30T23:59+09:00", 70, l, idle, fin);
    shown("v12", 1, l, {base, "24"});
    // 2026-12-01: three visits, the last at the day's last minute.
    visit("v01", g, "2026-12-01T10:00+09:00", 40, q, idle, fin);
    shown("v01", 1, q, {base, "02", base, "15", base, "24"});
    visit("v02", g, "2026-12-01T11:30+09:00", 95, q + " " + l, idle, fin);
    shown("v02", 1, q, {base, "02", base, "07", base, "11"});
    shown("v02", 2, l, {base, "02"}); // 02 again in the same visit: once
    visit("v03", g, "2026-12-01T23:59+09:00", 10, "", idle, "none");
    // 2026-12-02: three visits, one at the other counter.
    visit("v04", g, "2026-12-02T09:00+09:00", 300, im, idle, fin);
    shown("v04", 1, im, {tile, "Fresh"});
    shown("v04", 2, im, {perfume, "CK-One"});
    shown("v04", 3, im, {perfume, "Coco"});
    shown("v04", 4, im, {base, "07"});
    shown("v04", 5, im, {base, "03"});
    shown("v04", 6, im, {base, "05"});
    shown("v04", 7, im, {base, "09"});
    visit("v05", g, "2026-12-02T12:00+09:00", 60, im, idle, walked);
    shown("v05", 1, im, {tile, "Fresh"});
    visit("v06", u, "2026-12-02T13:00+09:00", 200, b, "end", fin);
    shown("v06", 1, b, {"blend2", "07", "blend2", "15"});
    shown("v06", 2, b, {"blend3", "07", "blend3", "15", "blend3", "24"});
    shown("v06", 3, b, {"famous", "no"});
    // 2026-12-03: none.
    // 2026-12-04: three visits, the first at midnight.
    visit("v07", g, "2026-12-04T00:00+09:00", 30, l, "staff", fin);
    shown("v07", 1, l, {base, "11"});
    visit("v08", g, "2026-12-04T15:00+09:00", 120, b + " " + im, idle, fin);
    shown("v08", 1, b, {"blend2", "02", "blend2", "24"});
    shown("v08", 2, b, {"blend3", "02", "blend3", "24", "blend3", "19"});
    shown("v08", 3, b, {"famous", "yes"});
    shown("v08", 4, im, {perfume, "CK-One"});
    visit("v09", g, "2026-12-04T18:00+09:00", 45, q, idle, walked);
    // 2026-12-05: two visits, the last at the day's last minute.
    visit("v10", u, "2026-12-05T10:00+08:00", 600, im + " " + l + " " + im, idle, fin);
    shown("v10", 1, im, {perfume, "Coco"});
    shown("v10", 2, im, {perfume, "Alliage"});
    shown("v10", 3, l, {base, "19"});
    shown("v10", 4, im, {perfume, "Coco"}); // again: once
    shown("v10", 5, im, {base, "20"});
    shown("v10", 6, im, {base, "21"});
    visit("v11", g, "2026-12-05T23:59+09:00", 5, "", "end", "none");
    // Just after --to 2026-12-05.
    visit("v13", g, "2026-12-06T00:00+09:00", 80, q, idle, fin);
    shown("v13", 1, q, {base, "01", base, "02", base, "03"});
    exec(QStringLiteral("COMMIT"));
}

QMap<QString, QByteArray> folderBytes(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(dir.filePath(name));
        files.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)"));
    }
    return files;
}

} // namespace reporttest
