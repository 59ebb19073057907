/*
 * Tests the recipe screen, reached as a user reaches it: the profile is stored in the shared blend
 * state and cmdNext is clicked on the profiling screen. The helpers read the five result boxes,
 * the perfume list and user-style popup picks through testutil's lookup of controls on the current
 * screen. The tests check the designed layout in twips, colours and fonts, the backwards tab
 * order, and the list's 24 entries. They also check the proposals shown for several profiles and
 * picks. Picking an entry, even the same one again, reruns the calculation, while typing in the
 * list changes nothing. On opening, the list takes only the nearest base's index.
 */
#include "app/program.h"
#include "blend/BlendixFormula.h"
#include "blend/blendcalc.h"
#include "blend/blendstore.h"
#include "blend/shapes.h"
#include "forms/controls.h"
#include "forms/twips.h"
#include "support/testutil.h"
#include "support/qtprint.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using forms::ScreenId;
using blend::ScaleValues;
using testutil::control;

namespace {

// One designed control: its object name, its expected class name, its caption in UTF-16, its
// rectangle in twips and its tab index, where -1 marks a control left out of the tab order.
struct Control {
    const char* name;
    const char* kind;
    const char16_t* caption;
    QRect twips;
    int tabIndex;
};

// Tab index 0 is txtMix3(2), and the indexes count up back through the boxes. This is why focus
// starts on the third base and tabbing runs backwards.
const Control controls[] = {
    {"Label2", "QLabel", u"　おすすめの配合は↓", {1800, 720, 4095, 495}, -1},
    {"Label1", "QLabel", u"RECIPE PROPOSAL", {6240, 720, 4335, 495}, -1},
    {"Label3", "QLabel", u"２種類のベースを混合する場合は：", {2280, 2280, 3975, 375}, -1},
    {"Label8", "QLabel", u"in case of Using 2 Bases", {3120, 2640, 2175, 255}, -1},
    {"txtMix2(0)", "QLineEdit", u"8", {6600, 2040, 615, 615}, 4},
    {"Label5", "QLabel", u"+", {7440, 2160, 135, 255}, -1},
    {"txtMix2(1)", "QLineEdit", u"20", {7800, 2040, 615, 615}, 3},
    {"Label4", "QLabel", u"３種類のベースを混合する場合は：", {2280, 3360, 3855, 375}, -1},
    {"Label9", "QLabel", u"in case of Using 3 Bases", {3120, 3720, 2295, 255}, -1},
    {"txtMix3(0)", "QLineEdit", u"8", {6600, 3120, 615, 615}, 2},
    {"Label6", "QLabel", u"+", {7440, 3240, 135, 255}, -1},
    {"txtMix3(1)", "QLineEdit", u"20", {7800, 3120, 615, 615}, 1},
    {"Label7", "QLabel", u"+", {8640, 3240, 135, 255}, -1},
    {"txtMix3(2)", "QLineEdit", u"4", {9000, 3120, 615, 615}, 0},
    {"Command1", "forms::GraphicalButton", u"香りの印象を入れ直す", {5880, 4440, 1935, 615}, 6},
    {"Label10", "QLabel", u"to Profiling", {6240, 5160, 975, 255}, -1},
    {"Command10", "forms::GraphicalButton", u"　メニューに　　戻る", {9480, 4320, 1095, 975}, 14},
    {"Label11", "QLabel", u"to Menu", {9720, 5400, 735, 255}, -1},
    {"Image1", "QLabel", u"", {1800, 6240, 1620, 1485}, -1},
    {"lblOsusume", "QLabel",
     u"あなたの好きな香水をアレンジしてつくりたい場合は、　　　　　　　　　　選んでください。　↓",
     {4440, 6360, 5055, 495}, -1},
    {"Label12", "QLabel", u"if You Would Like to Arrange Perfume Launched, Select One from the ListBox",
     {4200, 6960, 6135, 255}, -1},
    {"cboBase", "QComboBox", u"", {4440, 7320, 5175, 300}, 5},
};

// The boxes are read in a fixed order, pair then trio. Tests expect {first, partner, first,
// partner, third}, for example {8, 20, 8, 20, 4} for the neutral profile.
QStringList results()
{
    QStringList texts;
    for (const char* name : {"txtMix2(0)", "txtMix2(1)", "txtMix3(0)", "txtMix3(1)", "txtMix3(2)"})
        texts << control<QLineEdit>(QString::fromLatin1(name))->text();
    return texts;
}

QComboBox* list() { return control<QComboBox>("cboBase"); }

// Opens the recipe screen the way a user reaches it, with the given profile
// already stored, as the profiling screen leaves it.
void openWithProfile(const ScaleValues& profile)
{
    // The profile is stored between opening the profiling screen and clicking cmdNext, so it is
    // the value in the blend state when the recipe screen loads.
    testutil::open(ScreenId::Plofile);
    testutil::blendState().UserProfile = profile;
    testutil::click(control<QAbstractButton>("cmdNext"));
    testutil::flushDeletes();
    // ASSERT in a void helper only returns from the helper; the calling test goes on with its own
    // checks.
    ASSERT_EQ(forms::navigator().current()->objectName(), QStringLiteral("BlendixFormula"));
}

// Opens the drop-down list and clicks the entry, as a user does.
void pick(const QString& entry)
{
    // The row is found by exact text, then the popup is opened and scrolled to that row and the
    // row is clicked. This drives the combo box's user path rather than setting an index. The
    // popup must close after the click.
    QComboBox* box = list();
    const int row = box->findText(entry, Qt::MatchExactly);
    ASSERT_GE(row, 0) << entry.toStdString();
    box->showPopup();
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(view->isVisible());
    const QModelIndex index = view->model()->index(row, box->modelColumn(), box->rootModelIndex());
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    // The pointer is moved over the row first, so the row under it is the one the click then
    // chooses.
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_FALSE(view->isVisible());
}

} // namespace

