/*
 * Turns a STORE argument into an address and connects it to a store. It checks that the store is
 * ours, writes visits into it and converts visits to and from JSON lines. parseStoreAddress
 * refuses any address holding a password, and connectionTo builds a closed connection. openStore
 * first inspects an SQLite file without changing it. It then opens the connection, creates the
 * tables in an empty store and, for SQLite, switches to WAL mode. writeVisit stores each visit in
 * one transaction, and holdsVisit reads it back. Inspection uses a private, uniquely named
 * connection that is removed afterwards, so it never disturbs the caller's connections.
 */
#include "usage/store.h"

#include "usage/password.h"
#include "usage/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <iterator>

namespace usage {
namespace {

// simplified() folds the newlines of driver messages, which keeps every returned error on one
// line.
QString lastError(const QSqlQuery& query) { return query.lastError().text().simplified(); }

// The connection's driver decides which checks apply, since file stores always use QSQLITE.
bool isPostgres(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QPSQL"); }

// Runs statements in order; the first failure's text, or empty.
QString run(QSqlDatabase& db, const QStringList& statements)
{
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement))
            return lastError(query);
    }
    return {};
}

// The files SQLite keeps beside a database while it is written.
const QString Companions[] = {QStringLiteral("-wal"), QStringLiteral("-journal"), QStringLiteral("-shm")};

// True when any of -wal, -journal or -shm exists. This is what separates Empty from EmptyInUse.
bool companionBeside(const QString& path)
{
    return std::any_of(std::begin(Companions), std::end(Companions),
                       [&path](const QString& suffix) { return QFileInfo::exists(path + suffix); });
}

// What an open database holds, by its tables and our mark.
FileContents classify(QSqlDatabase& db)
{
    // Reads sqlite_master directly. A failed query means Damaged, no tables means Empty, and
    // tables without our mark mean Foreign. With the mark, one row holding SchemaVersion gives
    // Ours, and any other single value gives OtherVersion with that number.
    FileContents contents;
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        contents.kind = FileContents::Kind::Damaged;
        contents.detail = lastError(tables);
        return contents;
    }
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    if (names.isEmpty()) {
        contents.kind = FileContents::Kind::Empty;
        return contents;
    }
    // Set before the mark is read, so the early returns below report Foreign both for a missing
    // mark and for a mark with zero or several rows.
    contents.kind = FileContents::Kind::Foreign;
    if (!names.contains(MarkTable))
        return contents;
    QSqlQuery mark(db);
    if (!mark.exec(QStringLiteral("SELECT schema_version FROM ") + MarkTable)) {
        contents.kind = FileContents::Kind::Damaged;
        contents.detail = lastError(mark);
        return contents;
    }
    QList<int> versions;
    while (mark.next())
        versions << mark.value(0).toInt();
    if (versions.size() != 1)
        return contents;
    contents.version = versions.constFirst();
    contents.kind = contents.version == SchemaVersion ? FileContents::Kind::Ours : FileContents::Kind::OtherVersion;
    return contents;
}

// Reads a database on a connection of its own: as the file lies, touching
// nothing (immutable), or opened as SQLite opens any file, journals and all.
FileContents readDatabase(const QString& path, bool asItLies)
{
    // A fresh UUID keeps this connection apart from any other Qt connection, including another
    // inspection running at the same time.
    const QString name = QStringLiteral("mirufone-inspect-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    FileContents contents;
    {
        // The braces end db before removeDatabase, which needs every copy of the connection gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (asItLies) {
            QUrl uri = QUrl::fromLocalFile(path);
            // immutable=1 tells SQLite the file cannot change, so it neither takes locks nor
            // replays or rolls back a journal.
            uri.setQuery(QStringLiteral("mode=ro&immutable=1"));
            db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
            // Without QSQLITE_OPEN_URI the file: URI would be taken as a literal file name.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        } else {
            // Opened normally, SQLite may recover from -wal or -journal. That is why this branch
            // is used only on copies.
            db.setDatabaseName(path);
        }
        if (db.open()) {
            contents = classify(db);
        } else {
            contents.kind = FileContents::Kind::Damaged;
            contents.detail = db.lastError().text().simplified();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return contents;
}

// Reads a copy of the file with its -wal or -journal, which SQLite may
// replay or roll back: the copy is ours to change.
FileContents readCopy(const QString& path)
{
    FileContents contents;
    // Both failures below report Unreadable; a copy that opens reports whatever readDatabase finds
    // instead.
    contents.kind = FileContents::Kind::Unreadable;
    // The folder and the copies inside it are deleted when this function returns, which is after
    // readDatabase has finished with them.
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        contents.detail = QStringLiteral("no folder for a copy");
        return contents;
    }
    const QString copy = folder.filePath(QStringLiteral("copy.sqlite"));
    // The database itself is always copied; -wal and -journal are copied only where they exist,
    // and -shm is not copied.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        if (!suffix.isEmpty() && !QFileInfo::exists(path + suffix))
            continue;
        // Owner read and write are set so that SQLite can recover the copy even when the original
        // is read-only.
        if (!QFile::copy(path + suffix, copy + suffix)
            || !QFile::setPermissions(copy + suffix, QFile::ReadOwner | QFile::WriteOwner)) {
            contents.detail = QStringLiteral("it could not be copied to be read");
            return contents;
        }
    }
    return readDatabase(copy, false);
}

