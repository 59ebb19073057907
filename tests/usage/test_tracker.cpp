// What a visit is made of: the tracker told of touches, screens and results.
#include "advice/resultboard.h"
#include "usage/tracker.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using advice::Method;
using usage::Ending;
using usage::Outcome;
using usage::ShownItem;
using usage::Visit;
using usage::VisitTracker;

namespace {

class Tracking : public ::testing::Test {
protected:
    Tracking()
        : tracker({QStringLiteral("counter-1"), 90'000,
                   [this] { return wallClock; },
                   [this] { return QStringLiteral("visit-%1").arg(++ids); }},
                  [this](Visit visit) { visits.append(std::move(visit)); })
    {
    }

    void at(qint64 seconds) { now = seconds * 1000; }
    void touch(qint64 seconds)
    {
        at(seconds);
        tracker.touch(now);
    }
    void tentative(qint64 seconds)
    {
        at(seconds);
        tracker.tentativeTouch(now);
    }
    void open(const char* screen) { tracker.screenOpened(QString::fromLatin1(screen), now); }
    void idleAt(qint64 seconds)
    {
        at(seconds);
        tracker.checkIdle(now);
    }

    QDateTime wallClock{QDate(2026, 12, 14), QTime(10, 32, 59), QTimeZone(9 * 3600)};
    int ids = 0;
    qint64 now = 0;
    QList<Visit> visits;
    VisitTracker tracker;
};

advice::Result bases(Method method, std::initializer_list<int> numbers, QStringList perfumes = {})
{
    advice::Result result{method, {}, perfumes};
    for (int n : numbers)
        result.bases.append({n, QStringLiteral("name %1").arg(n)});
    return result;
}

} // namespace

// The questionnaire's three bases, never its perfumes; the time to the minute
// with its offset; the length up to the last touch.
TEST_F(Tracking, AFinishedQuestionnaire)
{
    open("frmIndexPage");
    touch(100);
    open("frmSeikaku");
    touch(130);
    tracker.resultShown(bases(Method::Questionnaire, {2, 15, 24}, {QStringLiteral("Pleasures")}));
    idleAt(219);
    EXPECT_TRUE(visits.isEmpty()) << "ended before the idle time";
    idleAt(220);
    ASSERT_EQ(visits.size(), 1);
    const Visit& v = visits[0];
    EXPECT_EQ(v.id, QStringLiteral("visit-1"));
    EXPECT_EQ(v.counter, QStringLiteral("counter-1"));
    EXPECT_EQ(v.started, QStringLiteral("2026-12-14T10:32+09:00"));
    EXPECT_EQ(v.seconds, 30);
    EXPECT_EQ(v.methods, QStringList{QStringLiteral("questionnaire")});
    EXPECT_EQ(v.ending, Ending::Idle);
    EXPECT_EQ(v.outcome, Outcome::Finished);
    const QList<ShownItem> expected{
        {1, 1, QStringLiteral("questionnaire"), QStringLiteral("base"), QStringLiteral("02")},
        {1, 2, QStringLiteral("questionnaire"), QStringLiteral("base"), QStringLiteral("15")},
        {1, 3, QStringLiteral("questionnaire"), QStringLiteral("base"), QStringLiteral("24")},
    };
    EXPECT_EQ(v.shown, expected);
    EXPECT_FALSE(tracker.inVisit());
}

