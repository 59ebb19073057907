#include "app/kiosk.h"
#include "app/startup.h"
#include "app/program.h"
#include "blend/blendstore.h"
#include "forms/controls.h"
#include "forms/drawing.h"
#include "forms/twips.h"
#include "impression/frmCharactor.h"
#include "media/installation.h"
#include "media/showpicture.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QPixmapCache>
#include <gtest/gtest.h>
#include <memory>

using forms::navigator;
using forms::ScreenId;
using testutil::control;

namespace {

const QString Menu = QStringLiteral("frmIndexPage");

// A kiosk on the test display with a clock that moves only when told.
class Kiosk : public ::testing::Test {
protected:
    void SetUp() override { start(90); }
    void TearDown() override
    {
        navigator().closeAll();
        window.reset();
        testutil::flushDeletes();
    }

    void start(int idleSeconds, QSize fittedWithin = {})
    {
        window.reset();
        app::KioskWindow::Settings settings;
        settings.idleSeconds = idleSeconds;
        settings.fittedWithin = fittedWithin;
        settings.clock = [this] { return nowMs; };
        settings.endProgram = [this] { ++ends; };
        settings.startAgain = [this] { ++startsAgain; };
        settings.state = &testutil::runState();
        window = std::make_unique<app::KioskWindow>(std::move(settings), QGuiApplication::primaryScreen());
        testutil::open(ScreenId::IndexPage);
    }

    QString screen() const { return navigator().current() ? navigator().current()->objectName() : QString(); }

    // A press and release where the display shows the centre of a control of
    // the open screen, worked out in display pixels from the design.
    void touchDesignCentre(const QString& name)
    {
        QWidget* w = control(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        const double ratio = window->devicePixelRatioF();
        const QSize design = navigator().current()->size();
        const QPointF topLeft((3840 - design.width() * ratio) / 2, (2160 - design.height() * ratio) / 2);
        const QPointF centre = QPointF(w->mapTo(navigator().current(), QPoint(0, 0)))
                             + QPointF(w->width() / 2.0, w->height() / 2.0);
        const QPointF onDisplay = topLeft + centre * ratio;
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, (onDisplay / ratio).toPoint());
        testutil::flushDeletes();
    }

    // Seconds of nobody at the counter, looking as often as the idle timer would.
    void idleFor(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            nowMs += 1000;
            window->checkIdle();
            testutil::flushDeletes();
        }
    }

    bool countdownShown() const { return window->findChild<QWidget*>(QStringLiteral("kioskCountdown"))->isVisible(); }
    QString countdownText() const { return window->findChild<QLabel*>(QStringLiteral("kioskCountdownText"))->text(); }
    QTimer* idleTimer() const { return window->findChild<QTimer*>(QStringLiteral("idleTimer")); }
    QTimer* holdTimer() const { return window->findChild<QTimer*>(QStringLiteral("holdTimer")); }

    // What the kiosk does once the displays have stood still.
    void displaysSettled()
    {
        QMetaObject::invokeMethod(window->findChild<QTimer*>(QStringLiteral("displaySettle")), "timeout",
                                  Qt::DirectConnection);
    }

    std::unique_ptr<app::KioskWindow> window;
    qint64 nowMs = 1000000;
    int ends = 0;
    int startsAgain = 0;
};

} // namespace

TEST_F(Kiosk, FillsTheDisplayWithTheMenuCentredAndScaled)
{
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(testutil::visibleTopLevels(), QList<QWidget*>{window.get()});
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    const double ratio = window->devicePixelRatioF();
    EXPECT_NEAR(ratio, 3.77, 0.005);
    EXPECT_NEAR(window->width() * ratio, 3840, ratio);
    EXPECT_NEAR(window->height() * ratio, 2160, ratio);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ミルフォーネFrontPage"));
    EXPECT_EQ(navigator().current()->parentWidget(), window.get());
    EXPECT_EQ(navigator().current()->size(), QSize(792, 573));
    // Drawn at the display's pixels: a grab of the menu is the size it covers there.
    const QPixmap shot = navigator().current()->grab();
    EXPECT_NEAR(shot.width(), 792 * ratio, 1);
    const QImage display = window->grab().toImage();
    EXPECT_EQ(QColor(display.pixel(5, 5)), app::KioskWindow::Surround);
    EXPECT_EQ(QColor(display.pixel(display.width() - 5, display.height() / 2)), app::KioskWindow::Surround);
}