// Whether the open database holds our tables, none of anyone's, or another's.
enum class Contents { Ours, Empty, Foreign, OtherVersion, Unreadable };

// Judges the open connection for either driver. error is written only when Unreadable is returned.
Contents contentsOf(QSqlDatabase& db, QString* error)
{
    QSqlQuery check(db);
    // tables() hides an unreadable file; a query does not.
    if (!isPostgres(db) && !check.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        *error = lastError(check);
        return Contents::Unreadable;
    }
    // On SQLite the count query above has already proved the file readable, so an empty list here
    // truly means no tables.
    const QStringList tables = db.tables();
    if (tables.contains(MarkTable)) {
        QSqlQuery version(db);
        if (!version.exec(QStringLiteral("SELECT schema_version FROM mirufone_usage")) || !version.next()) {
            *error = lastError(version);
            return Contents::Unreadable;
        }
        // Only the first row is read here, whereas classify demands exactly one row.
        return version.value(0).toInt() == SchemaVersion ? Contents::Ours : Contents::OtherVersion;
    }
    // A shared database may hold other tables; a file of ours holds no other.
    const bool foreign = isPostgres(db)
        ? tables.contains(QStringLiteral("visits")) || tables.contains(QStringLiteral("shown"))
        : !tables.isEmpty();
    // For example, a PostgreSQL database holding only an unrelated "orders" table gives Empty and
    // receives our tables, whereas a file holding that table gives Foreign.
    return foreign ? Contents::Foreign : Contents::Empty;
}

// The statements run in one transaction, so a failure leaves none of the tables behind. Empty on
// success.
QString createTables(QSqlDatabase& db)
{
    if (!db.transaction())
        return db.lastError().text().simplified();
    QStringList statements;
    // Counters that start together must not create the tables twice.
    if (isPostgres(db))
        statements << QStringLiteral("SELECT pg_advisory_xact_lock(2026121401)");
    statements << schemaStatements();
    // WHERE NOT EXISTS keeps the mark at one row when a second counter, after waiting on the lock,
    // runs the same statements.
    statements << QStringLiteral("INSERT INTO mirufone_usage (schema_version) SELECT %1 "
                                 "WHERE NOT EXISTS (SELECT 1 FROM mirufone_usage)")
                      .arg(SchemaVersion);
    QString error = run(db, statements);
    if (error.isEmpty() && !db.commit())
        error = db.lastError().text().simplified();
    // Also reached when commit itself fails.
    if (!error.isEmpty())
        db.rollback();
    return error;
}

} // namespace

