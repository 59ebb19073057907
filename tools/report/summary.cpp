#include "summary.h"

#include "advice/takehome.h"
#include "character/builtin.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <iterator>

namespace report {

namespace {

using advice::Method;

constexpr Method kMethods[] = {Method::Questionnaire, Method::Impression, Method::Lucky, Method::Blend};

// The visits' WHERE clause and its values, in order. The start time begins
// with the local date, so a day's bounds compare as text and the index on
// visits(started) serves them.
struct Where {
    QString conditions; // joined by AND; empty: every visit
    QVariantList values;
    QString sql() const { return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions; }
    QString andSql() const { return conditions.isEmpty() ? QString() : QStringLiteral(" AND ") + conditions; }
};

Where whereOf(const Filter& f, const QString& table)
{
    QStringList parts;
    Where w;
    const QString t = table.isEmpty() ? QString() : table + u'.';
    if (f.from.isValid()) {
        parts << t + QStringLiteral("started >= ?");
        w.values << f.from.toString(Qt::ISODate);
    }
    if (f.to.isValid()) {
        parts << t + QStringLiteral("started < ?");
        w.values << f.to.addDays(1).toString(Qt::ISODate);
    }
    if (!f.counter.isEmpty()) {
        parts << t + QStringLiteral("counter = ?");
        w.values << f.counter;
    }
    w.conditions = parts.join(QStringLiteral(" AND "));
    return w;
}

// Runs a query with the filter's values; rows go to `row`. False with the
// error kept in `error` when it fails.
template <typename RowFn>
bool run(const QSqlDatabase& db, const QString& sql, const QVariantList& values, QString& error, RowFn row)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        error = q.lastError().text().trimmed();
        return false;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        error = q.lastError().text().trimmed();
        return false;
    }
    while (q.next())
        row(q);
    return true;
}

std::vector<LengthBand> lengthBands()
{
    return {
        {QStringLiteral("< 30 s"), 0, 30, 0},
        {QStringLiteral("30 s – 1 min"), 30, 60, 0},
        {QStringLiteral("1 – 2 min"), 60, 120, 0},
        {QStringLiteral("2 – 5 min"), 120, 300, 0},
        {QStringLiteral("5 – 10 min"), 300, 600, 0},
        {QStringLiteral("≥ 10 min"), 600, -1, 0},
    };
}


// Visits per day, read from the index on the start time one day at a time
// where no counter is chosen (counting index entries, no sort); else grouped.
bool countDays(const QSqlDatabase& db, const Filter& filter, const Where& w, std::vector<Count>& days, QString& error)
{
    if (filter.counter.isEmpty()) {
        // Apart, so that each is one look into the index.
        QString first, last;
        if (!run(db, QStringLiteral("SELECT MIN(started) FROM visits") + w.sql(), w.values, error,
                 [&](const QSqlQuery& q) { first = q.value(0).toString().left(10); })
            || !run(db, QStringLiteral("SELECT MAX(started) FROM visits") + w.sql(), w.values, error,
                    [&](const QSqlQuery& q) { last = q.value(0).toString().left(10); }))
            return false;
        const QDate from = QDate::fromString(first, Qt::ISODate);
        const QDate to = QDate::fromString(last, Qt::ISODate);
        if (from.isValid() && to.isValid()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.prepare(QStringLiteral("SELECT COUNT(*) FROM visits WHERE started >= ? AND started < ?"))) {
                error = q.lastError().text().trimmed();
                return false;
            }
            for (QDate d = from; d <= to; d = d.addDays(1)) {
                const QString key = d.toString(Qt::ISODate);
                q.bindValue(0, key);
                q.bindValue(1, d.addDays(1).toString(Qt::ISODate));
                if (!q.exec() || !q.next()) {
                    error = q.lastError().text().trimmed();
                    return false;
                }
                days.push_back({key, key, q.value(0).toLongLong()});
            }
            return true;
        }
        // A start time that does not begin with a date: grouped as stored.
    }
    return run(db, QStringLiteral("SELECT substr(started, 1, 10), COUNT(*) FROM visits") + w.sql()
                   + QStringLiteral(" GROUP BY substr(started, 1, 10) ORDER BY 1"),
               w.values, error, [&](const QSqlQuery& q) {
                   const QString day = q.value(0).toString();
                   days.push_back({day, day, q.value(1).toLongLong()});
               });
}

