#pragma once

#include <QString>
#include <QStringList>

// The tables of the visit records, the same in an SQLite file and in a
// PostgreSQL database; docs/usage.md describes them.
namespace usage {

// The version this program writes; a store of another version is not ours
// to write to.
inline constexpr int SchemaVersion = 1;

// Statements that create the tables where they are missing, in order. Both
// databases take them as they stand.
QStringList schemaStatements();

// The table that marks a store as ours, with its one row of the version.
inline const QString MarkTable = QStringLiteral("mirufone_usage");

} // namespace usage