// A window manager that ignores the full-screen request or the position: the
// screen stays whole, centred in the part of the display that the window shows;
// where that part is smaller than the screens were scaled for, the kiosk starts
// again to fit it.
TEST_F(Kiosk, AWindowLeftLessThanTheDisplayStillShowsTheWholeScreen)
{
    const QRect display = window->screen()->geometry();
    const double ratio = window->devicePixelRatioF();
    // Pushed to the right: 200 screen pixels of it off the display, the rest
    // still room enough.
    window->move(display.topLeft() + QPoint(200, 0));
    QCoreApplication::processEvents();
    const QRect shown = window->geometry().intersected(display);
    const QRect menu = navigator().current()->geometry().translated(window->geometry().topLeft());
    EXPECT_TRUE(shown.contains(menu)) << "the menu is cut by the display's edge";
    EXPECT_NEAR(menu.center().x(), shown.center().x(), 1);
    displaysSettled();
    EXPECT_EQ(startsAgain, 0);
    EXPECT_TRUE(window->fitWithin().isEmpty());

    // Given a third less than the display, at a place of its choosing.
    window->setGeometry(QRect(display.topLeft() + QPoint(40, 30), display.size() * 2 / 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(startsAgain, 0) << "not before the displays stand still";
    displaysSettled();
    EXPECT_EQ(startsAgain, 1);
    EXPECT_NEAR(window->fitWithin().width(), display.width() * 2 / 3 * ratio, 1);
    EXPECT_NEAR(window->fitWithin().height(), display.height() * 2 / 3 * ratio, 1);

    // The next start fits that part: the largest screen within it, exactly.
    const app::KioskFit fit = app::fitToDisplay(window->fitWithin(), 1);
    EXPECT_LE(app::LargestScreen.width() * fit.factor, window->fitWithin().width() + 0.5);
    EXPECT_LE(app::LargestScreen.height() * fit.factor, window->fitWithin().height() + 0.5);
}

// Fitted to less of the display than the window now shows, the screens are
// fitted again to the whole of it; fitted to the whole, they stay.
TEST_F(Kiosk, ScreensFittedToLessFillTheWholeDisplayOnceGrantedIt)
{
    const QSize display = app::devicePixels(window->screen());
    displaysSettled();
    EXPECT_EQ(startsAgain, 0);
    start(90, display * 2 / 3);
    displaysSettled();
    EXPECT_EQ(startsAgain, 1);
    EXPECT_TRUE(window->fitWithin().isEmpty()) << "the next start fits the whole display";
}

// The surround is the kiosk's own: each screen keeps the colours it has in a
// window of its own, the back colour of its screen first of all.
TEST_F(Kiosk, EachScreenKeepsItsOwnColours)
{
    const QColor systemBack = QApplication::palette().color(QPalette::Active, QPalette::Window);
    for (ScreenId id : {ScreenId::IndexPage, ScreenId::Lucky, ScreenId::Seikaku, ScreenId::Charactor,
                        ScreenId::Plofile, ScreenId::Formula}) {
        testutil::open(id);
        forms::Form* form = navigator().current();
        ASSERT_NE(form, nullptr);
        SCOPED_TRACE(form->objectName().toStdString());
        const QColor back = form->palette().color(QPalette::Active, QPalette::Window);
        EXPECT_NE(back, app::KioskWindow::Surround);
        EXPECT_EQ(form->palette().color(QPalette::Active, QPalette::Button),
                  QApplication::palette().color(QPalette::Active, QPalette::Button));
        // The screen's top-left corner on the display: its back colour there.
        const double ratio = window->devicePixelRatioF();
        const QImage display = window->grab().toImage();
        const QPoint corner = ((QPointF(form->pos()) + QPointF(2, 2)) * ratio).toPoint();
        EXPECT_EQ(QColor(display.pixel(corner)), back);
        if (!form->testAttribute(Qt::WA_SetPalette)) {
            EXPECT_EQ(back, systemBack);
        }
    }
}

namespace {

// The smallest rectangle around the pixels where two pictures of one size
// differ, as text.
std::string differingArea(const QImage& a, const QImage& b)
{
    QRect area;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return QStringLiteral("%1 x %2 at (%3, %4)")
        .arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()).toStdString();
}

} // namespace

// Whatever the display showed before, each screen covers it all: what lies
// under a control that draws every pixel of itself is not drawn, so a control
// that left one out would show the last screen through it.
TEST_F(Kiosk, NothingOfWhatTheDisplayShowedBeforeShowsThroughAScreen)
{
    // The display after a cover of one colour over the whole window goes.
    auto displayAfter = [this](const QColor& before) {
        QWidget cover(window.get());
        QPalette colour = cover.palette();
        colour.setColor(QPalette::Window, before);
        cover.setPalette(colour);
        cover.setAutoFillBackground(true);
        cover.setGeometry(window->rect());
        cover.show();
        cover.repaint();
        cover.hide();
        QApplication::processEvents();
        // The display buffer itself, as the offscreen display keeps it.
        QPaintDevice* buffer = window->backingStore()->paintDevice();
        return buffer && buffer->devType() == QInternal::Image ? static_cast<QImage*>(buffer)->copy() : QImage();
    };
    for (ScreenId id : {ScreenId::IndexPage, ScreenId::Lucky, ScreenId::Seikaku, ScreenId::Charactor,
                        ScreenId::Plofile, ScreenId::Formula}) {
        testutil::open(id);
        SCOPED_TRACE(screen().toStdString());
        // Drawn twice first: a control draws its first look itself and then
        // copies the one it kept, which may fall a shade apart at its edges.
        for (int turn = 0; turn < 2; ++turn)
            (void)displayAfter(Qt::black);
        const QImage overMagenta = displayAfter(Qt::magenta);
        ASSERT_GE(overMagenta.width(), 3840); // the whole display
        const QImage overGreen = displayAfter(Qt::green);
        EXPECT_EQ(overMagenta, overGreen) << "differing pixels within " << differingArea(overMagenta, overGreen);
    }
}

// A shop's photograph in a picture box is resampled from its own pixels at
// the display's pixels: where two colours meet, the display shows blends.
TEST_F(Kiosk, PhotographsAreSmoothlyScaledToTheDisplay)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("pictures")));
    QImage photo(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            photo.setPixel(x, y, x < 20 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    ASSERT_TRUE(photo.save(folder.filePath(QStringLiteral("pictures/photo.png"))));
    media::Installation installation(folder.path());

    QLabel box(navigator().current());
    box.setObjectName(QStringLiteral("Picture9"));
    media::ShowPicture(installation, &box, QStringLiteral("photo.png"));

    const QPixmap shown = box.pixmap();
    const double ratio = window->devicePixelRatioF();
    EXPECT_EQ(shown.deviceIndependentSize().toSize(), QSize(40, 30)); // the size it takes on the screen
    EXPECT_NEAR(shown.width(), 40 * ratio, 1);
    const QImage pixels = shown.toImage();
    int blends = 0;
    for (int x = 0; x < pixels.width(); ++x) {
        const int grey = qRed(pixels.pixel(x, pixels.height() / 2));
        blends += grey > 20 && grey < 235;
    }
    EXPECT_GE(blends, 2);
}

TEST_F(Kiosk, ATouchAtEachScaledMenuButtonOpensItsScreenInTheSameWindow)
{
    struct Case { const char* button; const char* screen; const char16_t* caption; };
    const Case cases[] = {
        {"Command1", "frmLucky", u"ミルフォーネ－ラッキーフレグランス"},
        {"Command2", "frmSeikaku", u"ミルフォーネ－性格とかおり"},
        {"Command3", "frmCharactor", u"ミルフォーネ－キャラクターによる選択"},
        {"Command5", "BlendixPlofile", u"ミルフォーネ－希望の香り"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        touchDesignCentre(QString::fromLatin1(c.button));
        EXPECT_EQ(screen(), QString::fromLatin1(c.screen));
        EXPECT_EQ(window->windowTitle(), QString::fromUtf16(c.caption));
        EXPECT_EQ(testutil::visibleTopLevels(), QList<QWidget*>{window.get()});
        touchDesignCentre(QStringLiteral("Command10"));
        EXPECT_EQ(screen(), Menu);
    }
}

TEST_F(Kiosk, ATouchOnTheSurroundDoesNothing)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(10, 300));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(window->width() - 10, 300));
    testutil::flushDeletes();
    EXPECT_EQ(screen(), Menu);
    EXPECT_EQ(ends, 0);
}

