#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

// What the report counts, taken from the visit records by SQL aggregates.
namespace report {

struct Filter {
    QDate from; // null: no lower bound
    QDate to;   // null: no upper bound
    QString counter; // empty: every counter
};

struct Count {
    QString key;   // as stored: "questionnaire", "07", a perfume's or counter's name, "2026-12-14"
    QString label; // as shown: a method's or base's name; the key where there is nothing better
    qint64 visits = 0;
    bool operator==(const Count&) const = default;
};

// Visits by their length, for the chart beside the median.
struct LengthBand {
    QString label;
    int fromSeconds = 0;
    int toSeconds = -1; // exclusive; -1: open-ended
    qint64 visits = 0;
};

// How the visits over the period are counted: per day for a month or less,
// per ISO week (Monday to Sunday) up to half a year, per calendar month beyond.
enum class Grouping { Day, Week, Month };

struct Summary {
    qint64 visits = 0;
    std::vector<Count> methods; // the four methods in menu order, then visits with none
    qint64 finished = 0;
    qint64 walkedAway = 0;
    qint64 otherOutcome = 0;
    std::optional<double> medianSeconds; // none without visits
    std::vector<LengthBand> lengths;
    std::vector<Count> bases;    // the ten most recommended, most first; ties by number
    std::vector<Count> perfumes; // the ten most shown, most first; ties by name
    std::vector<Count> counters; // most visits first; ties by name
    std::vector<Count> days;     // every day from the first to the last with visits, none skipped
    Grouping grouping = Grouping::Day;
    std::vector<Count> periods;  // the days grouped as `grouping` says; key "2026-12-14", "2026-W51" or "2026-12"
    QString error;               // a query that failed, else empty
};

inline constexpr int TopCount = 10;

// How the counting is written: SQLite's own functions where they are much
// cheaper, or SQL that any server takes.
enum class Dialect { Portable, SQLite };
Dialect dialectOf(const QSqlDatabase& db);

// Counts what `filter` selects. Dates are compared with the local date that
// begins each visit's start time.
Summary summarise(const QSqlDatabase& db, const Filter& filter);
Summary summarise(const QSqlDatabase& db, const Filter& filter, Dialect dialect);

// The median of counts per value, sorted by value: the middle value, or the
// mean of the two middle ones for an even total.
std::optional<double> medianOf(const std::vector<std::pair<qint64, qint64>>& valueCounts);

// The grouping for a period of `days` days, both ends counted: by day up
// to 31 days, by ISO week up to 184 (the longest half year), by calendar
// month beyond.
Grouping groupingFor(qint64 days);

// Counts per day (keys "2026-12-14", consecutive) summed per week or month.
// A week's label gives the days it counts ("2026-W49 (11-30 – 12-06)"), and
// so does a month's where the days do not cover all of it.
std::vector<Count> grouped(const std::vector<Count>& days, Grouping grouping);

// "07" -> "07 ルミナーレ"; a value that is not a base number stays as it is.
QString baseLabel(const QString& value);

} // namespace report
