#pragma once

#include "usage/visit.h"

#include <QDateTime>
#include <functional>
#include <optional>

namespace advice {
enum class Method;
struct Result;
}

namespace usage {

// Follows the counter and makes a visit of what happened between the first
// touch and the end: told of touches, screens, choices and results with the
// time of a steady clock in milliseconds, it hands each finished visit on.
class VisitTracker {
public:
    struct Settings {
        QString counter;
        qint64 idleMs = 90'000;                      // untouched this long, the visit is over
        std::function<QDateTime()> wallClock;         // the start's local time; now when empty
        std::function<QString()> newId;               // a random UUID when empty
    };
    using Finished = std::function<void(Visit)>;

    VisitTracker(Settings settings, Finished finished);

    // A press, a touch or a key: starts a visit where none runs.
    void touch(qint64 now);
    // Input that may be staff ending the program rather than a customer (a
    // modifier key alone, the press that holds the end button): within a
    // visit, a touch. Otherwise it starts none; a touch that follows within
    // the idle time starts the visit from it, and an end forgets it.
    void tentativeTouch(qint64 now);
    // A screen came on show, by its object name.
    void screenOpened(const QString& screen, qint64 now);
    void chosen(advice::Method method, const QString& choice);
    void resultShown(const advice::Result& result);

    // Ends the visit when the idle time has passed since its last touch.
    void checkIdle(qint64 now);
    // Ends the visit at once (staff, the program's end).
    void end(Ending ending, qint64 now);

    bool inVisit() const { return inVisit_; }
    // When the visit ends unless touched again.
    qint64 idleDeadline() const { return lastTouch_ + settings_.idleMs; }

    // The method a screen belongs to; empty for the menu or an unknown name.
    static QString methodOfScreen(const QString& screen);

private:
    void finish(Ending ending, qint64 end);
    void add(const QString& method, const QString& kind, const QString& value, bool newResult);

    Settings settings_;
    Finished finished_;
    bool inVisit_ = false;
    Visit visit_;
    qint64 start_ = 0;
    qint64 lastTouch_ = 0;
    std::optional<qint64> tentative_; // outside a visit: the first tentative touch since the last
    QString lastMethodScreen_; // the method whose screens are on show; empty at the menu
    int blendResultsHere_ = 0;  // blend results since the recipe screen opened
};

} // namespace usage
