// The take-home code in kiosk mode, on the offscreen 3840 x 2160 display.
#include "app/kiosk.h"
#include "app/takehomecode.h"
#include "blend/blendstore.h"
#include "lucky/randomsource.h"
#include "forms/navigator.h"
#include "advice/takehome.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using forms::navigator;
using forms::ScreenId;
using testutil::control;

namespace {

// Each test builds its own KioskWindow through start(), drives it with real mouse clicks, and then
// reads the take-home code widget back by its object name. TearDown closes the navigator's screens
// first and resets the window after that. flushDeletes runs last, so objects released by both
// steps are gone before the next test starts.
class TakeHome : public ::testing::Test {
protected:
    void TearDown() override
    {
        navigator().closeAll();
        window.reset();
        testutil::flushDeletes();
    }

    // The clock reads nowMs on each call, so the idle test moves time forward by changing that
    // field instead of waiting. endProgram does nothing, so an end request cannot stop the test
    // run. idleSeconds of 90 matches the 90 one-second steps in TheCodeGoesWithTheResult. With
    // takeHome false no TakeHomeCode child exists at all.
    void start(bool takeHome, const QString& urlTemplate = {}, app::ScreensAt screensAt = app::ScreensAt::Centre)
    {
        app::KioskWindow::Settings settings;
        settings.idleSeconds = 90;
        settings.clock = [this] { return nowMs; };
        settings.endProgram = [] {};
        settings.state = &testutil::runState();
        settings.takeHome = takeHome;
        settings.takeHomeTemplate = urlTemplate;
        settings.screensAt = screensAt;
        window = std::make_unique<app::KioskWindow>(std::move(settings), QGuiApplication::primaryScreen());
        testutil::open(ScreenId::IndexPage);
    }

    // The widget is looked up again on every call and is null when none exists. shown() then gives
    // an empty text, so the emptiness checks hold both with and without a code widget.
    app::TakeHomeCode* code() const { return window->findChild<app::TakeHomeCode*>(QStringLiteral("takeHomeCode")); }
    QString shown() const { return code() ? code()->text() : QString(); }

public:
    // The flush after the click matters when the click replaces the current screen: the old screen
    // is gone before the next control lookup.
    void click(const QString& name)
    {
        QTest::mouseClick(control(name), Qt::LeftButton);
        testutil::flushDeletes();
    }
    // The click lands on the centre of the row's visual rectangle in the viewport, so the list's
    // own mouse handling picks the entry, as it would for a user.
    void clickEntry(const QString& list, int row)
    {
        auto* w = control<QListWidget>(list);
        QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(w->item(row)).center());
    }
    // setCurrentIndex alone never emits QComboBox::activated, which Qt sends only for user
    // choices. The signal is emitted by hand so the screen's pick handler runs.
    void pickFamousPerfume(int entry)
    {
        auto* box = control<QComboBox>(QStringLiteral("cboBase"));
        box->setCurrentIndex(entry);
        emit box->activated(entry);
    }

    std::unique_ptr<app::KioskWindow> window;
    // Each idle step adds 1000 ms to this starting value.
    qint64 nowMs = 1000000;
};

// One result to reach: a label for SCOPED_TRACE, the screen to open, the clicks that produce the
// result, and the exact text the code must carry, in UTF-16.
struct Visit {
    const char* what;
    ScreenId screen;
    std::function<void(TakeHome&)> act;
    const char16_t* text;
};

} // namespace