TEST_F(Kiosk, CountdownComesForTheLastTwentySecondsSaysHowToStayThenTheMenu)
{
    touchDesignCentre(QStringLiteral("Command2"));
    ASSERT_EQ(screen(), QStringLiteral("frmSeikaku"));
    ASSERT_TRUE(idleTimer()->isActive());
    EXPECT_EQ(idleTimer()->interval(), 70000);

    idleFor(69);
    EXPECT_FALSE(countdownShown());
    idleFor(1);
    ASSERT_TRUE(countdownShown());
    EXPECT_EQ(countdownText(), QStringLiteral("メニューに戻ります 20\nReturning to the menu in 20 s\n"
                                              "画面に触れると続けられます\nTouch the screen to continue"));
    // Large bold words, readable from afar: at least 4 % of the display's height.
    auto* label = window->findChild<QLabel*>(QStringLiteral("kioskCountdownText"));
    EXPECT_TRUE(label->font().bold());
    EXPECT_GE(label->font().pixelSize() * window->devicePixelRatioF(), 0.04 * 2160);
    // Every line whole on the display.
    EXPECT_TRUE(window->rect().contains(QRect(label->mapTo(window.get(), QPoint(0, 0)), label->size())));
    EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("Returning to the menu in 20 s")));
    idleFor(19);
    EXPECT_TRUE(countdownText().startsWith(QStringLiteral("メニューに戻ります 1\n")));
    EXPECT_EQ(screen(), QStringLiteral("frmSeikaku"));
    EXPECT_GE(idleTimer()->interval(), 1000);
    idleFor(1);
    EXPECT_EQ(screen(), Menu);
    EXPECT_FALSE(countdownShown());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ミルフォーネFrontPage"));
    // On the menu no timer runs.
    EXPECT_FALSE(idleTimer()->isActive());
}