// Each control is checked through expectControl for its class, twips rectangle and caption, and
// then for its tab index. The four lines are checked by their twips end points and palette role,
// and their geometry must start and end at the px() conversion of those points.
TEST(Formula, EveryControlAsDesigned)
{
    openWithProfile({5, 5, 5, 5, 5});
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        if (QWidget* w = testutil::expectControl(c.name, c.kind, c.twips, c.caption)) {
            EXPECT_EQ(forms::tabIndex(w), c.tabIndex);
        }
    }
    const std::tuple<const char*, QPoint, QPoint, QPalette::ColorRole> lines[] = {
        {"Line1", {960, 5760}, {10920, 5760}, QPalette::Shadow},
        {"Line2", {960, 5760}, {960, 8160}, QPalette::WindowText},
        {"Line3", {10920, 5760}, {10920, 8160}, QPalette::Base},
        {"Line4", {960, 8160}, {10920, 8160}, QPalette::Base},
    };
    for (const auto& [name, from, to, role] : lines) {
        SCOPED_TRACE(name);
        auto* line = control<blend::LineShape>(QString::fromLatin1(name));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->from(), from);
        EXPECT_EQ(line->to(), to);
        EXPECT_EQ(line->colourRole(), role);
        EXPECT_EQ(line->geometry().topLeft(), QPoint(forms::px(from.x()), forms::px(from.y())));
        EXPECT_EQ(line->geometry().bottomRight(), QPoint(forms::px(to.x()), forms::px(to.y())));
    }
    EXPECT_EQ(control<QLabel>("Image1")->pixmap().size(), QSize(108, 99));
}

TEST(Formula, ColoursAndFonts)
{
    openWithProfile({5, 5, 5, 5, 5});
    // Some boxes are expected to take their text colour from the application palette and others a
    // fixed colour. Sizes such as 15.75 and 20.25 points are not whole, so they are compared as
    // doubles.
    const QPalette system = QApplication::palette();
    struct Box { const char* name; QColor back, text; double points; };
    const Box boxes[] = {
        {"txtMix2(0)", QColor(0xFF, 0x80, 0xFF), Qt::black, 18},
        {"txtMix2(1)", QColor(0xFF, 0x80, 0xFF), system.color(QPalette::Text), 18},
        {"txtMix3(0)", QColor(0x80, 0xFF, 0xFF), system.color(QPalette::ToolTipText), 18},
        {"txtMix3(1)", QColor(0x80, 0xFF, 0xFF), system.color(QPalette::Text), 18},
        {"txtMix3(2)", QColor(0x80, 0xFF, 0xFF), Qt::black, 15.75},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        QWidget* w = control(QString::fromLatin1(b.name));
        EXPECT_EQ(w->palette().color(QPalette::Base), b.back);
        EXPECT_EQ(w->palette().color(QPalette::Text), b.text);
        EXPECT_EQ(w->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), b.points);
        EXPECT_TRUE(w->font().bold());
    }
    struct Caption { const char* name; double points; bool bold; QColor back; };
    const Caption captions[] = {
        {"Label2", 20.25, false, QColor(0xFF, 0xFF, 0x00)},
        {"Label3", 12, true, {}}, {"Label4", 12, true, {}},
        {"Label5", 12, true, {}}, {"Label6", 12, true, {}}, {"Label7", 12, true, {}},
        {"lblOsusume", 11.25, false, QColor(0x80, 0xFF, 0x80)},
    };
    for (const Caption& c : captions) {
        SCOPED_TRACE(c.name);
        QWidget* w = control(QString::fromLatin1(c.name));
        EXPECT_EQ(w->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), c.points);
        EXPECT_EQ(w->font().bold(), c.bold);
        // An invalid QColor, written {}, means no own background: autoFillBackground must then be
        // off.
        EXPECT_EQ(w->autoFillBackground(), c.back.isValid());
        if (c.back.isValid()) {
            EXPECT_EQ(w->palette().color(QPalette::Window), c.back);
        }
    }
    EXPECT_EQ(control("Label1")->font().family(), QStringLiteral("MS Serif"));
    EXPECT_DOUBLE_EQ(control("Label1")->font().pointSizeF(), 24);
    // Label12 keeps the application's default font unchanged.
    EXPECT_EQ(control("Label12")->font(), QApplication::font());
    EXPECT_EQ(control<QAbstractButton>("Command1")->palette().color(QPalette::Button), QColor(0x80, 0xFF, 0x80));
}