// Checks proceed from cheapest to deepest: whether the file exists, whether it is a regular file,
// whether it can be read, its first 16 bytes, and only then SQLite.
FileContents inspectFile(const QString& path)
{
    FileContents contents;
    const QFileInfo info(path);
    if (!info.exists()) {
        // SQLite would take a journal left without its file for its own.
        contents.kind = companionBeside(path) ? FileContents::Kind::EmptyInUse : FileContents::Kind::Missing;
        return contents;
    }
    if (!info.isFile()) {
        contents.kind = FileContents::Kind::NotFile;
        return contents;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.kind = FileContents::Kind::Unreadable;
        return contents;
    }
    const QByteArray head = file.read(16);
    file.close();
    if (head.isEmpty()) {
        contents.kind = companionBeside(path) ? FileContents::Kind::EmptyInUse : FileContents::Kind::Empty;
        return contents;
    }
    // The 15-character literal plus its terminating zero byte make the 16-byte SQLite file header.
    if (head != QByteArray("SQLite format 3", 16)) {
        contents.kind = FileContents::Kind::NotDatabase;
        return contents;
    }
    // Our mark is in the file itself from the store's creation on, before
    // any visit, so our own store shows it however its -wal stands.
    contents = readDatabase(path, true);
    // A mark found in the file as it lies is final. Anything else may change once a journal is
    // applied, so a copy is read instead.
    if (contents.kind == FileContents::Kind::Ours || contents.kind == FileContents::Kind::OtherVersion)
        return contents;
    // The copy's verdict replaces the first one entirely, Damaged included.
    if (QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-journal")))
        contents = readCopy(path);
    if (contents.kind == FileContents::Kind::Empty && companionBeside(path))
        contents.kind = FileContents::Kind::EmptyInUse;
    return contents;
}

// refuse returns a copy of parsed with the error set. Since shown is filled in before most
// refusals, a refused result still carries the blanked text.
ParsedAddress parseStoreAddress(const QString& text)
{
    ParsedAddress parsed;
    auto refuse = [&parsed](const QString& why) {
        parsed.error = why;
        return parsed;
    };
    if (text.isEmpty())
        return refuse(QStringLiteral("no file or address given"));
    // Before anything else: what holds a password is refused, and only the
    // blanked form is ever shown.
    const QString shown = blankPassword(text);
    parsed.shown = shown;
    if (shown != text)
        return refuse(QStringLiteral("the address holds a password (or an '@' after the host not written %40); "
                                     "put the password in ~/.pgpass (or the file PGPASSFILE names) instead"));
    const bool postgres = text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
    if (!postgres) {
        if (text.contains(QLatin1String("://")))
            return refuse(QStringLiteral("only postgresql:// addresses and file paths are known"));
        StoreAddress address;
        address.kind = StoreAddress::Kind::File;
        // A relative path is resolved against the current directory at parse time.
        address.path = QFileInfo(text).absoluteFilePath();
        address.shown = shown;
        parsed.address = address;
        return parsed;
    }
    const QString passwordRefused =
        QStringLiteral("the address holds a password; put it in ~/.pgpass (or the file PGPASSFILE names) instead");
    // StrictMode makes malformed input an error instead of silently correcting it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return refuse(QStringLiteral("not a valid address: ") + url.errorString());
    if (!url.password().isEmpty())
        return refuse(passwordRefused);
    if (!url.fragment().isEmpty())
        return refuse(QStringLiteral("the address has a #fragment"));
    StoreAddress address;
    address.kind = StoreAddress::Kind::Postgres;
    address.host = url.host(QUrl::FullyDecoded);
    // An absent port gives -1, which is the StoreAddress default that connectionTo skips.
    address.port = url.port(-1);
    address.user = url.userName(QUrl::FullyDecoded);
    // Drops the leading '/': "/usage" gives "usage", while "/a/b" gives "a/b" and is refused
    // below.
    address.database = url.path(QUrl::FullyDecoded).mid(1);
    if (address.database.contains(QLatin1Char('/')))
        return refuse(QStringLiteral("the address names no database (postgresql://USER@HOST:PORT/DATABASE)"));
    // QPSQL hands the options to libpq as key=value words; a value that would
    // need quoting there could add words of its own, and is refused.
    const QRegularExpression key(QStringLiteral("^[a-z_]+$"));
    // The value may not contain a ';', because address.options joins the options with ';' and one
    // inside a value would split it.
    const QRegularExpression value(QStringLiteral("^[^\\s'\\\\;]+$"));
    QStringList options;
    for (const auto& [k, v] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (k == QLatin1String("password"))
            return refuse(passwordRefused);
        if (!key.match(k).hasMatch() || !value.match(v).hasMatch())
            return refuse(QStringLiteral("the address has an option that cannot be used: ") + k + QLatin1Char('=') + v);
        if (k == QLatin1String("host"))
            address.host = v;
        else if (k == QLatin1String("port"))
            address.port = v.toInt();
        else if (k == QLatin1String("user"))
            address.user = v;
        else if (k == QLatin1String("dbname"))
            address.database = v;
        else
            options << k + QLatin1Char('=') + v;
    }
    if (address.database.isEmpty())
        return refuse(QStringLiteral("the address names no database (postgresql://USER@HOST:PORT/DATABASE)"));
    // A counter must not hang on a server that does not answer.
    if (!std::any_of(options.cbegin(), options.cend(), [](const QString& o) { return o.startsWith(QLatin1String("connect_timeout=")); }))
        options << QStringLiteral("connect_timeout=10");
    // QPSQL takes its connect options as ';'-separated key=value words.
    address.options = options.join(QLatin1Char(';'));
    address.shown = shown;
    parsed.address = address;
    return parsed;
}

QSqlDatabase connectionTo(const StoreAddress& address, const QString& name)
{
    if (address.kind == StoreAddress::Kind::File) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(address.path);
        // A locked file makes SQLite wait up to 5000 ms for the lock before failing.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        return db;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(address.host);
    // A port of zero or below is left unset, so libpq's default applies.
    if (address.port > 0)
        db.setPort(address.port);
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    db.setConnectOptions(address.options);
    return db;
}

// For a file, the checks run before any write-capable open, because opening could create the file
// or apply another program's journal.
QString openStore(QSqlDatabase& db, const StoreAddress& address, QString* note)
{
    if (!db.isValid())
        return QStringLiteral("the database driver is not installed");
    if (address.kind == StoreAddress::Kind::File) {
        const FileContents contents = inspectFile(address.path);
        switch (contents.kind) {
        case FileContents::Kind::Missing:
            if (!QFileInfo(address.path).dir().exists())
                return QStringLiteral("its folder does not exist");
            // A missing file in an existing folder is created by db.open() below and then receives
            // the tables.
            break;
        case FileContents::Kind::NotFile:
            return QStringLiteral("it is not a file");
        case FileContents::Kind::Unreadable:
            return contents.detail.isEmpty() ? QStringLiteral("it cannot be read") : QStringLiteral("it cannot be read: ") + contents.detail;
        case FileContents::Kind::NotDatabase:
            return QStringLiteral("it is not an SQLite database");
        case FileContents::Kind::Damaged:
            return QStringLiteral("it is damaged or not a database (%1)").arg(contents.detail);
        case FileContents::Kind::EmptyInUse:
            return QStringLiteral("it holds no records, but a journal lies beside it: another program writes it, or was cut off writing it");
        case FileContents::Kind::Foreign:
            return QStringLiteral("it holds another program's data");
        case FileContents::Kind::OtherVersion:
            return QStringLiteral("its records are of another version");
        case FileContents::Kind::Empty:
            if (note)
                *note = QStringLiteral("the file was empty; it is taken as a new store");
            break;
        case FileContents::Kind::Ours:
            break;
        }
    }
    if (!db.open())
        return db.lastError().text().simplified();
    QString error;
    // Checks the open connection itself. For PostgreSQL this is the only check; for a file it sees
    // the state after SQLite's own recovery.
    switch (contentsOf(db, &error)) {
    case Contents::Ours:
        break;
    case Contents::Empty:
        error = createTables(db);
        break;
    case Contents::Foreign:
        error = QStringLiteral("it holds another program's data");
        break;
    case Contents::OtherVersion:
        error = QStringLiteral("its records are of another version");
        break;
    // error already holds contentsOf's reason.
    case Contents::Unreadable:
        break;
    }
    if (error.isEmpty() && !isPostgres(db)) {
        // Readers (the report) never wait for the writer, and a write cut off
        // by a crash is rolled back as the file opens next.
        QSqlQuery pragma(db);
        if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !pragma.exec(QStringLiteral("PRAGMA synchronous=FULL")))
            error = lastError(pragma);
    }
    // On any failure the connection is closed, so the caller is never left holding a store that
    // failed the checks.
    if (!error.isEmpty())
        db.close();
    return error;
}