TEST_F(Kiosk, ATouchDuringTheCountdownOnlyRemovesItAndStartsTheTimeAgain)
{
    touchDesignCentre(QStringLiteral("Command2"));
    // As often as the customer likes.
    for (int round = 0; round < 3; ++round) {
        idleFor(round == 0 ? 85 : 70);
        ASSERT_TRUE(countdownShown()) << round;
        // Even a touch on the return button only ends the countdown.
        touchDesignCentre(QStringLiteral("Command10"));
        EXPECT_FALSE(countdownShown());
        EXPECT_EQ(screen(), QStringLiteral("frmSeikaku"));
        EXPECT_EQ(idleTimer()->interval(), 70000);
    }
    idleFor(70);
    EXPECT_TRUE(countdownShown());
    // A key counts as much as a touch.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window->windowHandle(), Qt::Key_Shift);
    EXPECT_FALSE(countdownShown());
    idleFor(89);
    EXPECT_EQ(screen(), QStringLiteral("frmSeikaku"));
    idleFor(1);
    EXPECT_EQ(screen(), Menu);
}

// Whatever the idle time, a customer who reads the lucky screen for just
// under half of it before pressing START starts the draw: the countdown has
// not taken the screen yet. The countdown still comes before the return, and
// a touch on it (STOP here) only removes it: the draw runs on.
TEST_F(Kiosk, ShortIdleTimesLeaveTheScreenUsableAndStillCountDown)
{
    for (const int seconds : {5, 10, 19, 20, 39, 40, 90}) {
        SCOPED_TRACE(testing::Message() << "--idle-seconds " << seconds);
        start(seconds);
        touchDesignCentre(QStringLiteral("Command1"));
        ASSERT_EQ(screen(), QStringLiteral("frmLucky"));
        auto* draw = control<QTimer>(QStringLiteral("Timer1"));
        ASSERT_NE(draw, nullptr);
        ASSERT_FALSE(draw->isActive());
        nowMs += seconds * 500 - 100;
        window->checkIdle();
        EXPECT_FALSE(countdownShown());
        touchDesignCentre(QStringLiteral("cmdStart"));
        EXPECT_TRUE(draw->isActive());

        // Left alone from START: the countdown, then the menu, at the idle time.
        int firstCountdown = 0;
        int returnedAfter = 0;
        for (int second = 1; second <= seconds + 1 && !returnedAfter; ++second) {
            idleFor(1);
            if (screen() == Menu)
                returnedAfter = second;
            else if (!firstCountdown && countdownShown())
                firstCountdown = second;
        }
        EXPECT_EQ(returnedAfter, seconds);
        ASSERT_GT(firstCountdown, 0);
        const int shownFor = seconds - firstCountdown;
        EXPECT_LE(2 * shownFor, seconds); // the last half at most
        EXPECT_GE(shownFor, 2);           // long enough to be seen
        if (seconds >= 40) {
            EXPECT_EQ(shownFor, 20);
        }

        // A touch on the countdown removes it and starts the idle time again.
        touchDesignCentre(QStringLiteral("Command1"));
        draw = control<QTimer>(QStringLiteral("Timer1"));
        touchDesignCentre(QStringLiteral("cmdStart"));
        ASSERT_TRUE(draw->isActive());
        idleFor(seconds - 1);
        ASSERT_TRUE(countdownShown());
        touchDesignCentre(QStringLiteral("cmdStop"));
        EXPECT_FALSE(countdownShown());
        EXPECT_TRUE(draw->isActive());
        EXPECT_EQ(screen(), QStringLiteral("frmLucky"));
        idleFor(seconds - 1);
        EXPECT_EQ(screen(), QStringLiteral("frmLucky"));
        idleFor(1);
        EXPECT_EQ(screen(), Menu);
    }
}