// Each result puts its code beside the screen, modules of whole device pixels
// on the display exactly as encoded, the screen untouched.
TEST_F(TakeHome, EachResultShowsItsCodeBesideTheScreen)
{
    start(true);
    const Visit visits[] = {
        {"questionnaire", ScreenId::Seikaku, [](TakeHome& t) { t.click(QStringLiteral("cmdKakunin")); },
         u"性格とかおり\n02 ソフィエル\n15 オーレリナ\n24 ニコレッタ\nPleasures\nAlliage\nCoco"},
        {"impression tile", ScreenId::Charactor, [](TakeHome& t) { t.click(QStringLiteral("Command4")); },
         u"キャラクターによる選択\n12 ヴェリーナ"},
        {"impression perfume", ScreenId::Charactor,
         [](TakeHome& t) {
             t.click(QStringLiteral("Command4"));
             t.clickEntry(QStringLiteral("List2"), 1);
         },
         u"キャラクターによる選択\nOpium"},
        {"lucky", ScreenId::Lucky,
         [](TakeHome& t) {
             t.click(QStringLiteral("cmdStart"));
             t.click(QStringLiteral("cmdStop"));
         },
         u"ラッキーフレグランス\n15 オーレリナ"},
        {"blend", ScreenId::Formula, [](TakeHome& t) { t.pickFamousPerfume(11); },
         u"おすすめの配合\n12 ヴェリーナ + 01 ルミナーレ (+ 20 ヴァルダン)\nChanel No,5"},
    };
    // Resetting the random source makes the lucky draw give the same result each time. The blend
    // state is cleared and given the neutral profile so the recipe screen computes the same
    // proposal on every pass.
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.what);
        testutil::program().random.reset();
        testutil::blendState() = blend::BlendState{};
        testutil::blendState().UserProfile = {5, 5, 5, 5, 5}; // as the profiling screen opens
        testutil::open(visit.screen);
        // Only the recipe screen may already show a code before any action; the others must start
        // empty.
        EXPECT_TRUE(shown().isEmpty() || visit.screen == ScreenId::Formula);
        visit.act(*this);
        ASSERT_NE(code(), nullptr);
        EXPECT_EQ(shown(), QString::fromUtf16(visit.text));

        // The form's position and size are scaled by the device pixel ratio, so the screen and the
        // code are compared in device pixels. The code's left edge must be at or right of the
        // screen's right edge.
        const app::TakeHomePlace place = code()->place();
        const double ratio = window->devicePixelRatioF();
        forms::Form* form = navigator().current();
        const QRectF screen(QPointF(form->pos()) * ratio, QSizeF(form->size()) * ratio);
        EXPECT_GE(place.code.left(), screen.right());
        EXPECT_GE(place.module, 7); // two screen pixels at a factor of 3.77

        // The same text is encoded again independently, at the version the model picks. The code's
        // width must be the module count times the module size, for example 37 modules of 7 give
        // 259 device pixels.
        const QList<advice::QrSegment> segments = advice::qrSegments(QString::fromUtf16(visit.text));
        const int version = advice::qrVersionFor(segments, advice::QrLargestVersion);
        const QImage modules = app::encodeQr(segments, version);
        ASSERT_FALSE(modules.isNull());
        ASSERT_EQ(place.code.width(), modules.width() * place.module);
        // Every device pixel of the grabbed window is compared by grey level with the module it
        // falls in. Integer division maps pixels 0 to 6 onto module 0 when the module size is 7,
        // so any smoothing or offset of even one pixel counts as wrong.
        const QImage display = window->grab().toImage();
        int wrong = 0;
        for (int y = 0; y < place.code.height(); ++y)
            for (int x = 0; x < place.code.width(); ++x)
                wrong += qGray(display.pixel(place.code.x() + x, place.code.y() + y))
                         != qGray(modules.pixel(x / place.module, y / place.module));
        EXPECT_EQ(wrong, 0) << "device pixels that differ from the code's modules";
    }
}

