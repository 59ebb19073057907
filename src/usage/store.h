#pragma once

#include "usage/visit.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

// Where visits are kept: an SQLite file or a PostgreSQL database, each
// through its own connection in the thread that uses it.
namespace usage {

struct StoreAddress {
    enum class Kind { File, Postgres };
    Kind kind = Kind::File;
    QString path;       // File
    QString host;       // Postgres: a name, an address or a socket folder; empty for libpq's default
    int port = -1;      // -1 for libpq's default
    QString database;
    QString user;
    QString options;    // libpq's key=value pairs, separated by ';'
    QString shown;      // as the user gave it, for messages (it never holds a password)
};

// Reads a STORE argument: a postgresql:// (or postgres://) URI, or else a
// file path. The reason it cannot be used otherwise, such as a password in
// the address; the reason never repeats the address, and `shown` is the
// argument with any password blanked (blankPassword), the one form of it that
// any message may show.
struct ParsedAddress {
    std::optional<StoreAddress> address;
    QString error;
    QString shown;
};
ParsedAddress parseStoreAddress(const QString& text);

// A connection of the calling thread to the store, not yet open. Remove it
// with QSqlDatabase::removeDatabase(name) once every copy is gone.
QSqlDatabase connectionTo(const StoreAddress& address, const QString& name);

// Opens the connection and makes sure the store is ours: an empty one gets
// the tables; one with our mark and version is used as it is; anything else
// (another program's data, a damaged or foreign file, another version) is
// left untouched. Empty on success, else why not, in one line.
QString openStore(QSqlDatabase& db, const StoreAddress& address);

// Writes one visit in one transaction; a visit whose id is stored already is
// left as it is. `inside` runs before the commit (tests stop the program
// there). Empty on success, else the database's error.
QString writeVisit(QSqlDatabase& db, const Visit& visit, const std::function<void()>& inside = {});

// Whether the store holds the visit, read back after its commit; nullopt
// where the store cannot say.
std::optional<bool> holdsVisit(QSqlDatabase& db, const QString& id);

// A visit as one line of JSON and back, for the spool; nullopt for a line
// that is not one.
QByteArray visitToJson(const Visit& visit);
std::optional<Visit> visitFromJson(const QByteArray& json);

} // namespace usage