TEST_F(Kiosk, TheMenuIsNeverLeftByTheIdleReturn)
{
    EXPECT_FALSE(idleTimer()->isActive());
    idleFor(3600);
    EXPECT_EQ(screen(), Menu);
    EXPECT_FALSE(countdownShown());
    EXPECT_FALSE(idleTimer()->isActive());
}

TEST_F(Kiosk, IdleTimeZeroNeverReturns)
{
    start(0);
    touchDesignCentre(QStringLiteral("Command3"));
    EXPECT_FALSE(idleTimer()->isActive());
    idleFor(4000);
    EXPECT_EQ(screen(), QStringLiteral("frmCharactor"));
    EXPECT_FALSE(countdownShown());
}

TEST_F(Kiosk, TheLuckyAnimationIsNotActivity)
{
    start(30);
    touchDesignCentre(QStringLiteral("Command1"));
    touchDesignCentre(QStringLiteral("cmdStart"));
    auto* animation = control<QTimer>(QStringLiteral("Timer1"));
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(animation->isActive());
    for (int second = 0; second < 30 && screen() == QStringLiteral("frmLucky"); ++second) {
        for (int tick = 0; tick < 10; ++tick)
            QMetaObject::invokeMethod(animation, "timeout", Qt::DirectConnection);
        QCoreApplication::processEvents();
        idleFor(1);
    }
    EXPECT_EQ(screen(), Menu);
}

TEST_F(Kiosk, NothingOfTheLastCustomerIsLeftAfterAnIdleReturn)
{
    // A profile on the blend screens, taken to the recipe.
    touchDesignCentre(QStringLiteral("Command5"));
    touchDesignCentre(QStringLiteral("optWarm(0)"));
    ASSERT_EQ(testutil::blendState().UserProfile[0], 1);
    touchDesignCentre(QStringLiteral("cmdNext"));
    ASSERT_EQ(screen(), QStringLiteral("BlendixFormula"));
    idleFor(90);
    EXPECT_EQ(screen(), Menu);
    EXPECT_EQ(testutil::blendState().UserProfile, blend::ScaleValues{});
    EXPECT_EQ(testutil::blendState().BaseDistance, blend::BaseDistances{});

    // A pressed tile and its lists.
    touchDesignCentre(QStringLiteral("Command3"));
    touchDesignCentre(QStringLiteral("Command4"));
    QPointer<frmCharactor> tiles = qobject_cast<frmCharactor*>(navigator().current());
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(tiles->lastTile(), nullptr);
    ASSERT_GT(control<QListWidget>(QStringLiteral("List1"))->count(), 0);
    nowMs += 90000;
    window->checkIdle();
    ASSERT_FALSE(tiles.isNull()); // unloaded, not yet freed
    EXPECT_EQ(tiles->lastTile(), nullptr);
    testutil::flushDeletes();
    EXPECT_EQ(screen(), Menu);
    touchDesignCentre(QStringLiteral("Command3"));
    EXPECT_EQ(control<QListWidget>(QStringLiteral("List1"))->count(), 0);
    EXPECT_EQ(control<QListWidget>(QStringLiteral("List2"))->count(), 0);
}

