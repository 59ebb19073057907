/*
 * Tests the profiling screen opened as ScreenId::Plofile: its controls and shapes as designed,
 * nine caption-less exclusive options in each of five frames, colours and fonts, the stacking of
 * tiles and labels, the tab order, and how opening and clicks write UserProfile. The helpers
 * option() and positions() find options by object name and read which one is checked, so tests
 * compare the stored profile (values 1 to 9) with the shown positions (0 to 8). Each test starts
 * with testutil::open. The profile lives in shared state read through testutil::blendState(), and
 * the last test leaves through the navigator and comes back.
 */
#include "blend/blendstore.h"
#include "blend/shapes.h"
#include "forms/controls.h"
#include "support/testutil.h"
#include "support/qtprint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

using forms::ScreenId;
using blend::ScaleValues;
using testutil::control;

namespace {

// Object-name prefixes of the five scales, indexed 0 to 4. Scale s is the option set inside
// Frame1(s), and it writes slot s of UserProfile.
const char* const Scales[] = {"optWarm", "optDry", "optRich", "optSimple", "optFeminine"};

// Builds an object name such as "optDry(3)" for scale 1, index 3, and looks it up with control<>.
// scale must be 0 to 4, because Scales is indexed without a check.
QAbstractButton* option(int scale, int index)
{
    return control<QAbstractButton>(QStringLiteral("%1(%2)").arg(QString::fromLatin1(Scales[scale])).arg(index));
}

// The checked position of each scale, -1 when none.
std::array<int, 5> positions()
{
    // Every slot is set to -1 before its scale is scanned, so the array needs no initialiser.
    std::array<int, 5> at;
    // Each scale has options 0 to 8. If only optRich(4) is checked, at[2] becomes 4.
    for (int s = 0; s < 5; ++s) {
        at[s] = -1;
        for (int i = 0; i < 9; ++i)
            if (option(s, i)->isChecked())
                at[s] = at[s] < 0 ? i : 99; // 99: more than one
    }
    return at;
}

// Position 4 is the middle of 0 to 8, and it matches the stored neutral value 5 (position + 1).
const std::array<int, 5> AllNeutral = {4, 4, 4, 4, 4};

// Expected design of one control. kind is compared as a class name by testutil::expectControl.
// caption is UTF-16 so that the Japanese text is exact.
struct Control {
    const char* name;
    const char* kind;
    const char16_t* caption;
    QRect twips;
};

// The bilingual labels (5 to 9) and the Japanese-only labels (0 to 4) share the same rectangles in
// pairs. StackingOfTilesAndTheirLabels relies on this pairing. The frames have empty captions.
const Control controls[] = {
    {"lblGuid", "QLabel", u" 希望の香りの印象を表現してください。", {840, 240, 7095, 495}},
    {"Label1", "QLabel", u"PROFILING", {8040, 240, 2655, 495}},
    {"Label7", "QLabel", u"Click OptionButton", {9120, 720, 1575, 255}},
    {"lblMiddle", "QLabel", u"中間", {5760, 960, 375, 255}},
    {"Label2", "QLabel", u"Very", {2880, 1200, 495, 255}},
    {"Label3", "QLabel", u"Neutral", {5640, 1200, 615, 255}},
    {"Label4", "QLabel", u"Very", {8760, 1200, 495, 255}},
    {"Frame1(0)", "QGroupBox", u"", {2640, 1440, 6735, 855}},
    {"Frame1(1)", "QGroupBox", u"", {2640, 2640, 6735, 855}},
    {"Frame1(2)", "QGroupBox", u"", {2640, 3840, 6735, 855}},
    {"Frame1(3)", "QGroupBox", u"", {2640, 5040, 6735, 855}},
    {"Frame1(4)", "QGroupBox", u"", {2640, 6240, 6735, 855}},
    {"cmdNext", "forms::GraphicalButton", u"配合比計算へ", {4080, 7440, 1935, 615}},
    {"Label5", "QLabel", u"to Calculation", {4440, 8160, 1215, 255}},
    {"Command10", "forms::GraphicalButton", u"　メニューに　　戻る", {7080, 7320, 1095, 975}},
    {"Label6", "QLabel", u"to Menu", {8280, 7920, 735, 255}},
    {"lblAntonym(5)", "QLabel", u"涼しい    (Cool)", {1560, 1800, 615, 375}},
    {"lblProfile(5)", "QLabel", u"暖かい   (Warm)", {9840, 1800, 615, 375}},
    {"lblAntonym(6)", "QLabel", u"甘口        (Sweet)", {1560, 3000, 735, 375}},
    {"lblProfile(6)", "QLabel", u"辛口      (Bitter)", {9840, 3000, 615, 375}},
    {"lblAntonym(7)", "QLabel", u"淡泊      (Thin)", {1560, 4200, 615, 375}},
    {"lblProfile(7)", "QLabel", u"濃厚      (Thick)", {9840, 4200, 615, 375}},
    {"lblAntonym(8)", "QLabel", u"複雑          (Complex)", {1440, 5400, 855, 495}},
    {"lblProfile(8)", "QLabel", u"単純        (Simple)", {9840, 5400, 735, 495}},
    {"lblAntonym(9)", "QLabel", u"男性的      (Maile)", {1560, 6600, 735, 375}},
    {"lblProfile(9)", "QLabel", u"女性的       (Femaile)", {9720, 6600, 855, 375}},
    {"lblAntonym(0)", "QLabel", u"涼しい", {1560, 1800, 615, 375}},
    {"lblProfile(0)", "QLabel", u"暖かい", {9840, 1800, 615, 375}},
    {"lblAntonym(1)", "QLabel", u"甘口", {1560, 3000, 735, 375}},
    {"lblProfile(1)", "QLabel", u"辛口", {9840, 3000, 615, 375}},
    {"lblAntonym(2)", "QLabel", u"淡泊", {1560, 4200, 615, 375}},
    {"lblProfile(2)", "QLabel", u"濃厚", {9840, 4200, 615, 375}},
    {"lblAntonym(3)", "QLabel", u"複雑", {1440, 5400, 855, 495}},
    {"lblProfile(3)", "QLabel", u"単純", {9840, 5400, 735, 495}},
    {"lblAntonym(4)", "QLabel", u"男性的", {1560, 6600, 735, 375}},
    {"lblProfile(4)", "QLabel", u"女性的", {9720, 6600, 855, 375}},
};

// Shape n, its place and its fill.
struct Tile {
    // Suffix of the object name Shape<number>.
    int number;
    QRect twips;
    QColor fill;
};

// Odd numbers form the left column at x 1320 and even numbers the right column at x 9600. Rows
// start at 1440 and step by 1200 twips, the same tops as the frames. So Shapes 2s+1 and 2s+2 flank
// Frame1(s): for s = 2, Shapes 5 and 6 sit at top 3840.
const Tile tiles[] = {
    {1, {1320, 1440, 1095, 975}, QColor(0x80, 0xFF, 0xFF)}, {2, {9600, 1440, 1095, 975}, QColor(0xFF, 0xFF, 0x00)},
    {3, {1320, 2640, 1095, 975}, QColor(0xFF, 0x80, 0xFF)}, {4, {9600, 2640, 1095, 975}, QColor(0x00, 0x80, 0x00)},
    {5, {1320, 3840, 1095, 975}, QColor(0xFF, 0xFF, 0xC0)}, {6, {9600, 3840, 1095, 975}, QColor(0xC0, 0x40, 0x00)},
    {7, {1320, 5040, 1095, 975}, QColor(0xC0, 0x00, 0xC0)}, {8, {9600, 5040, 1095, 975}, QColor(0xE0, 0xE0, 0xE0)},
    {9, {1320, 6240, 1095, 975}, QColor(0x00, 0x00, 0xFF)}, {10, {9600, 6240, 1095, 975}, QColor(0xFF, 0x00, 0x00)},
};

} // namespace