TEST(Formula, FocusStartsOnTheThirdBaseAndRunsBackwards)
{
    openWithProfile({5, 5, 5, 5, 5});
    // The walk follows nextInFocusChain and skips widgets without TabFocus. A widget whose parent
    // is a combo box is reported under the combo box's name, and repeated names in a row collapse,
    // so the combo box and its text part count once.
    EXPECT_EQ(forms::navigator().current()->focusWidget(), control("txtMix3(2)"));
    const QStringList expected{"txtMix3(2)", "txtMix3(1)", "txtMix3(0)", "txtMix2(1)",
                               "txtMix2(0)", "cboBase",    "Command1",   "Command10"};
    QStringList chain;
    QWidget* w = control("txtMix3(2)");
    // Tab visits the controls that take focus; the combo box's text part
    // stands for the combo box.
    for (; chain.size() < expected.size(); w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        QWidget* named = qobject_cast<QComboBox*>(w->parentWidget()) ? w->parentWidget() : w;
        if (chain.isEmpty() || chain.last() != named->objectName())
            chain << named->objectName();
    }
    EXPECT_EQ(chain, expected);
}

TEST(Formula, ListIsEditableUnsortedWithTheTwentyFourPerfumes)
{
    openWithProfile({5, 5, 5, 5, 5});
    QComboBox* box = list();
    // NoInsert keeps typed text from ever adding entries. Entry 9 being "10 Paris" shows the list
    // keeps its given order instead of sorting.
    EXPECT_TRUE(box->isEditable());
    EXPECT_EQ(box->insertPolicy(), QComboBox::NoInsert);
    ASSERT_EQ(box->count(), 24);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(box->itemText(i), blend::FamousPerfumes()[i]) << i;
    EXPECT_EQ(box->itemText(9), QStringLiteral("10 Paris")); // not sorted after "1  ..."
}