TEST_F(TakeHome, TheCodeGoesWithTheResult)
{
    start(true);
    testutil::program().random.reset();
    testutil::open(ScreenId::Lucky);
    // Stopping the circles produces a lucky result, and with it a code.
    click(QStringLiteral("cmdStop"));
    EXPECT_FALSE(shown().isEmpty());
    click(QStringLiteral("cmdStart")); // the circles run again
    EXPECT_TRUE(shown().isEmpty());
    click(QStringLiteral("cmdStop"));
    EXPECT_FALSE(shown().isEmpty());
    click(QStringLiteral("Command10")); // another screen
    EXPECT_EQ(navigator().current()->objectName(), QStringLiteral("frmIndexPage"));
    EXPECT_TRUE(shown().isEmpty());
    // Leaving for another screen also clears the run state's current result, not just the code.
    EXPECT_FALSE(testutil::runState().results.current());

    // The idle return.
    testutil::open(ScreenId::Charactor);
    click(QStringLiteral("Command7"));
    EXPECT_EQ(shown(), QStringLiteral("キャラクターによる選択\n09 ノクティア"));
    // Ninety steps of 1000 ms reach the 90-second idle limit, and checkIdle is called after each
    // step. Afterwards the index page is on show and the code is hidden, empty and without a
    // place.
    for (int i = 0; i < 90; ++i) {
        nowMs += 1000;
        window->checkIdle();
        testutil::flushDeletes();
    }
    EXPECT_EQ(navigator().current()->objectName(), QStringLiteral("frmIndexPage"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(code()->isHidden());
    EXPECT_TRUE(code()->place().code.isNull());
}

// A display that changes to one without room beside the screens takes the
// code away; back to one with room, the result on show has its code again.
TEST_F(TakeHome, NoCodeWhereTheDisplayLeavesNoRoom)
{
    start(true);
    testutil::open(ScreenId::Charactor);
    click(QStringLiteral("Command4"));
    const QString text = shown();
    ASSERT_FALSE(text.isEmpty());
    const QSize wide = window->size();
    window->resize(840, 630); // 4:3 at the same scale: 24 screen pixels beside
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(code()->isHidden());
    // The code comes back from the result still held, with the same text, and lies beside the
    // screen again.
    window->resize(wide);
    EXPECT_EQ(shown(), text);
    const double ratio = window->devicePixelRatioF();
    EXPECT_GE(code()->place().code.left(), (navigator().current()->x() + navigator().current()->width()) * ratio);
}

// Against the left edge, every screen leaves the surround on its right, where
// the code finds room that the centred screens share out on both sides.
TEST_F(TakeHome, ScreensAgainstTheLeftEdgeLeaveTheRoomOnTheRight)
{
    // Each placement builds a fresh window through start(). The centred pass cleans up in the same
    // order as TearDown before continuing, so the left pass starts from closed screens.
    for (const app::ScreensAt at : {app::ScreensAt::Centre, app::ScreensAt::Left}) {
        const bool left = at == app::ScreensAt::Left;
        SCOPED_TRACE(left ? "left" : "centred");
        start(true, {}, at);
        const double ratio = window->devicePixelRatioF();
        // 78 screen pixels beside the screens: 294 device pixels on one side,
        // 147 on each; the code takes 37 modules of 7.
        window->resize(870, 573);
        // A centred screen sits at 39, half of the 78 spare screen pixels; against the left edge
        // it sits at 0.
        EXPECT_EQ(navigator().current()->x(), left ? 0 : 39);
        testutil::open(ScreenId::Charactor);
        click(QStringLiteral("Command4"));
        QWidget* screen = navigator().current();
        EXPECT_EQ(screen->x(), left ? 0 : (870 - screen->width()) / 2);
        if (!left) {
            EXPECT_TRUE(shown().isEmpty());
            window.reset();
            navigator().closeAll();
            testutil::flushDeletes();
            continue;
        }
        ASSERT_FALSE(shown().isEmpty());
        const app::TakeHomePlace place = code()->place();
        // The code plus its caption must lie right of x + 792 and within the 870-pixel window,
        // both measured in device pixels.
        EXPECT_GE(place.code.left(), (screen->x() + 792) * ratio);
        EXPECT_LE(place.code.united(place.caption).right(), 870 * ratio);
    }
}

// A window manager that leaves part of the window off the display: the code
// lies beside the screen, within what the display shows.
TEST_F(TakeHome, TheCodeLiesWithinWhatTheDisplayShows)
{
    start(true);
    testutil::open(ScreenId::Charactor);
    click(QStringLiteral("Command4"));
    const QRect display = window->screen()->geometry();
    const double ratio = window->devicePixelRatioF();
    // The window is shifted right, left and down. processEvents lets each move be handled before
    // the place is read, and the sum of the offsets (60, -60, 40) labels each case.
    for (const QPoint by : {QPoint(60, 0), QPoint(-60, 0), QPoint(0, 40)}) {
        SCOPED_TRACE(by.x() + by.y());
        window->move(display.topLeft() + by);
        QCoreApplication::processEvents();
        ASSERT_FALSE(shown().isEmpty());
        // This is the part of the window that the display shows, in window coordinates, then
        // scaled to device pixels.
        const QRect part = window->geometry().intersected(display).translated(-window->geometry().topLeft());
        const QRectF visible(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio);
        const app::TakeHomePlace place = code()->place();
        EXPECT_TRUE(visible.contains(QRectF(place.code.united(place.caption))));
        EXPECT_GE(place.code.left(), (navigator().current()->x() + navigator().current()->width()) * ratio);
    }
}

TEST_F(TakeHome, AnAddressWithTheResultFilledIn)
{
    // The placeholders are filled from the result: the method name, an empty base list for this
    // pick, and the perfume name with the apostrophe and space percent-encoded as %27 and %20.
    start(true, QStringLiteral("https://shop.example/kaori?m={method}&b={bases}&p={perfumes}"));
    testutil::open(ScreenId::Charactor);
    click(QStringLiteral("Command3"));
    clickEntry(QStringLiteral("List2"), 1);
    EXPECT_EQ(shown(), QStringLiteral("https://shop.example/kaori?m=impression&b=&p=L%27Air%20du%20Temps"));
}

// The result is still recorded in the run state; only the code widget is never created.
TEST_F(TakeHome, WithoutTheOptionThereIsNoCode)
{
    start(false);
    testutil::open(ScreenId::Charactor);
    click(QStringLiteral("Command4"));
    EXPECT_TRUE(testutil::runState().results.current());
    EXPECT_EQ(code(), nullptr);
}

// The version that the text model gives is the one libqrencode makes: the
// text fits there and not in one version smaller.
TEST(TakeHomeEncoding, TheModelAgreesWithLibqrencode)
{
    // The loop grows the text from mixed kinds of characters until it reaches 1800 characters or
    // the model finds no version, where it returns 0. After every sixth piece it adds step % 13
    // x's, so lengths grow irregularly: 5 after step 5, 11 after step 11, 4 after step 17. Each
    // length must encode at the model's version with the expected width and fail one version
    // lower.
    const QString pieces[] = {QStringLiteral("a"), QStringLiteral("ルミナーレ"), QStringLiteral("\n07 "),
                              QStringLiteral("性格とかおり"), QStringLiteral("ｱ"), QStringLiteral("CK-One")};
    QString text;
    int checked = 0;
    for (int step = 0; text.size() < 1800; ++step) {
        text += pieces[step % 6];
        if (step % 6 == 5)
            text += QString(step % 13, QLatin1Char('x'));
        const QList<advice::QrSegment> segments = advice::qrSegments(text);
        const int version = advice::qrVersionFor(segments, advice::QrLargestVersion);
        if (version == 0)
            break;
        SCOPED_TRACE(testing::Message() << "version " << version << ", " << text.size() << " characters");
        const QImage code = app::encodeQr(segments, version);
        ASSERT_FALSE(code.isNull());
        EXPECT_EQ(code.width(), advice::qrModulesWithQuietZone(version));
        if (version > 1) {
            EXPECT_TRUE(app::encodeQr(segments, version - 1).isNull());
        }
        ++checked;
    }
    EXPECT_GT(checked, 100);
}