TEST(Plofile, EveryControlAsDesigned)
{
    testutil::open(ScreenId::Plofile);
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        // SCOPED_TRACE above makes any failure report which control's name, kind, geometry or
        // caption differed.
        testutil::expectControl(c.name, c.kind, c.twips, c.caption);
    }
    for (const Tile& t : tiles) {
        SCOPED_TRACE(t.number);
        // ASSERT_NE ends this test at the first missing shape, before it is dereferenced.
        auto* shape = control<blend::FilledShape>(QStringLiteral("Shape%1").arg(t.number));
        ASSERT_NE(shape, nullptr);
        // twipsGeometry converts the widget's pixel geometry to twips so that it can be compared
        // with the design table.
        EXPECT_EQ(testutil::twipsGeometry(shape), t.twips);
        EXPECT_EQ(shape->fillColor(), t.fill);
    }
}

TEST(Plofile, NineCaptionlessExclusiveOptionsInEachFrame)
{
    testutil::open(ScreenId::Plofile);
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(Scales[s]);
        auto* frame = control<QGroupBox>(QStringLiteral("Frame1(%1)").arg(s));
        // findChildren searches recursively, so a count of exactly nine also rules out stray radio
        // buttons nested deeper in the frame.
        const auto options = frame->findChildren<QRadioButton*>();
        EXPECT_EQ(options.size(), 9);
        for (int i = 0; i < 9; ++i) {
            QAbstractButton* o = option(s, i);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->parentWidget(), frame);
            // Options are 720 twips apart from x 360. Index 0 sits at 360 and index 8 at 360 +
            // 5760 = 6120, which ends at 6495, inside the frame's width of 6735.
            EXPECT_EQ(testutil::twipsGeometry(o), QRect(360 + 720 * i, 240, 375, 375));
            EXPECT_TRUE(o->text().isEmpty());
            ASSERT_NE(o->group(), nullptr);
            EXPECT_TRUE(o->group()->exclusive());
            // The group id equals the position, so a button id maps straight to a scale position.
            EXPECT_EQ(o->group()->id(o), i);
        }
    }
}