// How a visit ends, and so what it came to.
TEST_F(Tracking, EndingsAndOutcomes)
{
    struct Case {
        const char* what;
        const char* screen; // opened after the first touch; null: the menu only
        bool result;
        Ending ending;
        Outcome outcome;
    };
    const Case cases[] = {
        {"a method, no result, idle", "frmLucky", false, Ending::Idle, Outcome::WalkedAway},
        {"the menu only, idle", nullptr, false, Ending::Idle, Outcome::None},
        {"a method, no result, staff", "frmLucky", false, Ending::Staff, Outcome::None},
        {"a method, no result, program end", "BlendixPlofile", false, Ending::End, Outcome::None},
        {"a result, staff", "frmLucky", true, Ending::Staff, Outcome::Finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        visits.clear();
        open("frmIndexPage");
        touch(1000);
        if (c.screen)
            open(c.screen);
        touch(1010);
        if (c.result)
            tracker.resultShown(bases(Method::Lucky, {7}));
        if (c.ending == Ending::Idle) {
            idleAt(1100);
        } else {
            at(1040);
            tracker.end(c.ending, now);
        }
        ASSERT_EQ(visits.size(), 1);
        EXPECT_EQ(visits[0].ending, c.ending);
        EXPECT_EQ(visits[0].outcome, c.outcome);
        EXPECT_EQ(visits[0].seconds, c.ending == Ending::Idle ? 10 : 40);
    }
}

// What may be staff ending the program (a modifier key alone, the press that
// holds the end button) starts no visit: ended there, nothing is written. A
// customer's touch within the idle time after it starts the visit from it;
// one later starts it from itself. Within a visit it is a touch, and staff
// ending that visit end it as ever.
TEST_F(Tracking, WhatMayBeStaffEndingStartsNoVisit)
{
    tentative(100); // Ctrl
    tentative(101); // Alt, then Q
    tracker.end(Ending::Staff, now);
    tentative(200); // the end button, held
    at(203);
    tracker.end(Ending::Staff, now);
    tentative(300);
    at(300);
    tracker.end(Ending::End, now);
    EXPECT_TRUE(visits.isEmpty());
    EXPECT_FALSE(tracker.inVisit());

    // 10:33:02 at the touch, five seconds after the key: the visit began at 10:32.
    wallClock = QDateTime(QDate(2026, 12, 14), QTime(10, 33, 2), QTimeZone(9 * 3600));
    tentative(1000);
    touch(1005);
    idleAt(1095);
    ASSERT_EQ(visits.size(), 1);
    EXPECT_EQ(visits[0].started, QStringLiteral("2026-12-14T10:32+09:00"));
    EXPECT_EQ(visits[0].seconds, 5);

    tentative(2000);
    touch(2090);
    idleAt(2180);
    ASSERT_EQ(visits.size(), 2);
    EXPECT_EQ(visits[1].started, QStringLiteral("2026-12-14T10:33+09:00"));
    EXPECT_EQ(visits[1].seconds, 0);

    touch(3000);
    tentative(3080);
    idleAt(3169);
    EXPECT_EQ(visits.size(), 2) << "the tentative touch did not keep the visit going";
    at(3170);
    tracker.end(Ending::Staff, now);
    ASSERT_EQ(visits.size(), 3);
    EXPECT_EQ(visits[2].ending, Ending::Staff);
    EXPECT_EQ(visits[2].seconds, 170);
}

// Back to the menu and on to another method is the same visit; each method
// counts once for each time it is opened from the menu, however many of its
// screens follow. Tiles, bases and perfumes in the order shown.
TEST_F(Tracking, SeveralMethodsInOneVisit)
{
    open("frmIndexPage");
    touch(10);
    open("frmLucky");
    tracker.resultShown(bases(Method::Lucky, {15}));
    open("frmIndexPage");
    open("frmCharactor");
    tracker.chosen(Method::Impression, QStringLiteral("Showy"));
    tracker.resultShown(bases(Method::Impression, {12}));
    tracker.resultShown(bases(Method::Impression, {}, {QStringLiteral("Opium")}));
    open("frmIndexPage");
    open("BlendixPlofile");
    open("BlendixFormula");
    open("BlendixPlofile");
    open("frmIndexPage");
    open("frmLucky");
    touch(50);
    tracker.end(Ending::End, 60'000);
    ASSERT_EQ(visits.size(), 1);
    EXPECT_EQ(visits[0].methods, QStringList({QStringLiteral("lucky"), QStringLiteral("impression"),
                                              QStringLiteral("blend"), QStringLiteral("lucky")}));
    const QList<ShownItem> expected{
        {1, 1, QStringLiteral("lucky"), QStringLiteral("base"), QStringLiteral("15")},
        {2, 1, QStringLiteral("impression"), QStringLiteral("tile"), QStringLiteral("Showy")},
        {3, 1, QStringLiteral("impression"), QStringLiteral("base"), QStringLiteral("12")},
        {4, 1, QStringLiteral("impression"), QStringLiteral("perfume"), QStringLiteral("Opium")},
    };
    EXPECT_EQ(visits[0].shown, expected);
    EXPECT_EQ(visits[0].seconds, 50);
}

// The recipe screen proposes a famous perfume as it opens (told before it is
// shown); one picked after that is the customer's choice. Opened again, the
// first proposal is the screen's once more.
TEST_F(Tracking, TheBlendsMixesAndWhetherAFamousPerfumeWasChosen)
{
    open("frmIndexPage");
    touch(10);
    open("BlendixPlofile");
    tracker.resultShown(bases(Method::Blend, {12, 1, 20}));
    open("BlendixFormula");
    tracker.resultShown(bases(Method::Blend, {3, 4, 5}));
    open("BlendixPlofile");
    tracker.resultShown(bases(Method::Blend, {12, 1, 20}));
    open("BlendixFormula");
    tracker.end(Ending::Staff, 20'000);
    ASSERT_EQ(visits.size(), 1);
    QStringList rows;
    for (const ShownItem& item : visits[0].shown)
        rows << QStringLiteral("%1.%2 %3 %4").arg(item.result).arg(item.position).arg(item.kind, item.value);
    EXPECT_EQ(rows.join(QLatin1Char('|')),
              QStringLiteral("1.1 blend2 12|1.2 blend2 01|1.3 blend3 12|1.4 blend3 01|1.5 blend3 20|1.6 famous no|"
                             "2.1 blend2 03|2.2 blend2 04|2.3 blend3 03|2.4 blend3 04|2.5 blend3 05|2.6 famous yes|"
                             "3.1 blend2 12|3.2 blend2 01|3.3 blend3 12|3.4 blend3 01|3.5 blend3 20|3.6 famous no"));
    EXPECT_EQ(visits[0].methods, QStringList{QStringLiteral("blend")});
}

// Nothing happens between visits; a new visit is new in every part. One that
// starts on a method's screen (the desk program left there) has used that
// method once it shows something there.
TEST_F(Tracking, BetweenVisits)
{
    open("frmLucky");
    tracker.resultShown(bases(Method::Lucky, {3}));
    tracker.chosen(Method::Impression, QStringLiteral("Fresh"));
    idleAt(5000);
    tracker.end(Ending::End, 5'000'000);
    EXPECT_TRUE(visits.isEmpty());

    touch(6000);
    idleAt(6090);
    wallClock = QDateTime(QDate(2026, 1, 2), QTime(23, 59, 1), QTimeZone(-(3 * 3600 + 30 * 60)));
    touch(7000);
    tracker.resultShown(bases(Method::Lucky, {9}));
    idleAt(7090);
    ASSERT_EQ(visits.size(), 2);
    EXPECT_TRUE(visits[0].methods.isEmpty());
    EXPECT_EQ(visits[0].outcome, Outcome::None);
    EXPECT_EQ(visits[1].methods, QStringList{QStringLiteral("lucky")});
    EXPECT_TRUE(visits[0].shown.isEmpty());
    EXPECT_EQ(visits[1].id, QStringLiteral("visit-2"));
    EXPECT_EQ(visits[1].started, QStringLiteral("2026-01-02T23:59-03:30"));
    EXPECT_EQ(visits[1].shown.size(), 1);
    EXPECT_EQ(visits[1].shown[0].result, 1);
}

TEST(TrackerScreens, EachScreenBelongsToItsMethod)
{
    EXPECT_EQ(VisitTracker::methodOfScreen(QStringLiteral("frmSeikaku")), QStringLiteral("questionnaire"));
    EXPECT_EQ(VisitTracker::methodOfScreen(QStringLiteral("frmCharactor")), QStringLiteral("impression"));
    EXPECT_EQ(VisitTracker::methodOfScreen(QStringLiteral("frmLucky")), QStringLiteral("lucky"));
    EXPECT_EQ(VisitTracker::methodOfScreen(QStringLiteral("BlendixPlofile")), QStringLiteral("blend"));
    EXPECT_EQ(VisitTracker::methodOfScreen(QStringLiteral("BlendixFormula")), QStringLiteral("blend"));
    EXPECT_EQ(VisitTracker::methodOfScreen(QStringLiteral("frmIndexPage")), QString());
}