// The toolkit keeps copies of pictures and drawn controls in a cache of its
// own; an idle return empties it, so no return leaves more of them behind.
TEST_F(Kiosk, AnIdleReturnEmptiesThePictureCache)
{
    touchDesignCentre(QStringLiteral("Command3"));
    touchDesignCentre(QStringLiteral("Command4"));
    QPixmap kept(8, 8);
    kept.fill(Qt::red);
    const QString key = QStringLiteral("kiosk-test-picture");
    ASSERT_TRUE(QPixmapCache::insert(key, kept));
    QPixmap found;
    idleFor(80);
    ASSERT_TRUE(QPixmapCache::find(key, &found)) << "only the return empties it";
    idleFor(10);
    EXPECT_EQ(screen(), Menu);
    EXPECT_FALSE(QPixmapCache::find(key, &found));
}

// What was kept of a customer's visit is forgotten at the idle return, so the
// next customer is never shown it; what was drawn ahead is kept.
TEST_F(Kiosk, AnIdleReturnForgetsTheLooksOfTheVisit)
{
    forms::Drawing& drawing = testutil::program().drawing;
    int ahead = 0, visit = 0;
    auto draw = [&drawing](const char* what, int& drawings) {
        QImage device(40, 30, QImage::Format_RGB32);
        QPainter painter(&device);
        drawing.drawLook(painter, QPointF(), QSize(20, 10), Qt::green, forms::LookKey(what),
                         forms::Drawing::Keeping::FromFirstDrawing, [&drawings](QPainter&) { ++drawings; });
    };
    {
        const forms::Drawing::Ahead drawnAhead(&drawing);
        draw("kiosk test, ahead", ahead);
    }
    touchDesignCentre(QStringLiteral("Command3"));
    draw("kiosk test, visit", visit);
    idleFor(80);
    draw("kiosk test, visit", visit);
    ASSERT_EQ(visit, 1) << "only the return forgets";
    idleFor(10);
    EXPECT_EQ(screen(), Menu);
    draw("kiosk test, visit", visit);
    draw("kiosk test, ahead", ahead);
    EXPECT_EQ(visit, 2);
    EXPECT_EQ(ahead, 1);
}

TEST_F(Kiosk, TheEndButtonEndsOnlyWhenHeldForThreeSeconds)
{
    auto* end = control<QAbstractButton>(QStringLiteral("Command4"));
    ASSERT_NE(end, nullptr);
    auto* sign = end->findChild<QWidget*>(QStringLiteral("holdSign"));
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->isVisible());

    // A click, and a press let go early, do nothing.
    QTest::mouseClick(end, Qt::LeftButton);
    EXPECT_EQ(ends, 0);
    QTest::mousePress(end, Qt::LeftButton);
    EXPECT_TRUE(sign->isVisible());
    ASSERT_TRUE(holdTimer()->isActive());
    EXPECT_EQ(holdTimer()->interval(), 3000);
    QTest::mouseRelease(end, Qt::LeftButton);
    EXPECT_FALSE(holdTimer()->isActive());
    EXPECT_FALSE(sign->isVisible());
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(screen(), Menu);

    // Held until the time is up.
    QTest::mousePress(end, Qt::LeftButton);
    QMetaObject::invokeMethod(holdTimer(), "timeout", Qt::DirectConnection);
    EXPECT_EQ(ends, 1);
    QTest::mouseRelease(end, Qt::LeftButton);
}

TEST_F(Kiosk, CloseRequestsAreRefusedAndCtrlAltQEnds)
{
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->windowHandle()->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ends, 0);

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window->windowHandle(), Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(ends, 1);
}

// Staff end the kiosk by the keyboard on every screen, whatever control a
// customer pressed last (the press gives most of them the focus); and a key
// that the screen discards still shows that someone is at the counter.
TEST_F(Kiosk, CtrlAltQEndsOnEveryScreenAfterAPressOnAnyKindOfControl)
{
    struct Case {
        ScreenId screen;
        const char* control;
    };
    const Case cases[] = {
        {ScreenId::Lucky, "cmdStart"},         {ScreenId::Lucky, "Picture1"},
        {ScreenId::Seikaku, "Option1(4)"},     {ScreenId::Seikaku, "cmdKakunin"},
        {ScreenId::Seikaku, "Text1(0)"},       {ScreenId::Seikaku, "Picture3"},
        {ScreenId::Seikaku, "Frame2"},         {ScreenId::Charactor, "Command1"},
        {ScreenId::Charactor, "List1"},        {ScreenId::Plofile, "optWarm(0)"},
        {ScreenId::Formula, "cboBase"},        {ScreenId::Formula, "txtMix2(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        start(90);
        testutil::open(c.screen);
        touchDesignCentre(QString::fromLatin1(c.control));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

        for (int i = 0; i < 90 && !countdownShown(); ++i)
            idleFor(1);
        ASSERT_TRUE(countdownShown());
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_A);
        EXPECT_FALSE(countdownShown()) << "the key did not count as someone at the counter";

        const int before = ends;
        QTest::keyClick(window->windowHandle(), Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(ends, before + 1) << "Ctrl+Alt+Q did not end the kiosk";
        navigator().closeAll();
        testutil::flushDeletes();
    }
}

// The screens built ahead: forms with no window of their own, never shown.
QList<forms::Form*> builtAhead()
{
    QList<forms::Form*> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<forms::Form*>(w); form && !form->isVisible())
            forms.append(form);
    return forms;
}