TEST(Plofile, ColoursFontsAndTransparentTileLabels)
{
    testutil::open(ScreenId::Plofile);
    auto* guide = control<QLabel>("lblGuid");
    EXPECT_EQ(guide->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_DOUBLE_EQ(guide->font().pointSizeF(), 20.25);
    EXPECT_TRUE(guide->font().bold());
    // Without autoFillBackground the Window colour of the palette would not be painted behind the
    // guide text.
    EXPECT_TRUE(guide->autoFillBackground());
    EXPECT_EQ(guide->palette().color(QPalette::Window), QColor(0x00, 0x80, 0x80));
    EXPECT_EQ(guide->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(control("Label1")->font().family(), QStringLiteral("MS Serif"));
    EXPECT_DOUBLE_EQ(control("Label1")->font().pointSizeF(), 24);
    EXPECT_DOUBLE_EQ(control("cmdNext")->font().pointSizeF(), 12);
    EXPECT_EQ(control<QAbstractButton>("cmdNext")->palette().color(QPalette::Button), QColor(0x80, 0xFF, 0x80));
    // The bilingual labels use the application's default font, not a designed one.
    EXPECT_EQ(control("lblAntonym(5)")->font(), QApplication::font());

    // The expected label colours come from the running style's palette, so the test follows
    // whatever style is active. Only the labels on scales 6 to 9 use the Light or ToolTipBase
    // roles, and on one side each.
    const QPalette system = QApplication::palette();
    const QColor text = system.color(QPalette::WindowText);
    const std::pair<const char*, QColor> colours[] = {
        {"lblAntonym(5)", text}, {"lblProfile(5)", text},
        {"lblAntonym(6)", text}, {"lblProfile(6)", system.color(QPalette::ToolTipBase)},
        {"lblAntonym(7)", text}, {"lblProfile(7)", system.color(QPalette::Light)},
        {"lblAntonym(8)", system.color(QPalette::Light)}, {"lblProfile(8)", text},
        {"lblAntonym(9)", system.color(QPalette::ToolTipBase)}, {"lblProfile(9)", text},
    };
    for (const auto& [name, colour] : colours) {
        SCOPED_TRACE(name);
        QWidget* label = control(QString::fromLatin1(name));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), colour);
        // The labels must not fill their background; the tile under each one shows through.
        EXPECT_FALSE(label->autoFillBackground());
    }
    // On this style the two system colours are light yellow and white.
    EXPECT_EQ(system.color(QPalette::Light), QColor(Qt::white));
    // Lightness is on a 0 to 255 scale, so a value above 200 means a pale colour.
    EXPECT_GT(system.color(QPalette::ToolTipBase).lightness(), 200);
}