QString writeVisit(QSqlDatabase& db, const Visit& visit, const std::function<void()>& inside)
{
    if (!db.transaction())
        return db.lastError().text().simplified();
    QString error;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO visits (id, counter, started, seconds, methods, ending, outcome, bases) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO NOTHING"));
    query.addBindValue(visit.id);
    query.addBindValue(visit.counter);
    query.addBindValue(visit.started);
    query.addBindValue(visit.seconds);
    // An empty list joins to a null string, which the database takes for NULL.
    query.addBindValue(visit.methods.isEmpty() ? QStringLiteral("") : visit.methods.join(QLatin1Char(' ')));
    query.addBindValue(endingWord(visit.ending));
    query.addBindValue(outcomeWord(visit.outcome));
    // A bit mask of the recommended base numbers, derived from the shown items.
    query.addBindValue(recommendedBases(visit));
    if (!query.exec()) {
        error = lastError(query);
    } else if (query.numRowsAffected() == 1) {
        // Stored already where no row was added: sent again after a cut.
        QSqlQuery item(db);
        // Items are written only with a freshly added visit row, so a resent visit never collides
        // with the primary key of shown.
        item.prepare(QStringLiteral("INSERT INTO shown (visit_id, result, position, method, kind, value) VALUES (?, ?, ?, ?, ?, ?)"));
        for (const ShownItem& shown : visit.shown) {
            item.addBindValue(visit.id);
            item.addBindValue(shown.result);
            item.addBindValue(shown.position);
            item.addBindValue(shown.method);
            item.addBindValue(shown.kind);
            item.addBindValue(shown.value);
            if (!item.exec()) {
                error = lastError(item);
                break;
            }
        }
    }
    // Runs only after every insert succeeded and before the commit, so a stop at this point leaves
    // nothing committed.
    if (error.isEmpty() && inside)
        inside();
    if (error.isEmpty() && !db.commit())
        error = db.lastError().text().simplified();
    if (!error.isEmpty())
        db.rollback();
    return error;
}

