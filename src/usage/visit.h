#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One visit at the counter as it is kept: nothing that identifies a person.
namespace usage {

enum class Ending { Idle, Staff, End };
enum class Outcome { Finished, WalkedAway, None };

// One item that a method showed (docs/usage.md lists the kinds).
struct ShownItem {
    int result = 1;   // 1, 2, ... in the visit
    int position = 1; // 1, 2, ... within its result
    QString method;   // questionnaire, impression, lucky, blend
    QString kind;     // base, tile, perfume, blend2, blend3, famous
    QString value;
    bool operator==(const ShownItem&) const = default;
};

struct Visit {
    QString id;        // a random UUID, without braces
    QString counter;
    QString started;   // local time to the minute with its offset: 2026-12-14T10:32+09:00
    int seconds = 0;
    QStringList methods;
    Ending ending = Ending::Idle;
    Outcome outcome = Outcome::None;
    QList<ShownItem> shown;
    bool operator==(const Visit&) const = default;
};

// The words the tables keep.
QString endingWord(Ending ending);
QString outcomeWord(Outcome outcome);

// The bases a visit recommended (shown as base, blend2 or blend3), bit n set
// for base n: kept beside the rows so that a report counts each base once per
// visit without reading every row.
int recommendedBases(const Visit& visit);

} // namespace usage
