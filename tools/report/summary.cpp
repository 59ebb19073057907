#include "summary.h"

#include "advice/takehome.h"
#include "character/builtin.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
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

} // namespace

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

Summary summarise(const QSqlDatabase& db, const Filter& filter)
{
    Summary s;
    const Where w = whereOf(filter, QString());

    // One pass over the visits for the totals, the methods and the outcomes.
    // A method counts once per visit however often it was opened.
    QString totals = QStringLiteral("SELECT COUNT(*), "
                                    "SUM(CASE WHEN outcome = 'finished' THEN 1 ELSE 0 END), "
                                    "SUM(CASE WHEN outcome = 'walked_away' THEN 1 ELSE 0 END), "
                                    "SUM(CASE WHEN methods = '' THEN 1 ELSE 0 END)");
    for (const Method m : kMethods)
        totals += QStringLiteral(", SUM(CASE WHEN ' ' || methods || ' ' LIKE '% ") + advice::methodKey(m)
            + QStringLiteral(" %' THEN 1 ELSE 0 END)");
    totals += QStringLiteral(" FROM visits") + w.sql();
    qint64 noMethod = 0;
    std::vector<qint64> perMethod(std::size(kMethods), 0);
    if (!run(db, totals, w.values, s.error, [&](const QSqlQuery& q) {
            s.visits = q.value(0).toLongLong();
            s.finished = q.value(1).toLongLong();
            s.walkedAway = q.value(2).toLongLong();
            noMethod = q.value(3).toLongLong();
            for (size_t i = 0; i < perMethod.size(); ++i)
                perMethod[i] = q.value(int(4 + i)).toLongLong();
        }))
        return s;
    s.otherOutcome = s.visits - s.finished - s.walkedAway;
    for (size_t i = 0; i < std::size(kMethods); ++i)
        s.methods.push_back({advice::methodKey(kMethods[i]), advice::methodName(kMethods[i]), perMethod[i]});
    s.methods.push_back({QString(), QStringLiteral("メニューのみ / no method"), noMethod});
    s.lengths = lengthBands();
    if (s.visits == 0)
        return s;

    // Lengths: one row per distinct length gives the median and the bands.
    std::vector<std::pair<qint64, qint64>> lengths;
    if (!run(db, QStringLiteral("SELECT seconds, COUNT(*) FROM visits") + w.sql()
                     + QStringLiteral(" GROUP BY seconds ORDER BY seconds"),
             w.values, s.error, [&](const QSqlQuery& q) {
                 lengths.emplace_back(q.value(0).toLongLong(), q.value(1).toLongLong());
             }))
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
    if (!run(db, QStringLiteral("SELECT substr(started, 1, 10), COUNT(*) FROM visits") + w.sql()
                     + QStringLiteral(" GROUP BY substr(started, 1, 10) ORDER BY 1"),
             w.values, s.error, [&](const QSqlQuery& q) {
                 const QString day = q.value(0).toString();
                 days.push_back({day, day, q.value(1).toLongLong()});
             }))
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

    // What was shown, counted once per visit. The visits' filter reaches the
    // rows through the join.
    const Where vw = whereOf(filter, QStringLiteral("v"));
    const auto topOf = [&](const QString& kinds, std::vector<Count>& into, bool bases) {
        const QString sql = QStringLiteral("SELECT value, COUNT(*) FROM (SELECT DISTINCT s.visit_id, s.value "
                                           "FROM shown s JOIN visits v ON v.id = s.visit_id WHERE s.kind IN (")
            + kinds + u')' + vw.andSql()
            + QStringLiteral(") AS t GROUP BY value ORDER BY COUNT(*) DESC, value LIMIT %1").arg(TopCount);
        return run(db, sql, vw.values, s.error, [&](const QSqlQuery& q) {
            const QString value = q.value(0).toString();
            into.push_back({value, bases ? baseLabel(value) : value, q.value(1).toLongLong()});
        });
    };
    if (!topOf(QStringLiteral("'base', 'blend2', 'blend3'"), s.bases, true))
        return s;
    topOf(QStringLiteral("'perfume'"), s.perfumes, false);
    return s;
}

} // namespace report