// Bottom to top: Japanese-only label, tile, bilingual label; the frames lie
// above all drawn elements. Later siblings are drawn above earlier ones.
TEST(Plofile, StackingOfTilesAndTheirLabels)
{
    forms::Form* form = testutil::open(ScreenId::Plofile);
    // The sibling index in children() is the stacking order: a later index is drawn above an
    // earlier one.
    const QObjectList order = form->children();
    // indexOf gives -1 for a widget that is not a direct child of the form.
    auto at = [&](const QString& name) { return order.indexOf(control(name)); };
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        // For scale s, the left tile Shape 2s+1 pairs with lblAntonym and the right tile Shape
        // 2s+2 with lblProfile. For s = 4: lblAntonym(4) lies under Shape9, which lies under
        // lblAntonym(9).
        for (const auto& [array, shape] : {std::pair{QStringLiteral("lblAntonym"), 2 * s + 1},
                                           std::pair{QStringLiteral("lblProfile"), 2 * s + 2}}) {
            const int hidden = at(QStringLiteral("%1(%2)").arg(array).arg(s));
            const int tile = at(QStringLiteral("Shape%1").arg(shape));
            const int shown = at(QStringLiteral("%1(%2)").arg(array).arg(s + 5));
            ASSERT_GE(hidden, 0);
            EXPECT_LT(hidden, tile);
            EXPECT_LT(tile, shown);
            EXPECT_LT(shown, at(QStringLiteral("Frame1(%1)").arg(s)));
            EXPECT_LT(shown, at(QStringLiteral("cmdNext")));
        }
    }
    // The words alone never show: hiding them changes no pixel, while the
    // tiles above them do show.
    const QImage shot = form->grab().toImage();
    for (int i = 0; i < 5; ++i) {
        control(QStringLiteral("lblAntonym(%1)").arg(i))->hide();
        control(QStringLiteral("lblProfile(%1)").arg(i))->hide();
    }
    // Each Japanese-only label lies wholly inside its tile's rectangle, so hiding it leaves the
    // rendered image unchanged.
    EXPECT_EQ(form->grab().toImage(), shot);
    // Hiding a tile must change the image; this shows the comparison above can detect a difference
    // at all.
    control("Shape9")->hide();
    EXPECT_NE(form->grab().toImage(), shot);
}