// The ten most shown perfumes, each counted once per visit. The index on
// (kind, value, visit_id) holds all it needs; the visits' filter reaches the
// rows through the join.
bool topPerfumes(const QSqlDatabase& db, const Filter& filter, std::vector<Count>& into, QString& error)
{
    const Where vw = whereOf(filter, QStringLiteral("v"));
    const QString rows = vw.conditions.isEmpty()
        ? QStringLiteral("FROM shown s WHERE s.kind = 'perfume'")
        : QStringLiteral("FROM shown s JOIN visits v ON v.id = s.visit_id WHERE s.kind = 'perfume'") + vw.andSql();
    const QString sql = QStringLiteral("SELECT s.value, COUNT(DISTINCT s.visit_id) ") + rows
        + QStringLiteral(" GROUP BY s.value ORDER BY COUNT(DISTINCT s.visit_id) DESC, s.value LIMIT %1").arg(TopCount);
    return run(db, sql, vw.values, error, [&](const QSqlQuery& q) {
        const QString value = q.value(0).toString();
        into.push_back({value, value, q.value(1).toLongLong()});
    });
}

// The ten most recommended bases, from each visit's set of them (one
// integer, bit n for base n): the visits grouped by their set, of which
// there are far fewer than visits, then summed here.
bool topBases(const QSqlDatabase& db, const Where& w, std::vector<Count>& into, QString& error)
{
    std::vector<qint64> counts(size_t(character::BaseCount) + 1, 0);
    if (!run(db, QStringLiteral("SELECT bases, COUNT(*) FROM visits") + w.sql() + QStringLiteral(" GROUP BY bases"),
             w.values, error, [&](const QSqlQuery& q) {
                 const qint64 bits = q.value(0).toLongLong();
                 const qint64 visits = q.value(1).toLongLong();
                 for (int b = 1; b <= character::BaseCount; ++b)
                     if (bits & (qint64(1) << b))
                         counts[size_t(b)] += visits;
             }))
        return false;
    std::vector<Count> all;
    for (int b = 1; b <= character::BaseCount; ++b)
        if (counts[size_t(b)] > 0) {
            const QString value = QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0'));
            all.push_back({value, baseLabel(value), counts[size_t(b)]});
        }
    // Most first, a tie by number.
    std::stable_sort(all.begin(), all.end(), [](const Count& a, const Count& b) { return a.visits > b.visits; });
    if (all.size() > size_t(TopCount))
        all.resize(size_t(TopCount));
    into = std::move(all);
    return true;
}

} // namespace

Grouping groupingFor(qint64 days)
{
    if (days <= 31)
        return Grouping::Day;
    if (days <= 184)
        return Grouping::Week;
    return Grouping::Month;
}

std::vector<Count> grouped(const std::vector<Count>& days, Grouping grouping)
{
    if (grouping == Grouping::Day)
        return days;
    struct Group {
        QString key;
        QDate first, last;
        qint64 visits = 0;
    };
    std::vector<Group> groups;
    for (const Count& day : days) {
        const QDate d = QDate::fromString(day.key, Qt::ISODate);
        if (!d.isValid())
            return days; // not dates: nothing to group by
        QString key;
        if (grouping == Grouping::Week) {
            int year = 0;
            const int week = d.weekNumber(&year);
            key = QStringLiteral("%1-W%2").arg(year).arg(week, 2, 10, QLatin1Char('0'));
        } else {
            key = d.toString(QStringLiteral("yyyy-MM"));
        }
        if (groups.empty() || groups.back().key != key)
            groups.push_back({key, d, d, 0});
        groups.back().last = d;
        groups.back().visits += day.visits;
    }
    std::vector<Count> out;
    for (const Group& g : groups) {
        const bool whole = grouping == Grouping::Month && g.first.day() == 1 && g.last.day() == g.last.daysInMonth();
        const QString label = whole ? g.key
                                    : g.key + QStringLiteral(" (") + g.first.toString(QStringLiteral("MM-dd"))
                + QStringLiteral(" – ") + g.last.toString(QStringLiteral("MM-dd")) + u')';
        out.push_back({g.key, label, g.visits});
    }
    return out;
}

QString baseLabel(const QString& value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    const QString name = ok ? character::BaseName(number) : QString();
    return name.isEmpty() ? value : value + u' ' + name;
}

std::optional<double> medianOf(const std::vector<std::pair<qint64, qint64>>& valueCounts)
{
    qint64 total = 0;
    for (const auto& [value, count] : valueCounts)
        total += count;
    if (total <= 0)
        return std::nullopt;
    // Zero-based places of the middle one (odd) or two (even).
    const qint64 lower = (total - 1) / 2;
    const qint64 upper = total / 2;
    std::optional<qint64> lowerValue;
    qint64 seen = 0;
    for (const auto& [value, count] : valueCounts) {
        seen += count;
        if (!lowerValue && seen > lower)
            lowerValue = value;
        if (seen > upper)
            return (double(*lowerValue) + double(value)) / 2.0;
    }
    return std::nullopt;
}

Dialect dialectOf(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QSQLITE") ? Dialect::SQLite : Dialect::Portable;
}

