/*
 * Turns what happens at one counter into Visit records. Touches open a visit and keep it alive,
 * screen openings and results add the methods used and the items shown, and idleness or an
 * explicit end closes it. The closed visit is then handed to the Finished callback. All times are
 * caller-supplied milliseconds from a single clock, and only the visit's start is converted to
 * wall-clock time. The helper functions turn endings and outcomes into the words that are stored,
 * and shown bases into a bit mask.
 */
#include "usage/tracker.h"

#include "advice/resultboard.h"
#include "advice/takehome.h"
#include "character/builtin.h"

#include <QUuid>

namespace usage {
namespace {

// An offset of -330 minutes gives "-05:30" after the minutes; seconds are dropped.
QString startText(const QDateTime& when)
{
    // Minutes only: a visit's time is kept no finer than that.
    const int offset = when.offsetFromUtc() / 60;
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm"))
        + QStringLiteral("%1%2:%3")
              .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
              .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
              .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
}

// 7 gives "07"; recommendedBases turns such values back into numbers with toInt.
QString baseText(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

const QString RecipeScreen = QStringLiteral("BlendixFormula");

} // namespace

// End, and any value outside the listed cases, gives "end".
QString endingWord(Ending ending)
{
    switch (ending) {
    case Ending::Idle: return QStringLiteral("idle");
    case Ending::Staff: return QStringLiteral("staff");
    case Ending::End: break;
    }
    return QStringLiteral("end");
}

QString outcomeWord(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Finished: return QStringLiteral("finished");
    case Outcome::WalkedAway: return QStringLiteral("walked_away");
    case Outcome::None: break;
    }
    return QStringLiteral("none");
}

// Sets bit n for each base n named by a base or blend item. For example, bases 3 and 5 give 8 | 32
// = 40. A base named twice sets one bit, and a number outside 1 to BaseCount is ignored, so bit 0
// stays clear.
int recommendedBases(const Visit& visit)
{
    int bits = 0;
    for (const ShownItem& item : visit.shown)
        if (item.kind == QLatin1String("base") || item.kind == QLatin1String("blend2")
            || item.kind == QLatin1String("blend3")) {
            const int number = item.value.toInt();
            if (number >= 1 && number <= character::BaseCount)
                bits |= 1 << number;
        }
    return bits;
}

VisitTracker::VisitTracker(Settings settings, Finished finished)
    : settings_(std::move(settings)), finished_(std::move(finished))
{
}

// Both blend screens map to the blend method; a screen that belongs to no method gives an empty
// string.
QString VisitTracker::methodOfScreen(const QString& screen)
{
    using advice::Method;
    if (screen == QLatin1String("frmSeikaku"))
        return advice::methodKey(Method::Questionnaire);
    if (screen == QLatin1String("frmCharactor"))
        return advice::methodKey(Method::Impression);
    if (screen == QLatin1String("frmLucky"))
        return advice::methodKey(Method::Lucky);
    if (screen == QLatin1String("BlendixPlofile") || screen == RecipeScreen)
        return advice::methodKey(Method::Blend);
    return {};
}

void VisitTracker::touch(qint64 now)
{
    if (!inVisit_) {
        // A tentative touch less than idleMs before this one moves the start back. For example,
        // tentative at 1000, touch at 4000 and idleMs 60000 give start 1000, with the wall-clock
        // start set 3000 ms earlier.
        const qint64 start = tentative_ && now - *tentative_ < settings_.idleMs ? *tentative_ : now;
        inVisit_ = true;
        visit_ = {};
        visit_.id = settings_.newId ? settings_.newId() : QUuid::createUuid().toString(QUuid::WithoutBraces);
        visit_.counter = settings_.counter;
        const QDateTime wall = settings_.wallClock ? settings_.wallClock() : QDateTime::currentDateTime();
        visit_.started = startText(wall.addMSecs(start - now));
        start_ = start;
    }
    // Cleared whether or not a visit began, so a tentative touch counts at most once.
    tentative_.reset();
    lastTouch_ = now;
}

// Extends a visit that is already running but never starts one. Outside a visit it keeps the
// earliest tentative time until that time is idleMs old.
void VisitTracker::tentativeTouch(qint64 now)
{
    if (inVisit_)
        lastTouch_ = now;
    else if (!tentative_ || now - *tentative_ >= settings_.idleMs)
        tentative_ = now;
}

void VisitTracker::screenOpened(const QString& screen, qint64)
{
    // blendResultsHere_ counts results only while the recipe screen stays open.
    if (screen != RecipeScreen)
        blendResultsHere_ = 0;
    const QString method = methodOfScreen(screen);
    // lastMethodScreen_ is updated even outside a visit, so going from BlendixPlofile to
    // BlendixFormula records "blend" only once.
    if (inVisit_ && !method.isEmpty() && method != lastMethodScreen_)
        visit_.methods << method;
    lastMethodScreen_ = method;
}

void VisitTracker::add(const QString& method, const QString& kind, const QString& value, bool newResult)
{
    // A method left on show by the last visit is used by this one once it
    // shows something.
    if (visit_.methods.isEmpty() || visit_.methods.constLast() != method)
        visit_.methods << method;
    // For example, the first item is result 1, position 1. An item that continues the result
    // becomes result 1, position 2, and the next new result becomes result 2, position 1.
    const int result = visit_.shown.isEmpty() ? 1 : visit_.shown.constLast().result + (newResult ? 1 : 0);
    const int position = newResult || visit_.shown.isEmpty() ? 1 : visit_.shown.constLast().position + 1;
    visit_.shown.append({result, position, method, kind, value});
}

void VisitTracker::chosen(advice::Method method, const QString& choice)
{
    // A tile choice always opens a new result.
    if (inVisit_)
        add(advice::methodKey(method), QStringLiteral("tile"), choice, true);
}

void VisitTracker::resultShown(const advice::Result& result)
{
    if (!inVisit_)
        return;
    const QString method = advice::methodKey(result.method);
    bool first = true;
    auto item = [&](const QString& kind, const QString& value) {
        add(method, kind, value, first);
        first = false;
    };
    if (result.method == advice::Method::Blend) {
        // First, partner, third: the two-base mix and the three-base mix.
        const qsizetype count = result.bases.size();
        // For bases 4, 9 and 2 this gives blend2 04 and 09, then blend3 04, 09 and 02.
        for (qsizetype i = 0; i < std::min<qsizetype>(count, 2); ++i)
            item(QStringLiteral("blend2"), baseText(result.bases[i].number));
        if (count >= 3)
            for (qsizetype i = 0; i < 3; ++i)
                item(QStringLiteral("blend3"), baseText(result.bases[i].number));
        // The recipe screen proposes a famous perfume as it opens; any later
        // one the customer picked.
        item(QStringLiteral("famous"), blendResultsHere_ > 0 ? QStringLiteral("yes") : QStringLiteral("no"));
        // Every later result on this screen is marked as a famous perfume the customer picked.
        ++blendResultsHere_;
    } else {
        for (const advice::Base& base : result.bases)
            item(QStringLiteral("base"), baseText(base.number));
        // The questionnaire's perfumes belong to its bases; only the
        // impression screen shows a perfume's picture.
        if (result.method == advice::Method::Impression)
            for (const QString& perfume : result.perfumes)
                item(QStringLiteral("perfume"), perfume);
    }
    // Only a result that added at least one item marks the visit finished; a blend result always
    // adds its famous item.
    if (!first)
        visit_.outcome = Outcome::Finished;
}

void VisitTracker::checkIdle(qint64 now)
{
    // Closes the visit at the last touch, so the idle wait is not counted in its seconds.
    if (inVisit_ && now - lastTouch_ >= settings_.idleMs)
        finish(Ending::Idle, lastTouch_);
}

void VisitTracker::end(Ending ending, qint64 now)
{
    // Cleared even when no visit is running, so a tentative touch cannot backdate a visit after an
    // explicit end.
    tentative_.reset();
    if (inVisit_)
        finish(ending, now);
}

void VisitTracker::finish(Ending ending, qint64 end)
{
    inVisit_ = false;
    visit_.ending = ending;
    // Whole seconds, rounded down; an end before the start counts as 0.
    visit_.seconds = int(std::max<qint64>(0, end - start_) / 1000);
    if (visit_.outcome != Outcome::Finished)
        visit_.outcome = ending == Ending::Idle && !visit_.methods.isEmpty() ? Outcome::WalkedAway : Outcome::None;
    Visit done = std::move(visit_);
    // Reset so that no field of this visit leaks into the next one.
    visit_ = {};
    if (finished_)
        finished_(std::move(done));
}

} // namespace usage