TEST(Plofile, FocusStartsOnNextThenScalesBottomUpThenReturn)
{
    forms::Form* form = testutil::open(ScreenId::Plofile);
    // The screen opens with focus on cmdNext.
    EXPECT_EQ(form->focusWidget(), control("cmdNext"));
    QStringList expected{"cmdNext"};
    // Scales are listed from 4 down to 0, with options ascending within each scale.
    for (int s = 4; s >= 0; --s)
        for (int i = 0; i < 9; ++i)
            expected << QStringLiteral("%1(%2)").arg(QString::fromLatin1(Scales[s])).arg(i);
    expected << "Command10";
    // Tab visits the controls that take focus, in chain order.
    QStringList chain;
    // Walks the focus chain from cmdNext and keeps only widgets that accept Tab focus. It stops
    // once it holds as many names as expected, so the chain wrapping round is never read.
    for (QWidget* w = control("cmdNext"); chain.size() < expected.size(); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
    EXPECT_EQ(chain, expected);
}

TEST(Plofile, OpeningStoresTheNeutralProfileWhateverWasStored)
{
    // One default-constructed profile and one arbitrary profile; opening must replace either one.
    for (const ScaleValues before : {ScaleValues{}, ScaleValues{1, 2, 3, 8, 9}}) {
        testutil::blendState().UserProfile = before;
        testutil::open(ScreenId::Plofile);
        // 5 is the neutral value, position 4 plus one.
        EXPECT_EQ(testutil::blendState().UserProfile, (ScaleValues{5, 5, 5, 5, 5}));
        EXPECT_EQ(positions(), AllNeutral);
    }
}

// Each click stores its position + 1 into its own scale only; the last click
// on a scale counts and a click on the selected position changes nothing.
TEST(Plofile, ClicksOverwriteOnlyTheirScale)
{
    // One click on option(scale, index), followed by the stored profile and the checked positions
    // expected after it.
    struct Step {
        int scale, index;
        ScaleValues profile;
        std::array<int, 5> shown;
    };
    // The third and fourth steps both click optDry(6), so the repeat changes nothing. Step six
    // clicks optRich(4), which is already checked. The last step overwrites scale 0's stored 1
    // with 9.
    const Step steps[] = {
        {0, 0, {1, 5, 5, 5, 5}, {0, 4, 4, 4, 4}},
        {4, 8, {1, 5, 5, 5, 9}, {0, 4, 4, 4, 8}},
        {1, 6, {1, 7, 5, 5, 9}, {0, 6, 4, 4, 8}},
        {1, 6, {1, 7, 5, 5, 9}, {0, 6, 4, 4, 8}},
        {1, 2, {1, 3, 5, 5, 9}, {0, 2, 4, 4, 8}},
        {2, 4, {1, 3, 5, 5, 9}, {0, 2, 4, 4, 8}},
        {3, 7, {1, 3, 5, 8, 9}, {0, 2, 4, 7, 8}},
        {0, 8, {9, 3, 5, 8, 9}, {8, 2, 4, 7, 8}},
    };
    testutil::open(ScreenId::Plofile);
    for (const Step& s : steps) {
        // The trace shows the clicked option as a name, for example "optDry(6)".
        SCOPED_TRACE(QStringLiteral("%1(%2)").arg(QString::fromLatin1(Scales[s.scale])).arg(s.index).toStdString());
        testutil::click(option(s.scale, s.index));
        EXPECT_EQ(testutil::blendState().UserProfile, s.profile);
        EXPECT_EQ(positions(), s.shown);
    }
}

TEST(Plofile, BackFromTheRecipeScreenEverythingIsNeutralAgain)
{
    testutil::open(ScreenId::Plofile);
    // Sets scale 0 to 1 and scale 3 to 9 before leaving, so the profile differs from neutral.
    testutil::click(option(0, 0));
    testutil::click(option(3, 8));
    testutil::click(control<QAbstractButton>("cmdNext"));
    // Runs the deferred deletions from the screen change before the navigator's current form is
    // checked.
    testutil::flushDeletes();
    EXPECT_EQ(forms::navigator().current()->objectName(), QStringLiteral("BlendixFormula"));
    EXPECT_EQ(testutil::blendState().UserProfile, (ScaleValues{1, 5, 5, 9, 5})); // the recipe screen read this
    // Command1 on the formula screen returns here. Reopening resets the profile, as
    // OpeningStoresTheNeutralProfileWhateverWasStored shows.
    testutil::click(control<QAbstractButton>("Command1"));
    testutil::flushDeletes();
    EXPECT_EQ(forms::navigator().current()->objectName(), QStringLiteral("BlendixPlofile"));
    EXPECT_EQ(testutil::blendState().UserProfile, (ScaleValues{5, 5, 5, 5, 5}));
    EXPECT_EQ(positions(), AllNeutral);
}
