/*
 * Drives the navigator from screen to screen and checks what a user would see. Each advice button
 * on the menu leaves its screen as the only visible window, with its caption and its size in
 * twips. Command10 on every screen returns to the menu, and it shares one size and colour across
 * screens. The two blend screens open each other, and the menu looks pixel for pixel the same
 * after many returns. Both ways of ending quit the event loop with status 0. A control that is
 * missing or of the wrong class fails only its own test. The screen table lists every ScreenId
 * once, with the menu first.
 */
#include "app/screentable.h"
#include "forms/controls.h"
#include "forms/navigator.h"
#include "forms/twips.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <span>

using forms::ScreenId;
using testutil::control;

namespace {

// One row per screen. An empty menuButton marks a screen that is not reached from the menu, and
// such rows are skipped where buttons are clicked.
struct Screen {
    ScreenId id;
    const char* menuButton; // empty for screens not reached from the menu
    const char* name;
    const char16_t* caption;
    int widthTwips;
};

const Screen screens[] = {
    {ScreenId::Lucky, "Command1", "frmLucky", u"ミルフォーネ－ラッキーフレグランス", 11880},
    {ScreenId::Seikaku, "Command2", "frmSeikaku", u"ミルフォーネ－性格とかおり", 11400},
    {ScreenId::Charactor, "Command3", "frmCharactor", u"ミルフォーネ－キャラクターによる選択", 11400},
    {ScreenId::Plofile, "Command5", "BlendixPlofile", u"ミルフォーネ－希望の香り", 11880},
    {ScreenId::Formula, "", "BlendixFormula", u"ミルフォーネ－おすすめの配合", 11880},
};

// What a screen looks like from outside: the only visible window, its caption, size.
void expectOnlyWindow(const char* name, const QString& caption, int widthTwips)
{
    // Flushes deletions first, so the count sees only the windows that remain after the switch.
    testutil::flushDeletes();
    const QList<QWidget*> shown = testutil::visibleTopLevels();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->objectName(), QString::fromLatin1(name));
    EXPECT_EQ(shown[0]->windowTitle(), caption);
    // Every screen shares a height of 8595 twips, and only the width varies between rows.
    EXPECT_EQ(shown[0]->size(), QSize(forms::px(widthTwips), forms::px(8595)));
    EXPECT_FALSE(shown[0]->windowIcon().isNull());
}

const QString MenuCaption = QStringLiteral("ミルフォーネFrontPage");

} // namespace

TEST(Navigation, EachAdviceButtonLeavesOnlyItsScreenAndReturnsToTheMenu)
{
    for (const Screen& s : screens) {
        // This is true for the empty string, which skips Formula, the screen that has no menu
        // button.
        if (!*s.menuButton)
            continue;
        SCOPED_TRACE(s.name);
        testutil::open(ScreenId::IndexPage);
        testutil::click(control<QAbstractButton>(QString::fromLatin1(s.menuButton)));
        expectOnlyWindow(s.name, QString::fromUtf16(s.caption), s.widthTwips);

        auto* back = control<QAbstractButton>(QStringLiteral("Command10"));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->text(), forms::ReturnCaption);
        testutil::click(back);
        expectOnlyWindow("frmIndexPage", MenuCaption, 11880);
    }
}

TEST(Navigation, ReturnButtonHasTheCommonPlaceSizeAndLook)
{
    struct Place { ScreenId id; int left, top, tab; };
    // Position and tab index differ from screen to screen. The size of 1095 by 975 twips, the
    // colour and the two icon sizes below are common to all.
    const Place places[] = {{ScreenId::Charactor, 9600, 6960, 22}, {ScreenId::Seikaku, 9240, 7440, 30},
                            {ScreenId::Lucky, 9720, 7320, 4},      {ScreenId::Plofile, 7080, 7320, 73},
                            {ScreenId::Formula, 9480, 4320, 14}};
    for (const Place& p : places) {
        forms::Form* form = testutil::open(p.id);
        SCOPED_TRACE(form->objectName().toStdString());
        auto* back = control<QAbstractButton>(QStringLiteral("Command10"));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(testutil::twipsGeometry(back), QRect(p.left, p.top, 1095, 975));
        EXPECT_EQ(forms::tabIndex(back), p.tab);
        EXPECT_EQ(back->palette().color(QPalette::Button), QColor(128, 128, 255));
        EXPECT_FALSE(back->icon().isNull());
        EXPECT_EQ(back->icon().availableSizes().size(), 2);
    }
}