// Each profile opens on its nearest base with both proposals filled in.
TEST(Formula, OpensOnTheNearestBaseWithItsProposal)
{
    // The entry is the list text of the nearest base. The boxes hold first and partner for the
    // pair, then first, partner and third for the trio, for example base 8 gives 8, 20, 8, 20, 4.
    struct Case { const char* what; ScaleValues profile; const char* entry; QStringList boxes; };
    const Case cases[] = {
        {"neutral", {5, 5, 5, 5, 5}, "8  Anais Anais", {"8", "20", "8", "20", "4"}},
        {"all 1", {1, 1, 1, 1, 1}, "6  Acqua di Gio", {"6", "11", "6", "11", "3"}},
        {"all 9", {9, 9, 9, 9, 9}, "5  Eau de Bvlugari", {"5", "12", "5", "12", "15"}},
        {"nearest base 1", {2, 7, 1, 6, 3}, "1  Eau de Givenchy", {"1", "3", "1", "3", "14"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openWithProfile(c.profile);
        EXPECT_EQ(list()->currentText(), QString::fromLatin1(c.entry));
        EXPECT_EQ(results(), c.boxes);
    }
}

// The load scores the 24 bases into the run's state, where the proposals of
// later picks read them.
TEST(Formula, ScoresAreWrittenAtTheLoad)
{
    // Before cmdNext, base 14's score (index 13) is still all zero. After it, the stored scores
    // equal those of a fresh BlendState scored by ComputeScores with the neutral profile.
    testutil::open(ScreenId::Plofile);
    const blend::BlendState& state = testutil::blendState();
    EXPECT_EQ(state.BaseScore[13], blend::ComponentValues{});
    testutil::click(control<QAbstractButton>("cmdNext"));
    blend::BlendState expected;
    expected.UserProfile = {5, 5, 5, 5, 5};
    blend::ComputeScores(expected);
    EXPECT_EQ(state.BaseScore, expected.BaseScore);
    EXPECT_EQ(state.UserScore, expected.UserScore);
    // Distance is a sum of squares, so the order of its arguments does not change the value.
    EXPECT_EQ(state.BaseDistance[7], blend::Distance(expected.BaseScore[7], expected.UserScore));
}

TEST(Formula, PickingAPerfumeStartsTheProposalFromItsBase)
{
    openWithProfile({5, 5, 5, 5, 5});
    // Starting from base 14 gives partner 18 and third base 8, the same as the calculation tests
    // for a neutral profile.
    pick(QStringLiteral("14 CK One"));
    EXPECT_EQ(list()->currentText(), QStringLiteral("14 CK One"));
    EXPECT_EQ(results(), QStringList({"14", "18", "14", "18", "8"}));

    // The same entry again runs the calculation again: the boxes, overwritten
    // by hand, come back.
    for (const char* name : {"txtMix2(0)", "txtMix2(1)", "txtMix3(0)", "txtMix3(1)", "txtMix3(2)"}) {
        QLineEdit* box = control<QLineEdit>(QString::fromLatin1(name));
        box->clear();
        QTest::keyClicks(box, QStringLiteral("99"));
    }
    EXPECT_EQ(results(), QStringList({"99", "99", "99", "99", "99"}));
    // The index is already 13, so a handler for index changes alone would not run. The overwritten
    // boxes return only because a pick reruns the calculation.
    pick(QStringLiteral("14 CK One"));
    EXPECT_EQ(results(), QStringList({"14", "18", "14", "18", "8"}));

    pick(QStringLiteral("8  Anais Anais"));
    EXPECT_EQ(results(), QStringList({"8", "20", "8", "20", "4"}));
}

// Typing even an exact entry's text, then Return and moving focus away, must leave the index at 7
// (base 8, the neutral nearest), keep 24 entries and leave the boxes unchanged.
TEST(Formula, TypingInTheListTextSelectsAndRunsNothing)
{
    openWithProfile({5, 5, 5, 5, 5});
    QComboBox* box = list();
    QLineEdit* text = box->lineEdit();
    const QStringList before = results();
    for (const char* typed : {"14 CK One", "14", "Poison", "21 Tresor"}) {
        SCOPED_TRACE(typed);
        text->setFocus();
        text->selectAll();
        QTest::keyClicks(text, QString::fromLatin1(typed));
        QTest::keyClick(text, Qt::Key_Return);
        control("Command1")->setFocus(); // leaves the text part
        EXPECT_EQ(box->currentIndex(), 7);
        EXPECT_EQ(box->count(), 24);
        EXPECT_EQ(results(), before);
    }
}

// Each round goes back to the profiling screen, chooses option (0) on all five scales and comes
// back. The list must still hold 24 entries, so refilling adds none, and it must show base 6's
// proposal.
TEST(Formula, BackAndForthRebuildsTheListAndTheProposal)
{
    openWithProfile({5, 5, 5, 5, 5});
    pick(QStringLiteral("14 CK One"));
    for (int round = 0; round < 3; ++round) {
        testutil::click(control<QAbstractButton>("Command1"));
        testutil::flushDeletes();
        // A profile of all 1s, clicked on the profiling screen.
        for (const char* scale : {"optWarm", "optDry", "optRich", "optSimple", "optFeminine"})
            testutil::click(control<QAbstractButton>(QStringLiteral("%1(0)").arg(QString::fromLatin1(scale))));
        testutil::click(control<QAbstractButton>("cmdNext"));
        testutil::flushDeletes();
        ASSERT_EQ(list()->count(), 24);
        EXPECT_EQ(list()->currentText(), QStringLiteral("6  Acqua di Gio"));
        EXPECT_EQ(results(), QStringList({"6", "11", "6", "11", "3"}));
    }
}

// Filling the list selects nothing: the only entry the box ever takes on
// opening is the nearest base.
TEST(Formula, TheListTakesNoEntryBeforeTheNearestBase)
{
    struct Case { const char* what; ScaleValues profile; QList<int> taken; };
    const Case cases[] = {
        {"neutral", {5, 5, 5, 5, 5}, {7}},
        {"nearest base 1", {2, 7, 1, 6, 3}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<int> taken;
        // The recipe screen's factory is replaced by one that builds the same form on the shared
        // blend state and records each index the combo box takes after construction.
        forms::navigator().registerScreen(ScreenId::Formula, [&taken] {
            auto* form = new BlendixFormula(testutil::blendState());
            auto* box = form->findChild<QComboBox*>(QStringLiteral("cboBase"));
            QObject::connect(box, &QComboBox::currentIndexChanged, box, [&taken](int index) { taken << index; });
            return form;
        });
        openWithProfile(c.profile);
        // Registering the screens again restores the normal factory before the next case. This
        // must happen before taken goes out of scope, since the replaced factory holds it by
        // reference.
        app::registerScreens(testutil::runState());
        // The neutral profile's nearest base 8 gives index 7, and base 1 gives index 0: each must
        // be the only index taken.
        EXPECT_EQ(taken, c.taken);
    }
}
