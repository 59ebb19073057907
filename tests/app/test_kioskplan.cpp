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
