#include "store.h"

#include "usage/schema.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

namespace report {

namespace {

OpenedStore fail(const QString& connectionName, const QString& why)
{
    closeStore(connectionName);
    OpenedStore r;
    r.problem = why;
    return r;
}

// SQLite's own words for a file that is not a database it can read.
bool looksDamaged(const QSqlError& error)
{
    const QString text = error.databaseText().toLower();
    return text.contains(QLatin1String("not a database")) || text.contains(QLatin1String("malformed"))
        || text.contains(QLatin1String("corrupt"));
}

// Why the open store is not ours to read, or empty when it is: the mark
// table with its one row of the version we read.
QString checkMark(const QSqlDatabase& db, const StoreAddress& address)
{
    const bool sqlite = address.kind == StoreAddress::Kind::File;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT schema_version FROM ") + usage::MarkTable)) {
        const QSqlError e = q.lastError();
        if (sqlite && looksDamaged(e))
            return QStringLiteral("damaged or not an SQLite database: ") + address.path;
        const QString text = e.databaseText().toLower();
        if (text.contains(QLatin1String("no such table")) || text.contains(QLatin1String("does not exist")))
            return QStringLiteral("not a store of visit records (no table %1): %2")
                .arg(usage::MarkTable, sqlite ? address.path : address.database);
        return QStringLiteral("cannot read the store: ") + e.text().trimmed();
    }
    QList<int> versions;
    while (q.next())
        versions << q.value(0).toInt();
    if (versions.size() != 1)
        return QStringLiteral("not a store of visit records (%1 holds %2 rows, not one)")
            .arg(usage::MarkTable)
            .arg(versions.size());
    if (versions.first() != usage::SchemaVersion)
        return QStringLiteral("the store's records are of schema version %1; this report reads version %2")
            .arg(versions.first())
            .arg(usage::SchemaVersion);
    return QString();
}

// Why a file, as inspected, is not ours to read, or empty when it is. A store
// of another version is read far enough to say which.
QString problemOf(const usage::FileContents& contents, const QString& path)
{
    using Kind = usage::FileContents::Kind;
    switch (contents.kind) {
    case Kind::Missing:
        return QStringLiteral("no such file: ") + path;
    case Kind::NotFile:
        return QStringLiteral("not a file: ") + path;
    case Kind::Unreadable:
        return QStringLiteral("cannot read the file: ") + path;
    case Kind::NotDatabase:
    case Kind::Damaged:
        return QStringLiteral("damaged or not an SQLite database: ") + path;
    case Kind::Empty:
    case Kind::EmptyInUse:
    case Kind::Foreign:
        return QStringLiteral("not a store of visit records: ") + path;
    case Kind::OtherVersion:
        return QStringLiteral("the store's records are of schema version %1; this report reads version %2")
            .arg(contents.version)
            .arg(usage::SchemaVersion);
    case Kind::Ours:
        break;
    }
    return QString();
}

// Adds the connection and opens it; why it is not a store of ours to read,
// or empty when it is.
QString connect(const StoreAddress& address, const QString& connectionName, bool unchanging)
{
    const bool sqlite = address.kind == StoreAddress::Kind::File;
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                                                connectionName);
    if (!db.isValid())
        return QStringLiteral("Qt's %1 driver is not installed").arg(db.driverName());
    if (sqlite) {
        if (unchanging) {
            QUrl uri = QUrl::fromLocalFile(QFileInfo(address.path).absoluteFilePath());
            uri.setQuery(QStringLiteral("immutable=1"));
            db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        } else {
            db.setDatabaseName(address.path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        }
    } else {
        db.setHostName(address.host);
        db.setDatabaseName(address.database);
        db.setUserName(address.user);
        if (address.port >= 0)
            db.setPort(address.port);
        db.setConnectOptions(address.options);
    }
    if (!db.open())
        return QStringLiteral("cannot open the store: ") + db.lastError().text().trimmed();
    if (sqlite) {
        // Settings of this connection alone, for counting a large file:
        // pages mapped rather than copied, sorting in memory.
        QSqlQuery pragma(db);
        for (const char* setting : {"PRAGMA mmap_size = 4294967296", "PRAGMA temp_store = MEMORY", "PRAGMA cache_size = -65536"})
            pragma.exec(QString::fromLatin1(setting));
    }
    return checkMark(db, address);
}

} // namespace

OpenedStore openStore(const StoreAddress& address, const QString& connectionName, bool unchanging)
{
    if (address.kind == StoreAddress::Kind::File) {
        const QFileInfo file(address.path);
        if (!file.exists())
            return fail(connectionName, QStringLiteral("no such file: ") + address.path);
        if (!file.isFile())
            return fail(connectionName, QStringLiteral("not a file: ") + address.path);
        if (!file.isReadable())
            return fail(connectionName, QStringLiteral("cannot read the file: ") + address.path);
        // Known to be ours before SQLite opens it the ordinary way, which
        // could replay or roll back another program's journal.
        const usage::FileContents contents = usage::inspectFile(address.path);
        const QString problem = problemOf(contents, address.path);
        if (!problem.isEmpty())
            return fail(connectionName, problem);
    }

    // The handle goes out of scope before a failed connection is removed.
    const QString problem = connect(address, connectionName, unchanging);
    if (!problem.isEmpty())
        return fail(connectionName, problem);
    OpenedStore r;
    r.connectionName = connectionName;
    return r;
}

void closeStore(const QString& connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace report
