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

// What an SQLite file holds, found without changing a byte of it or of the
// -wal, -shm and -journal files beside it: SQLite reads the file as it lies
// (immutable, read-only), so that another program's journal is neither
// replayed nor rolled back. Where a journal lies beside a file that does not
// show our mark by itself (a store created with its tables in the -wal, a
// transaction cut off), a copy of the file and its journal, in a folder of
// our own, is opened and recovered instead.
struct FileContents {
    enum class Kind {
        Missing,      // no file
        NotFile,      // a folder or the like
        Unreadable,   // it cannot be read
        NotDatabase,  // something other than an SQLite database
        Damaged,      // SQLite cannot read it
        Empty,        // no bytes, or a database without any table, and no journal beside it
        EmptyInUse,   // no table, but a journal beside it: another program is writing it, or was
        Foreign,      // tables that are not ours, or our mark without its one row
        OtherVersion, // our mark, of another version
        Ours,         // our mark, of this version
    };
    Kind kind = Kind::Missing;
    int version = 0;  // of our mark, where there is one
    QString detail;   // SQLite's words, where it could not read the file
};
FileContents inspectFile(const QString& path);

// A connection of the calling thread to the store, not yet open. Remove it
// with QSqlDatabase::removeDatabase(name) once every copy is gone.
QSqlDatabase connectionTo(const StoreAddress& address, const QString& name);

// Opens the connection and makes sure the store is ours: an empty one gets
// the tables; one with our mark and version is used as it is; anything else
// (another program's data, a damaged or foreign file, another version) is
// left untouched, with its journals: an SQLite file is inspected
// (inspectFile) before it is opened for writing. Empty on success, else why
// not, in one line. `note`, where given, gets what the log should say of a
// store that opened: an existing empty file taken as a new store.
QString openStore(QSqlDatabase& db, const StoreAddress& address, QString* note = nullptr);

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