forms::Form* builtAhead(const QString& name)
{
    for (forms::Form* form : builtAhead())
        if (form->objectName() == name)
            return form;
    return nullptr;
}

// Once the open screen is painted, the kiosk builds every screen out of sight,
// the menu stays open, and a move takes the screen built for it.
TEST_F(Kiosk, ScreensAreBuiltAheadOutOfSightAndAMoveTakesOne)
{
    const QWidget* menu = navigator().current();
    ASSERT_NE(menu, nullptr);
    (void)window->grab(); // the first paint starts it
    EXPECT_TRUE(QTest::qWaitFor([] { return builtAhead().size() == 6; }, 10000));
    testutil::flushDeletes();
    EXPECT_EQ(navigator().current(), menu);
    EXPECT_EQ(testutil::visibleTopLevels(), QList<QWidget*>{window.get()});
    QStringList names;
    for (const forms::Form* form : builtAhead())
        names << form->objectName();
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("BlendixFormula"), QStringLiteral("BlendixPlofile"),
                                  QStringLiteral("frmCharactor"), QStringLiteral("frmIndexPage"),
                                  QStringLiteral("frmLucky"), QStringLiteral("frmSeikaku")}));

    // Loaded when it is opened, not when it was built.
    forms::Form* ahead = builtAhead(QStringLiteral("BlendixPlofile"));
    testutil::runState().blend = blend::BlendState{};
    touchDesignCentre(QStringLiteral("Command5"));
    EXPECT_EQ(navigator().current(), ahead);
    EXPECT_EQ(screen(), QStringLiteral("BlendixPlofile"));
    for (const qint16 position : testutil::runState().blend.UserProfile)
        EXPECT_EQ(position, 5);

    // Once it is on the display, the next visit's is built.
    EXPECT_TRUE(QTest::qWaitFor([] { return builtAhead().size() == 6; }, 10000));
    forms::Form* next = builtAhead(QStringLiteral("BlendixPlofile"));
    EXPECT_NE(next, nullptr);
    EXPECT_NE(next, ahead);
    EXPECT_EQ(testutil::visibleTopLevels(), QList<QWidget*>{window.get()});
}

// What a screen built ahead shows on its first showing was drawn ahead, look
// for look, where the display shows it: nothing is drawn anew. (The profile
// screen is left out: the customer's profile is loaded when it opens, and the
// marks of its scales with it.)
TEST_F(Kiosk, TheFirstShowingOfAScreenDrawsNoLookAnew)
{
    forms::Drawing* drawing = forms::drawing();
    ASSERT_NE(drawing, nullptr);
    drawing->clear();
    navigator().closeAll();
    start(90);
    (void)window->grab(); // the first paint starts the drawing ahead
    ASSERT_TRUE(QTest::qWaitFor([] { return builtAhead().size() == 6; }, 10000));
    for (const ScreenId id : {ScreenId::Lucky, ScreenId::Seikaku, ScreenId::Charactor, ScreenId::Formula}) {
        const int before = drawing->lookCount();
        testutil::open(id);
        (void)window->grab();
        EXPECT_EQ(drawing->lookCount(), before) << screen().toStdString();
    }
}

// The display is probed by an application of its own before the program's
// own starts; every font is there after it.
TEST(KioskStart, FontsReachAnInstalledFaceAfterTheDisplayProbe)
{
    const QFontInfo gothic(forms::msPGothic(9));
    EXPECT_TRUE(gothic.family().startsWith(QStringLiteral("IPA"))) << gothic.family().toStdString();
}