Summary summarise(const QSqlDatabase& db, const Filter& filter) { return summarise(db, filter, dialectOf(db)); }

Summary summarise(const QSqlDatabase& db, const Filter& filter, Dialect dialect)
{
    Summary s;
    const Where w = whereOf(filter, QString());

    // One pass over the visits, grouped by length (one row per distinct
    // length gives the median and the bands), with the totals, the methods
    // and the outcomes summed up along the way. A method counts once per
    // visit however often it was opened.
    QString sql = QStringLiteral("SELECT seconds, COUNT(*), "
                                 "SUM(CASE WHEN outcome = 'finished' THEN 1 ELSE 0 END), "
                                 "SUM(CASE WHEN outcome = 'walked_away' THEN 1 ELSE 0 END), "
                                 "SUM(CASE WHEN methods = '' THEN 1 ELSE 0 END)");
    // No method's key is part of another's, so finding it in the list is
    // enough; SQLite's instr() is much cheaper than matching words.
    for (const Method m : kMethods) {
        const QString key = advice::methodKey(m);
        sql += dialect == Dialect::SQLite
            ? QStringLiteral(", SUM(CASE WHEN instr(methods, '") + key + QStringLiteral("') > 0 THEN 1 ELSE 0 END)")
            : QStringLiteral(", SUM(CASE WHEN ' ' || methods || ' ' LIKE '% ") + key + QStringLiteral(" %' THEN 1 ELSE 0 END)");
    }
    sql += QStringLiteral(" FROM visits") + w.sql() + QStringLiteral(" GROUP BY seconds ORDER BY seconds");
    qint64 noMethod = 0;
    std::vector<qint64> perMethod(std::size(kMethods), 0);
    std::vector<std::pair<qint64, qint64>> lengths;
    if (!run(db, sql, w.values, s.error, [&](const QSqlQuery& q) {
            lengths.emplace_back(q.value(0).toLongLong(), q.value(1).toLongLong());
            s.visits += q.value(1).toLongLong();
            s.finished += q.value(2).toLongLong();
            s.walkedAway += q.value(3).toLongLong();
            noMethod += q.value(4).toLongLong();
            for (size_t i = 0; i < perMethod.size(); ++i)
                perMethod[i] += q.value(int(5 + i)).toLongLong();
        }))
        return s;
    s.otherOutcome = s.visits - s.finished - s.walkedAway;
    for (size_t i = 0; i < std::size(kMethods); ++i)
        s.methods.push_back({advice::methodKey(kMethods[i]), advice::methodName(kMethods[i]), perMethod[i]});
    s.methods.push_back({QString(), QStringLiteral("メニューのみ / no method"), noMethod});
    s.lengths = lengthBands();
    if (s.visits == 0)
        return s;

    s.medianSeconds = medianOf(lengths);
    for (const auto& [seconds, count] : lengths)
        for (LengthBand& band : s.lengths)
            if (seconds >= band.fromSeconds && (band.toSeconds < 0 || seconds < band.toSeconds)) {
                band.visits += count;
                break;
            }

    if (!run(db, QStringLiteral("SELECT counter, COUNT(*) FROM visits") + w.sql()
                     + QStringLiteral(" GROUP BY counter ORDER BY COUNT(*) DESC, counter"),
             w.values, s.error, [&](const QSqlQuery& q) {
                 const QString name = q.value(0).toString();
                 s.counters.push_back({name, name, q.value(1).toLongLong()});
             }))
        return s;

    std::vector<Count> days;
    if (!countDays(db, filter, w, days, s.error))
        return s;
    // Days without a visit between the first and the last are shown as such.
    const QDate first = days.empty() ? QDate() : QDate::fromString(days.front().key, Qt::ISODate);
    const QDate last = days.empty() ? QDate() : QDate::fromString(days.back().key, Qt::ISODate);
    if (first.isValid() && last.isValid() && first <= last) {
        size_t next = 0;
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            const QString key = d.toString(Qt::ISODate);
            qint64 n = 0;
            while (next < days.size() && days[next].key <= key) {
                if (days[next].key == key)
                    n += days[next].visits;
                ++next;
            }
            s.days.push_back({key, key, n});
        }
    } else {
        s.days = days; // a start time that is not a date: shown as stored
    }
    // The period as the report's heading gives it: the chosen days, or the
    // first and last with visits.
    const QDate from = filter.from.isValid() ? filter.from : first;
    const QDate to = filter.to.isValid() ? filter.to : last;
    s.grouping = first.isValid() && last.isValid() && from <= to ? groupingFor(from.daysTo(to) + 1) : Grouping::Day;
    s.periods = grouped(s.days, s.grouping);

    // What was shown, counted once per visit.
    if (topBases(db, w, s.bases, s.error))
        topPerfumes(db, filter, s.perfumes, s.error);
    return s;
}

} // namespace report
