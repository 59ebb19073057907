/*
 * Builds the shop's log lines for a kiosk's start, its end and each period's count, and keeps that
 * count. VisitTally counts visits from screen changes, along with idle returns. HourlyCount owns
 * one tally and a repeating timer that writes countLine for it and empties it, so each line covers
 * only its own period.
 */
#include "app/counterlog.h"

#include <utility>

// Info, not debug: a shop reads these in the journal without setting a rule.
Q_LOGGING_CATEGORY(lcCounter, "mirufone.counter", QtInfoMsg)

namespace app {

QString startLine(const KioskStartFacts& facts)
{
    // Zero or less shows as "never".
    const QString idle = facts.idleSeconds > 0 ? QStringLiteral("%1 s").arg(facts.idleSeconds) : QStringLiteral("never");
    // The factor keeps three decimals, e.g. 1.5 becomes "1.500".
    return QStringLiteral("kiosk started: version %1, platform %2, display %3 %4 x %5, factor %6, idle return %7")
        .arg(QStringLiteral(MIRUFONE_VERSION), facts.platform.isEmpty() ? QStringLiteral("(unknown)") : facts.platform,
             facts.displayName.isEmpty() ? QStringLiteral("(unnamed)") : facts.displayName)
        .arg(facts.displayPixels.width())
        .arg(facts.displayPixels.height())
        .arg(facts.factor, 0, 'f', 3)
        .arg(idle);
}

QString exitLine(const QString& how) { return QStringLiteral("kiosk ended by %1").arg(how); }

void VisitTally::screenOpened(bool isMenu)
{
    // Counted only on leaving the menu: menu, then A, then B makes one visit. onMenu_ starts true,
    // so the first screen other than the menu also counts.
    if (!isMenu && onMenu_)
        ++counts_.visits;
    onMenu_ = isMenu;
}

void VisitTally::idleReturned() { ++counts_.idleReturns; }

// Returns the counts and resets them in one step, so a visit that lands between the two cannot be
// lost.
VisitTally::Counts VisitTally::take() { return std::exchange(counts_, Counts{}); }

QString countLine(const VisitTally::Counts& counts, std::chrono::milliseconds period)
{
    using namespace std::chrono;
    // Whole minutes show as minutes, e.g. 3600000 ms as "60 min"; 1500 ms stays "1500 ms". One
    // visit is singular, 0 or 2 are plural.
    const QString span = period % minutes(1) == milliseconds(0) ? QStringLiteral("%1 min").arg(duration_cast<minutes>(period).count())
                                                                : QStringLiteral("%1 ms").arg(period.count());
    return QStringLiteral("in the last %1: %2 customer visit%3, %4 idle return%5")
        .arg(span)
        .arg(counts.visits)
        .arg(counts.visits == 1 ? QString() : QStringLiteral("s"))
        .arg(counts.idleReturns)
        .arg(counts.idleReturns == 1 ? QString() : QStringLiteral("s"));
}

HourlyCount::HourlyCount(std::chrono::milliseconds period, QObject* parent)
    : QObject(parent)
    , period_(period)
{
    timer_.setParent(this);
    // On the hour to the second, not within the few minutes a coarse timer may slip.
    timer_.setTimerType(period_ >= std::chrono::minutes(1) ? Qt::VeryCoarseTimer : Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &HourlyCount::report);
    // The timer repeats, so the first line comes one full period after construction.
    timer_.start(period_);
}

void HourlyCount::report() { qCInfo(lcCounter).noquote() << countLine(tally_.take(), period_); }

} // namespace app
