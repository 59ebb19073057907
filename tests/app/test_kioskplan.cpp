#include "app/kioskplan.h"

#include <gtest/gtest.h>

#include <algorithm>

using app::IdleStep;
using Phase = IdleStep::Phase;

// The factor is the largest that fits the 792 x 573 menu; the menu is then
// centred in the display's scaled pixels.
TEST(KioskFit, OneFactorFitsTheLargestScreenOnEveryDisplay)
{
    struct Case { QSize display; double ratio; double factor; double toolkit; QPoint menuAt; };
    const Case cases[] = {
        {{1024, 768}, 1, 1.29, 1.29, {0, 11}},
        {{1366, 768}, 1, 1.34, 1.34, {113, 0}},
        {{1920, 1080}, 1, 1.88, 1.88, {113, 0}},
        {{2560, 1440}, 1, 2.51, 2.51, {113, 0}},
        {{3840, 2160}, 1, 3.77, 3.77, {113, 0}},
        {{3840, 2160}, 2, 3.77, 1.88, {113, 0}}, // the display scales by 2 already
        {{1080, 1920}, 1, 1.36, 1.36, {0, 417}},
        {{640, 480}, 1, 0.81, 0.81, {0, 11}},    // smaller than the menu: below 1
        {{800, 450}, 1, 0.79, 0.79, {113, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.display.width() << "x" << c.display.height() << " ratio " << c.ratio);
        const app::KioskFit fit = app::fitToDisplay(c.display, c.ratio);
        EXPECT_NEAR(fit.factor, c.factor, 0.005);
        EXPECT_NEAR(fit.toolkitScale, c.toolkit, 0.005);
        // The menu fills the display along one side and fits along the other.
        EXPECT_TRUE(fit.area.width() == 792 || fit.area.height() == 573);
        EXPECT_GE(fit.area.width(), 792);
        EXPECT_GE(fit.area.height(), 573);
        const QPoint at = app::centredIn(fit.area, app::LargestScreen);
        EXPECT_NEAR(at.x(), c.menuAt.x(), 1);
        EXPECT_NEAR(at.y(), c.menuAt.y(), 1);
        // The narrower screens sit centred on the same middle.
        EXPECT_EQ(app::centredIn(fit.area, QSize(760, 573)).x(), (fit.area.width() - 760) / 2);
    }
}

// The toolkit rounds a window's size into scaled pixels and back: a window
// the size of the display must come back exactly that size, not a pixel past
// its edge.
TEST(KioskFit, AWindowTheSizeOfTheDisplayKeepsItsSize)
{
    const QSize displays[] = {{1024, 768}, {1366, 768}, {1920, 1080}, {2560, 1440}, {3840, 2160}, {1080, 1920},
                              {640, 480},  {800, 450},  {1280, 1024}, {1600, 900}, {2880, 1800}, {5120, 2880}};
    for (const QSize& display : displays) {
        for (const double ratio : {1.0, 1.25, 2.0}) {
            SCOPED_TRACE(testing::Message() << display.width() << "x" << display.height() << " ratio " << ratio);
            const app::KioskFit fit = app::fitToDisplay(display, ratio);
            const double largestFits = std::min(display.width() / 792.0, display.height() / 573.0);
            EXPECT_LE(fit.factor, largestFits);
            EXPECT_GT(fit.factor, largestFits * 0.995); // the screens lose half a percent at most
            const double factor = fit.toolkitScale * ratio; // as the toolkit multiplies it
            const QSize scaled(qRound(display.width() / factor), qRound(display.height() / factor));
            EXPECT_EQ(scaled, fit.area);
            EXPECT_EQ(QSize(qRound(scaled.width() * factor), qRound(scaled.height() * factor)), display);
        }
    }
}

TEST(KioskFit, NoDisplayOrNoRatioGivesFactorOne)
{
    for (const auto& [size, ratio] : {std::pair{QSize(), 1.0}, {QSize(0, 1080), 1.0}, {QSize(1920, 1080), 0.0}}) {
        const app::KioskFit fit = app::fitToDisplay(size, ratio);
        EXPECT_EQ(fit.factor, 1);
        EXPECT_EQ(fit.toolkitScale, 1);
    }
}

TEST(IdleStep, QuietThenCountdownThenReturn)
{
    struct Case { int seconds; qint64 idleMs; Phase phase; int shows; qint64 next; };
    const Case cases[] = {
        {90, 0, Phase::Quiet, 0, 70000},
        {90, 69000, Phase::Quiet, 0, 1000},
        {90, 69500, Phase::Quiet, 0, 1000},      // never looks again sooner than a second
        {90, 70000, Phase::Countdown, 20, 1000},
        {90, 70400, Phase::Countdown, 20, 1000},
        {90, 71000, Phase::Countdown, 19, 1000},
        {90, 89000, Phase::Countdown, 1, 1000},
        {90, 89999, Phase::Countdown, 1, 1000},
        {90, 90000, Phase::Return, 0, 0},
        {90, 500000, Phase::Return, 0, 0},
        // Under forty seconds the countdown takes the last half at most, in
        // whole seconds: the first half leaves the screen to the customer.
        {5, 0, Phase::Quiet, 0, 3000},
        {5, 2999, Phase::Quiet, 0, 1000},
        {5, 3000, Phase::Countdown, 2, 1000},
        {5, 4000, Phase::Countdown, 1, 1000},
        {5, 5000, Phase::Return, 0, 0},
        {10, 0, Phase::Quiet, 0, 5000},
        {10, 5000, Phase::Countdown, 5, 1000},
        {19, 9999, Phase::Quiet, 0, 1000},
        {19, 10000, Phase::Countdown, 9, 1000},
        {20, 0, Phase::Quiet, 0, 10000},
        {20, 10000, Phase::Countdown, 10, 1000},
        {21, 0, Phase::Quiet, 0, 11000},
        {39, 20000, Phase::Countdown, 19, 1000},
        {40, 19999, Phase::Quiet, 0, 1000},
        {40, 20000, Phase::Countdown, 20, 1000},
        {3600, 0, Phase::Quiet, 0, 3580000},
        {90, -5000, Phase::Quiet, 0, 70000},     // a clock that went back counts as fresh input
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, idle " << c.idleMs << " ms");
        const IdleStep step = app::idleStep(c.seconds, c.idleMs);
        EXPECT_EQ(step.phase, c.phase);
        EXPECT_EQ(step.secondsLeft, c.shows);
        if (c.phase != Phase::Return) {
            EXPECT_EQ(step.nextCheckMs, c.next);
            EXPECT_GE(step.nextCheckMs, app::ShortestCheckMs);
        }
    }
}

TEST(DisplayChange, AnotherSizeOrRatioOrAReturnStartsAgainNoDisplayWaits)
{
    using app::DisplayChange;
    const QSize fourK(3840, 2160);
    struct Case { QSize now; double ratio; bool gone; DisplayChange change; };
    const Case cases[] = {
        {fourK, 1, false, DisplayChange::Keep},
        {QSize(1920, 1080), 1, false, DisplayChange::StartAgain},
        {QSize(2160, 3840), 1, false, DisplayChange::StartAgain}, // turned to portrait
        {fourK, 2, false, DisplayChange::StartAgain},             // the desktop's scale changed
        {fourK, 1, true, DisplayChange::StartAgain},              // unplugged and back
        {QSize(), 1, false, DisplayChange::Wait},                  // no output at all
        {QSize(0, 2160), 1, true, DisplayChange::Wait},
        {fourK, 0, false, DisplayChange::Wait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.now.width() << "x" << c.now.height() << " at " << c.ratio
                                        << (c.gone ? ", gone meanwhile" : ""));
        EXPECT_EQ(app::displayChange(fourK, 1, c.now, c.ratio, c.gone), c.change);
    }
}

// The take-home code lies beside the largest screen or below it, never over
// it, in modules of a whole number of device pixels, at least 4 and at least
// two screen pixels, at every size of the fit table.
TEST(TakeHomeRoom, BesideOrBelowTheScreensInWholeModules)
{
    enum Side { None, Right, Below };
    struct Case { QSize display; double ratio; Side side; int largestVersion; };
    const Case cases[] = {
        {{1024, 768}, 1, None, 0},    // 27 pixels below, none beside
        {{1366, 768}, 1, Right, 3},   // 153 pixels beside
        {{1920, 1080}, 1, Right, 7},  // 214 beside: 53 modules of 4
        {{2560, 1440}, 1, Right, 8},  // 285 beside: 57 modules of 5
        {{3840, 2160}, 1, Right, 9},  // 428 beside: 61 modules of 7
        {{3840, 2160}, 2, Right, 9},
        {{1080, 1920}, 1, Below, 21}, // 570 below, 131 of them for the caption
        {{640, 480}, 1, None, 0},
        {{800, 450}, 1, None, 0},     // 43 beside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.display.width() << "x" << c.display.height() << " ratio " << c.ratio);
        const app::KioskFit fit = app::fitToDisplay(c.display, c.ratio);
        const app::TakeHomeRoom room = app::takeHomeRoom(c.display, fit);
        EXPECT_EQ(room.largestVersion, c.largestVersion);
        const QPoint at = app::centredIn(fit.area, app::LargestScreen);
        const QRectF screen(QPointF(at) * fit.factor, QSizeF(app::LargestScreen) * fit.factor);
        if (c.side == Right) {
            EXPECT_GE(room.area.left(), screen.right());
        } else if (c.side == Below) {
            EXPECT_GE(room.area.top(), screen.bottom());
        }
        EXPECT_GE(room.smallestModule, 4);
        EXPECT_GE(room.smallestModule, int(2 * fit.factor));
        for (int version = 1; version <= room.largestVersion; ++version) {
            const app::TakeHomePlace place = app::placeTakeHome(room, version);
            SCOPED_TRACE(testing::Message() << "version " << version);
            ASSERT_GE(place.module, room.smallestModule);
            EXPECT_EQ(place.code.width(), (25 + 4 * version) * place.module);
            EXPECT_EQ(place.code.height(), place.code.width());
            EXPECT_TRUE(room.area.contains(place.code));
            EXPECT_TRUE(room.area.contains(place.caption));
            EXPECT_FALSE(QRectF(place.code).intersects(screen));
            EXPECT_FALSE(QRectF(place.caption).intersects(screen));
            EXPECT_FALSE(place.caption.intersects(place.code));
            EXPECT_TRUE(QRect(QPoint(), c.display).contains(place.code));
        }
        EXPECT_EQ(app::placeTakeHome(room, room.largestVersion + 1).module, 0);
    }
    // At 1920 x 1080: version 7 in modules of 4 pixels.
    const app::TakeHomeRoom hd = app::takeHomeRoom({1920, 1080}, app::fitToDisplay({1920, 1080}, 1));
    EXPECT_EQ(app::placeTakeHome(hd, 7).module, 4);
    EXPECT_EQ(app::placeTakeHome(hd, 1).module, 7); // a small code takes larger modules
    EXPECT_EQ(app::takeHomeRoom({}, app::KioskFit{}).largestVersion, 0);
}
// With a take-home code the screens make room for it on every display of the
// fit table: centred where the surround holds it, else against the left edge
// (or the top) so that the room gathers on the other side, else smaller, one
// factor that keeps the window's size exact, never under 1. Without a code
// the plan is the full fit, centred.
TEST(KioskPlan, ScreensMakeRoomForTheCodeDownToFactorOne)
{
    using app::ScreensAt;
    struct Case { QSize display; int version; ScreensAt at; double factor; };
    const Case cases[] = {
        {{1920, 1080}, 3, ScreensAt::Centre, 1.885}, // 214 pixels beside: room enough centred
        {{1366, 768}, 3, ScreensAt::Centre, 1.340},
        {{1080, 1920}, 3, ScreensAt::Centre, 1.364}, // below
        {{3840, 2160}, 9, ScreensAt::Centre, 3.769},
        {{1366, 768}, 4, ScreensAt::Left, 1.340},    // 153 centred, 306 at the left edge
        {{1280, 720}, 3, ScreensAt::Left, 1.257},
        {{1280, 800}, 3, ScreensAt::Left, 1.396},
        {{1920, 1080}, 9, ScreensAt::Left, 1.885},
        {{1280, 1024}, 3, ScreensAt::Left, 1.429},   // 5:4: smaller, room for 148 pixels at the right
        {{1280, 1024}, 4, ScreensAt::Left, 1.409},
        {{1280, 800}, 9, ScreensAt::Left, 1.308},
        {{1024, 768}, 3, ScreensAt::Left, 1.105},
        {{792, 817}, 3, ScreensAt::Top, 1.0},        // taller than wide: below, at factor 1 just
        {{940, 573}, 3, ScreensAt::Left, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.display.width() << "x" << c.display.height() << " version " << c.version);
        const app::KioskPlan plan = app::planKiosk(c.display, 1, c.version);
        ASSERT_TRUE(plan.fits);
        EXPECT_EQ(plan.at, c.at);
        EXPECT_NEAR(plan.fit.factor, c.factor, 0.0015);
        EXPECT_GE(plan.fit.factor, 1);
        EXPECT_LE(plan.fit.factor, app::fitToDisplay(c.display, 1).factor);
        // Exact through the toolkit's rounding, as the full fit is.
        const QSize scaled(qRound(c.display.width() / plan.fit.factor), qRound(c.display.height() / plan.fit.factor));
        EXPECT_EQ(scaled, plan.fit.area);
        EXPECT_EQ(QSize(qRound(scaled.width() * plan.fit.factor), qRound(scaled.height() * plan.fit.factor)), c.display);
        // The largest screen whole on the display, and the code beside it.
        const QPoint at = app::placeIn(plan.fit.area, app::LargestScreen, plan.at);
        const QRectF screen(QPointF(at) * plan.fit.factor, QSizeF(app::LargestScreen) * plan.fit.factor);
        EXPECT_TRUE(QRectF(QPointF(), QSizeF(c.display)).contains(screen));
        const app::TakeHomeRoom room = app::takeHomeRoom(c.display, plan.fit, plan.at);
        EXPECT_EQ(room.area, plan.room.area);
        ASSERT_GE(room.largestVersion, c.version);
        const app::TakeHomePlace place = app::placeTakeHome(room, c.version);
        ASSERT_GT(place.module, 0);
        EXPECT_FALSE(QRectF(place.code).intersects(screen));
        EXPECT_FALSE(QRectF(place.caption).intersects(screen));
        EXPECT_TRUE(QRect(QPoint(), c.display).contains(place.code.united(place.caption)));
        if (plan.at == ScreensAt::Left) {
            EXPECT_EQ(at.x(), 0);
        } else if (plan.at == ScreensAt::Top) {
            EXPECT_EQ(at.y(), 0);
        }
        // Not a step larger: the screens are no smaller than they must be.
        if (plan.at != ScreensAt::Centre && plan.fit.factor < app::fitToDisplay(c.display, 1).factor - 0.01) {
            const app::KioskFit larger = app::fitAtMost(c.display, 1, plan.fit.factor + 0.005);
            EXPECT_LT(app::takeHomeRoom(c.display, larger, ScreensAt::Left).largestVersion, c.version);
            EXPECT_LT(app::takeHomeRoom(c.display, larger, ScreensAt::Top).largestVersion, c.version);
        }
    }

    // Under factor 1 there is no room: the full fit, centred, and not fitting.
    for (const QSize display : {QSize(800, 600), QSize(640, 480), QSize(939, 640), QSize(792, 816)}) {
        SCOPED_TRACE(testing::Message() << display.width() << "x" << display.height());
        const app::KioskPlan plan = app::planKiosk(display, 1, 3);
        EXPECT_FALSE(plan.fits);
        EXPECT_EQ(plan.at, ScreensAt::Centre);
        EXPECT_EQ(plan.fit.factor, app::fitToDisplay(display, 1).factor);
    }
    // Without a code, or with no display: the full fit, centred.
    for (const QSize display : {QSize(1280, 1024), QSize(1024, 768), QSize(640, 480), QSize()}) {
        const app::KioskPlan plan = app::planKiosk(display, 1, 0);
        EXPECT_TRUE(plan.fits);
        EXPECT_EQ(plan.at, ScreensAt::Centre);
        EXPECT_EQ(plan.fit.factor, app::fitToDisplay(display, 1).factor);
        EXPECT_EQ(plan.fit.area, app::fitToDisplay(display, 1).area);
    }
    EXPECT_FALSE(app::planKiosk({}, 1, 3).fits);
    // A display that scales by 2 already: the same factor over the display's
    // pixels, half of it for the toolkit.
    const app::KioskPlan doubled = app::planKiosk({2560, 2048}, 2, 3);
    EXPECT_EQ(doubled.at, ScreensAt::Left);
    EXPECT_NEAR(doubled.fit.toolkitScale * 2, doubled.fit.factor, 1e-9);
}

// Centred as before; against an edge, centred along it.
TEST(KioskPlan, ScreensAtAnEdgeStayCentredAlongIt)
{
    const QSize area(1019, 573);
    const QSize narrow(760, 573);
    EXPECT_EQ(app::placeIn(area, narrow, app::ScreensAt::Centre), app::centredIn(area, narrow));
    EXPECT_EQ(app::placeIn(area, narrow, app::ScreensAt::Left), QPoint(0, 0));
    EXPECT_EQ(app::placeIn(QSize(900, 700), narrow, app::ScreensAt::Left), QPoint(0, 63));
    EXPECT_EQ(app::placeIn(QSize(900, 700), narrow, app::ScreensAt::Top), QPoint(70, 0));
}