std::optional<bool> holdsVisit(QSqlDatabase& db, const QString& id)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT count(*) FROM visits WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    // id is the primary key, so the count is 0 or 1.
    return query.value(0).toInt() == 1;
}

// Each shown item becomes a five-element array of result, position, method, kind and value. The
// bases mask is not written, because writeVisit derives it from those items again.
QByteArray visitToJson(const Visit& visit)
{
    QJsonArray shown;
    for (const ShownItem& item : visit.shown)
        shown.append(QJsonArray{item.result, item.position, item.method, item.kind, item.value});
    const QJsonObject object{
        {QStringLiteral("id"), visit.id},
        {QStringLiteral("counter"), visit.counter},
        {QStringLiteral("started"), visit.started},
        {QStringLiteral("seconds"), visit.seconds},
        {QStringLiteral("methods"), QJsonArray::fromStringList(visit.methods)},
        {QStringLiteral("ending"), endingWord(visit.ending)},
        {QStringLiteral("outcome"), outcomeWord(visit.outcome)},
        {QStringLiteral("shown"), shown},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Missing numbers read as 0. An unknown ending or outcome word leaves that field as Visit
// initialises it. A single item whose length is not five rejects the whole line, as does a missing
// id, counter or start.
std::optional<Visit> visitFromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Visit visit;
    visit.id = object.value(QStringLiteral("id")).toString();
    visit.counter = object.value(QStringLiteral("counter")).toString();
    visit.started = object.value(QStringLiteral("started")).toString();
    visit.seconds = object.value(QStringLiteral("seconds")).toInt();
    for (const QJsonValue& method : object.value(QStringLiteral("methods")).toArray())
        visit.methods << method.toString();
    const QString ending = object.value(QStringLiteral("ending")).toString();
    for (Ending e : {Ending::Idle, Ending::Staff, Ending::End})
        if (endingWord(e) == ending)
            visit.ending = e;
    const QString outcome = object.value(QStringLiteral("outcome")).toString();
    for (Outcome o : {Outcome::Finished, Outcome::WalkedAway, Outcome::None})
        if (outcomeWord(o) == outcome)
            visit.outcome = o;
    for (const QJsonValue& value : object.value(QStringLiteral("shown")).toArray()) {
        const QJsonArray item = value.toArray();
        if (item.size() != 5)
            return std::nullopt;
        visit.shown.append({item[0].toInt(), item[1].toInt(), item[2].toString(), item[3].toString(), item[4].toString()});
    }
    if (visit.id.isEmpty() || visit.counter.isEmpty() || visit.started.isEmpty())
        return std::nullopt;
    return visit;
}

} // namespace usage
