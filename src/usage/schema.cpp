/*
 * Lists, in creation order, the statements that build the visit store: the table holding the
 * schema version, one row per visit, one row per item shown in a visit, and the indexes on them.
 * The shown table references visits, so visits comes first. Every statement carries IF NOT EXISTS,
 * which lets createTables run the whole list on a store where some or all of the tables already
 * exist.
 */
#include "usage/schema.h"

namespace usage {

QStringList schemaStatements()
{
    // The key of shown, made of visit, result and position, matches how VisitTracker numbers
    // items: results count from 1 within a visit, and positions count from 1 within a result.
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS mirufone_usage (schema_version INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS visits ("
                       "id TEXT PRIMARY KEY, "
                       "counter TEXT NOT NULL, "
                       "started TEXT NOT NULL, "
                       "seconds INTEGER NOT NULL, "
                       "methods TEXT NOT NULL, "
                       "ending TEXT NOT NULL, "
                       "outcome TEXT NOT NULL, "
                       "bases INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS shown ("
                       "visit_id TEXT NOT NULL REFERENCES visits(id), "
                       "result INTEGER NOT NULL, "
                       "position INTEGER NOT NULL, "
                       "method TEXT NOT NULL, "
                       "kind TEXT NOT NULL, "
                       "value TEXT NOT NULL, "
                       "PRIMARY KEY (visit_id, result, position))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS visits_started ON visits (started)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS visits_counter ON visits (counter, started)"),
        // Holds the visit too, so counting visits per value reads the index alone.
        QStringLiteral("CREATE INDEX IF NOT EXISTS shown_kind ON shown (kind, value, visit_id)"),
    };
}

} // namespace usage
