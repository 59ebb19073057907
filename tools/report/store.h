#pragma once

#include "usage/store.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// Where the visit records are read from: an SQLite file, or a PostgreSQL
// database named by a postgresql:// address.
namespace report {

// The same addresses as the counters take (usage/store.h).
using usage::ParsedAddress;
using usage::StoreAddress;
using usage::parseStoreAddress;

// An open connection, or why there is none. Opening reads only: an SQLite
// file is opened read-only and never created.
struct OpenedStore {
    QString connectionName; // empty when not open
    QString problem;
};

// Opens the store under `connectionName` and checks that it holds our
// records of the version this program reads. On failure the connection is
// removed again and `problem` says which: missing, not a file, damaged or not
// a database, not our records, another version, or the server's refusal.
// `unchanging` opens an SQLite file as one that no one writes while it is
// read (SQLite's immutable mode): a file in WAL mode is then read without the
// -wal and -shm files that a read-only reader would otherwise leave beside it.
OpenedStore openStore(const StoreAddress& address, const QString& connectionName, bool unchanging = false);

// Closes and removes the connection.
void closeStore(const QString& connectionName);

} // namespace report