TEST(Navigation, BlendScreensLeadToEachOther)
{
    testutil::open(ScreenId::Plofile);
    testutil::click(control<QAbstractButton>(QStringLiteral("cmdNext")));
    // The indices 4 and 3 are Formula and Plofile in the order of the screens table.
    expectOnlyWindow("BlendixFormula", QString::fromUtf16(screens[4].caption), 11880);
    auto* again = control<QAbstractButton>(QStringLiteral("Command1"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), QStringLiteral("香りの印象を入れ直す"));
    testutil::click(again);
    expectOnlyWindow("BlendixPlofile", QString::fromUtf16(screens[3].caption), 11880);
}

TEST(Navigation, MenuAfterManyReturnsEqualsTheFirstMenu)
{
    forms::Form* first = testutil::open(ScreenId::IndexPage);
    // A snapshot of the first menu. After visiting and returning from each screen in turn, the
    // rebuilt menu must grab to the same image.
    const QImage before = first->grab().toImage();
    for (const Screen& s : screens) {
        testutil::open(s.id);
        testutil::click(control<QAbstractButton>(QStringLiteral("Command10")));
    }
    testutil::flushDeletes();
    EXPECT_EQ(forms::navigator().current()->grab().toImage(), before);
}

// Both ways of ending leave the event loop with status 0.
TEST(Navigation, EndButtonAndWindowCloseEndTheEventLoop)
{
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "おわり" : "close button");
        testutil::open(way == 0 ? ScreenId::IndexPage : ScreenId::Lucky);
        // With a delay of zero, the action runs only once exec has started the loop it is meant to
        // end.
        QTimer::singleShot(0, [way] {
            // Inside the event loop a missing control must not throw.
            auto* end = testutil::findControl<QAbstractButton>(QStringLiteral("Command4"));
            // findControl is used here instead of control<>, because a missing button must be
            // recorded with ADD_FAILURE rather than thrown out of the event loop.
            if (way == 0 && end)
                testutil::click(end);
            else if (way == 0)
                ADD_FAILURE() << "no control named Command4";
            else
                forms::navigator().current()->close();
        });
        // The failsafe exits with 99 after five seconds, so a loop that never ends fails the
        // status check instead of hanging the run.
        QTimer failsafe;
        QObject::connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        failsafe.start(5000);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(testutil::visibleTopLevels().isEmpty());
    }
}

// A renamed control fails the one test that looks for it, with its name, and
// the test program goes on.
TEST(Navigation, AMissingControlFailsTheTestInsteadOfCrashing)
{
    testutil::open(ScreenId::IndexPage);
    // Passes only if the block records exactly one non-fatal failure whose message contains the
    // given text. control<> both reports that failure and throws MissingControl.
    EXPECT_NONFATAL_FAILURE(
        {
            bool thrown = false;
            try {
                control<QAbstractButton>(QStringLiteral("NoSuchControl"));
            } catch (const testutil::MissingControl&) {
                thrown = true;
            }
            EXPECT_TRUE(thrown);
        },
        "no control named NoSuchControl");
    // The right name of the wrong class is missing too.
    EXPECT_NONFATAL_FAILURE(
        {
            try {
                control<QLabel>(QStringLiteral("Command4"));
            } catch (const testutil::MissingControl&) {
            }
        },
        "no control named Command4");
    // After the failed lookups, the real Command4 is still found as a button.
    EXPECT_NE(control<QAbstractButton>(QStringLiteral("Command4")), nullptr);
}

// The one table of screens: every screen once, the menu first (the program
// opens it first and the kiosk builds it ahead last), and each entry builds,
// and the navigator opens, the screen it names.
TEST(ScreenTable, HoldsEveryScreenOnceAndBuildsTheOneItNames)
{
    const std::span<const app::Screen> table = app::screens();
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front().id, ScreenId::IndexPage);
    QList<ScreenId> seen;
    for (const app::Screen& screen : table) {
        SCOPED_TRACE(screen.name);
        EXPECT_FALSE(seen.contains(screen.id)) << "listed twice";
        seen << screen.id;
        // The entry's build function is run on its own, and unique_ptr destroys the result. The
        // navigator then opens the same id separately.
        const std::unique_ptr<forms::Form> built(screen.build(testutil::runState()));
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->objectName(), QLatin1String(screen.name));
        const forms::Form* opened = testutil::open(screen.id);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->objectName(), QLatin1String(screen.name));
    }
    // Every id from 0 through Formula's value must appear in the table.
    for (int id = 0; id <= int(ScreenId::Formula); ++id)
        EXPECT_TRUE(seen.contains(ScreenId(id))) << "screen " << id << " is missing";
}
