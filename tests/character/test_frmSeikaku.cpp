/*
 * Tests the questionnaire screen frmSeikaku (ScreenId::Seikaku): each control's kind, caption,
 * twips, tab index and colour, its pictures and focus chain, its start state, and what confirming
 * answers writes into the six result boxes. Four questions each have five checkable answer buttons
 * in an exclusive group. answer() presses one button per question, confirm() clicks cmdKakunin,
 * and boxes() reads Text1(0..2) then Text2(0..2). A highlighted result box is recognised from its
 * palette, where the system Highlight and Base colours take the place of Base and Text.
 * testutil::SeamRecorder counts beeps and warnings, and the last test calls the form's distance
 * and sort methods directly.
 */
#include "character/frmSeikaku.h"
#include "forms/controls.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using forms::ScreenId;
using testutil::control;

namespace {

// One row of the design table checked by EveryControlAsDesigned. Which palette role back is
// compared with depends on the widget's kind.
struct SeikakuControl {
    const char* name;
    const char* kind; // class name
    const char16_t* caption;
    QRect twips; // relative to the parent: the frame for answer buttons
    int tabIndex; // -1: none
    QColor back;  // face of a button, back colour otherwise; invalid: system colours
};

// Q1 to Q4 are the button faces for questions 1 to 4.
const QColor Gray(224, 224, 224), Lavender(192, 192, 255);
const QColor Q1(255, 224, 192), Q2(255, 255, 192), Q3(192, 255, 192), Q4(255, 192, 255);

// Tab indices run backwards. Frame4 is 0, Option4(4) to Option4(0) are 1 to 5, and so on up to
// Option1(0) at 23. The focus chain therefore starts at question 4's last answer.
const SeikakuControl design[] = {
    {"Image1", "QLabel", u"", {2040, 240, 5640, 1485}, -1, {}},
    {"Label1", "QLabel",
     u"アンケートにお答え下さい。　　　　　　 あなたの性格を考慮した香水を       アドバイスいたします。   　　　　　　      該当する選択肢のボタンをクリックし、確認ボタンを押してください。",
     {8160, 360, 2895, 975}, -1, Gray},
    {"Picture3", "QLabel", u"", {7800, 1440, 3855, 2520}, 27, Lavender},
    {"Frame1(0)", "QGroupBox", u"１） あなたは、個性的だと、他人から注目されることを好みますか？", {240, 1920, 6255, 1455}, 18, Lavender},
    {"Frame2", "QGroupBox", u"２） あなたは、曖昧さより、明快さを求めるほうですか？", {240, 3600, 6255, 1455}, 12, Lavender},
    {"Frame3", "QGroupBox", u"３） あなたは流行の先端をいきたいほうですか？", {240, 5280, 6255, 1455}, 6, Lavender},
    {"Frame4", "QGroupBox", u"４） あなたは、新製品などへの、好奇心が旺盛なほうですか？", {240, 6840, 6255, 1455}, 0, Lavender},
    {"Option1(0)", "forms::GraphicalButton", u"何事も控えめが好き", {240, 360, 975, 855}, 23, Q1},
    {"Option1(1)", "forms::GraphicalButton", u"あまり自己主張しない", {1440, 360, 975, 855}, 22, Q1},
    {"Option1(2)", "forms::GraphicalButton", u"どちらともいえない", {2640, 360, 975, 855}, 21, Q1},
    {"Option1(3)", "forms::GraphicalButton", u"やや目立ちたがり", {3840, 360, 975, 855}, 20, Q1},
    {"Option1(4)", "forms::GraphicalButton", u"大いに注目されたい", {5040, 360, 975, 855}, 19, Q1},
    {"Option2(0)", "forms::GraphicalButton", u"捉えどころの無い柔軟さを好む", {240, 360, 975, 855}, 17, Q2},
    {"Option2(1)", "forms::GraphicalButton", u"やや曖昧さを含むほうが  よい", {1440, 360, 975, 855}, 16, Q2},
    {"Option2(2)", "forms::GraphicalButton", u"どちらともいえない", {2640, 360, 975, 855}, 15, Q2},
    {"Option2(3)", "forms::GraphicalButton", u"どちらかと言うと明快さを   好む", {3840, 360, 975, 855}, 14, Q2},
    {"Option2(4)", "forms::GraphicalButton", u"白黒ハッキリさせないと気持ちが悪い", {5040, 360, 975, 855}, 13, Q2},
    {"Option3(0)", "forms::GraphicalButton", u"流行には関心がない", {240, 360, 975, 855}, 11, Q3},
    {"Option3(1)", "forms::GraphicalButton", u"ある程度は流行を意識する", {1440, 360, 975, 855}, 10, Q3},
    {"Option3(2)", "forms::GraphicalButton", u"平均的である", {2640, 360, 975, 855}, 9, Q3},
    {"Option3(3)", "forms::GraphicalButton", u"流行にはワリと敏感である", {3840, 360, 975, 855}, 8, Q3},
    {"Option3(4)", "forms::GraphicalButton", u"できれば最先端をいきたい", {5040, 360, 975, 855}, 7, Q3},
    {"Option4(0)", "forms::GraphicalButton", u"一度決めたものを永く愛用する", {240, 360, 975, 855}, 5, Q4},
    {"Option4(1)", "forms::GraphicalButton", u"やや保守的かもしれない", {1440, 360, 975, 855}, 4, Q4},
    {"Option4(2)", "forms::GraphicalButton", u"どちらともいえない", {2640, 360, 975, 855}, 3, Q4},
    {"Option4(3)", "forms::GraphicalButton", u"ワリと新しもの好きである", {3840, 360, 975, 855}, 2, Q4},
    {"Option4(4)", "forms::GraphicalButton", u"好奇心旺盛である", {5040, 360, 975, 855}, 1, Q4},
    {"cmdKakunin", "forms::GraphicalButton", u"", {6600, 3960, 1095, 1095}, 28, QColor(0, 255, 255)},
    {"Text1(0)", "QLineEdit", u"おすすめ　No.１", {8280, 4080, 2655, 375}, 26, {}},
    {"Text1(1)", "QLineEdit", u"おすすめ　No.2", {8280, 4560, 2655, 375}, 25, {}},
    {"Text1(2)", "QLineEdit", u"おすすめ　No.3", {8280, 5040, 2655, 375}, 24, {}},
    {"Label2", "QLabel", u"類似する香水", {9000, 5520, 1455, 255}, -1, Gray},
    {"Text2(0)", "QLineEdit", u"", {8520, 5880, 2415, 375}, 31, {}},
    {"Text2(1)", "QLineEdit", u"", {8520, 6360, 2415, 375}, 32, {}},
    {"Text2(2)", "QLineEdit", u"", {8520, 6840, 2415, 375}, 33, {}},
    {"SelImage", "QLabel", u"", {6600, 5760, 1905, 1425}, -1, {}},
    {"Label3", "QLabel", u"名前をクリックするとイメージ画像が表示されます", {6600, 7320, 2175, 375}, -1, Gray},
    {"Command10", "forms::GraphicalButton", u"　メニューに　　戻る", {9240, 7440, 1095, 975}, 30, QColor(128, 128, 255)},
};

QString text(const char* name) { return control<QLineEdit>(QString::fromLatin1(name))->text(); }

// Fixed order: the three Text1 boxes, then the three Text2 boxes, matching the case tables below.
QStringList boxes()
{
    QStringList all;
    for (const char* name : {"Text1(0)", "Text1(1)", "Text1(2)", "Text2(0)", "Text2(1)", "Text2(2)"})
        all << text(name);
    return all;
}

// Reads the Active colour group, the same group the result boxes are compared against.
QColor system(QPalette::ColorRole role) { return QApplication::palette().color(QPalette::Active, role); }

// The box's colours are swapped with respect to normal: the system Highlight colour as its
// background and the system Base colour as its text.
bool highlighted(const QLineEdit* box)
{
    return box->palette().color(QPalette::Base) == system(QPalette::Highlight)
        && box->palette().color(QPalette::Text) == system(QPalette::Base);
}

bool normal(const QLineEdit* box)
{
    return box->palette().color(QPalette::Base) == system(QPalette::Base)
        && box->palette().color(QPalette::Text) == system(QPalette::Text);
}

// The names of the highlighted boxes (at most one is expected).
QStringList highlightedBoxes()
{
    QStringList names;
    // Each box must be either highlighted or normal. A box with only one colour changed fails the
    // EXPECT in the else branch.
    for (const char* name : {"Text1(0)", "Text1(1)", "Text1(2)", "Text2(0)", "Text2(1)", "Text2(2)"}) {
        auto* box = control<QLineEdit>(QString::fromLatin1(name));
        if (highlighted(box))
            names << box->objectName();
        else
            EXPECT_TRUE(normal(box)) << name;
    }
    return names;
}

// Encodes each checked button as q*10 + n, so Option3(2) gives 32. {12, 22, 32, 42} means the
// middle answer of each question.
QList<int> pressedAnswers()
{
    QList<int> pressed;
    for (int q = 1; q <= 4; ++q)
        for (int n = 0; n < 5; ++n)
            if (control<QAbstractButton>(QStringLiteral("Option%1(%2)").arg(q).arg(n))->isChecked())
                pressed << q * 10 + n;
    return pressed;
}

// Answers run from 1 to 5 and map to Option<q>(answer - 1). answer(5, 1, 4, 2) clicks Option1(4),
// Option2(0), Option3(3) and Option4(1).
void answer(int q1, int q2, int q3, int q4)
{
    const int answers[4] = {q1, q2, q3, q4};
    for (int q = 0; q < 4; ++q)
        testutil::click(control<QAbstractButton>(QStringLiteral("Option%1(%2)").arg(q + 1).arg(answers[q] - 1)));
}

void confirm() { testutil::click(control<QAbstractButton>("cmdKakunin")); }

// The start state: middle answers pressed, placeholder texts in Text1, empty Text2 boxes, no
// image, Label3 hidden and no box highlighted.
void expectStartState()
{
    EXPECT_EQ(pressedAnswers(), QList<int>({12, 22, 32, 42}));
    EXPECT_EQ(boxes(), QStringList({"おすすめ　No.１", "おすすめ　No.2", "おすすめ　No.3", "", "", ""}));
    EXPECT_TRUE(control<QLabel>("SelImage")->pixmap().isNull());
    EXPECT_TRUE(control<QLabel>("Label3")->isHidden());
    EXPECT_TRUE(highlightedBoxes().isEmpty());
}

} // namespace

TEST(Seikaku, EveryControlAsDesigned)
{
    forms::Form* form = testutil::open(ScreenId::Seikaku);
    EXPECT_EQ(form->palette().color(QPalette::Window), Gray);
    // findChildren is recursive, so this count includes the answer buttons inside the frames and
    // rules out any widget missing from the table.
    EXPECT_EQ(form->findChildren<QWidget*>().size(), std::size(design));
    for (const SeikakuControl& c : design) {
        SCOPED_TRACE(c.name);
        QWidget* w = testutil::expectControl(c.name, c.kind, c.twips, c.caption);
        // When expectControl returns null, the kind-specific checks of that row are skipped.
        if (!w)
            continue;
        EXPECT_EQ(forms::tabIndex(w), c.tabIndex);
        // The kind decides the palette role: Button for buttons, Window for frames and other
        // widgets. Line edits must be in normal colours. Labels with an invalid back are not
        // checked.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(b->palette().color(QPalette::Button), c.back);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            EXPECT_EQ(g->palette().color(QPalette::Window), c.back);
            EXPECT_EQ(g->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
            EXPECT_DOUBLE_EQ(g->font().pointSizeF(), 9.75);
            EXPECT_TRUE(g->font().bold());
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            EXPECT_TRUE(normal(e));
        } else if (c.back.isValid()) {
            EXPECT_EQ(w->palette().color(QPalette::Window), c.back);
        }
    }
    // Answer buttons sit in their question's frame, checkable, one group each.
    for (int q = 1; q <= 4; ++q) {
        // Question 1's frame is the array element Frame1(0); the others are the plain Frame2 to
        // Frame4.
        const QString frame = q == 1 ? QStringLiteral("Frame1(0)") : QStringLiteral("Frame%1").arg(q);
        for (int n = 0; n < 5; ++n) {
            auto* b = control<QAbstractButton>(QStringLiteral("Option%1(%2)").arg(q).arg(n));
            EXPECT_EQ(b->parentWidget()->objectName(), frame);
            EXPECT_TRUE(b->isCheckable());
            ASSERT_NE(b->group(), nullptr);
            EXPECT_TRUE(b->group()->exclusive());
            // Five buttons per group means each question has its own group.
            EXPECT_EQ(b->group()->buttons().size(), 5);
            EXPECT_EQ(b->group()->id(b), n);
        }
    }
    EXPECT_EQ(control<QLabel>("Label3")->palette().color(QPalette::WindowText), system(QPalette::Highlight));
    // Scaled contents stretch the selected image to the label's fixed size.
    EXPECT_TRUE(control<QLabel>("SelImage")->hasScaledContents());
}

TEST(Seikaku, PicturesHaveTheirDesignSizes)
{
    testutil::open(ScreenId::Seikaku);
    EXPECT_EQ(control<QLabel>("Image1")->pixmap().size(), QSize(376, 99));
    EXPECT_EQ(control<QLabel>("Picture3")->pixmap().size(), QSize(257, 168));
    const QIcon face = control<QAbstractButton>("cmdKakunin")->icon();
    // The confirm button's icon holds exactly one size, which is also the icon size it draws at.
    EXPECT_EQ(face.availableSizes(), QList<QSize>({QSize(69, 68)}));
    EXPECT_EQ(control<QAbstractButton>("cmdKakunin")->iconSize(), QSize(69, 68));
    for (int q = 1; q <= 4; ++q)
        for (int n = 0; n < 5; ++n) {
            const QIcon smile = control<QAbstractButton>(QStringLiteral("Option%1(%2)").arg(q).arg(n))->icon();
            // Each answer icon holds a 32 and a 16 pixel image.
            EXPECT_EQ(smile.availableSizes(), QList<QSize>({QSize(32, 32), QSize(16, 16)}));
        }
    // The smile is yellow in its middle, the sign red in its body.
    const QImage smile = control<QAbstractButton>("Option1(0)")->icon().pixmap(32, 32).toImage();
    EXPECT_EQ(smile.pixelColor(8, 24), QColor(255, 255, 0));
    EXPECT_EQ(face.pixmap(69, 68).toImage().pixelColor(10, 20), QColor(220, 20, 20));
}

TEST(Seikaku, FocusOrderFollowsTheDesign)
{
    testutil::open(ScreenId::Seikaku);
    QStringList expected;
    for (int q = 4; q >= 1; --q)
        for (int n = 4; n >= 0; --n)
            expected << QStringLiteral("Option%1(%2)").arg(q).arg(n);
    expected << "Text1(2)" << "Text1(1)" << "Text1(0)" << "Picture3" << "cmdKakunin" << "Command10" << "Text2(0)" << "Text2(1)"
             << "Text2(2)";
    // Unlike the tab walk in the profiling tests, this one records every widget in the chain, so
    // Picture3 is included. It reads exactly as many entries as expected, starting at Option4(4).
    QWidget* w = control("Option4(4)");
    QStringList chain;
    for (qsizetype i = 0; i < expected.size(); ++i, w = w->nextInFocusChain())
        chain << w->objectName();
    EXPECT_EQ(chain, expected);
}

TEST(Seikaku, OpensInTheStartStateWithTheBuiltInCatalogue)
{
    auto* form = static_cast<frmSeikaku*>(testutil::open(ScreenId::Seikaku));
    expectStartState();
    // The catalogue has 24 rows. cell(3, 2) is a sample that ends in a stray double quote, as it
    // does in the built-in table.
    EXPECT_EQ(form->catalogue().rowCount, 24);
    EXPECT_EQ(form->catalogue().cell(3, 2), QStringLiteral("E.D.Issey \""));
}

TEST(Seikaku, ConfirmingThePreselectedAnswers)
{
    testutil::open(ScreenId::Seikaku);
    // Created after open, so only the beeps caused below are counted.
    testutil::SeamRecorder seams;
    confirm();
    // With every question at its middle answer, these are the three recommendations and three
    // similar names.
    EXPECT_EQ(boxes(), QStringList({"02 ソフィエル", "15 オーレリナ", "24 ニコレッタ", "Pleasures", "Alliage", "Coco"}));
    // Each confirmation beeps once, with no warning.
    EXPECT_EQ(seams.beeps, 1);
    EXPECT_TRUE(seams.warnings.isEmpty());
    // Confirming highlights the first recommendation.
    EXPECT_EQ(highlightedBoxes(), QStringList({"Text1(0)"}));
    // Checks both flags: the label is no longer marked hidden and it is really visible on screen.
    EXPECT_FALSE(control<QLabel>("Label3")->isHidden());
    EXPECT_TRUE(control<QLabel>("Label3")->isVisible());

    // Again without a change: the same boxes and one more beep.
    confirm();
    EXPECT_EQ(boxes(), QStringList({"02 ソフィエル", "15 オーレリナ", "24 ニコレッタ", "Pleasures", "Alliage", "Coco"}));
    EXPECT_EQ(seams.beeps, 2);
}

TEST(Seikaku, OtherAnswersPressedAndConfirmed)
{
    struct Case {
        int q[4];
        QStringList boxes;
    };
    // Each case gives answers 1 to 5 for the four questions, then the six expected box texts.
    const Case cases[] = {
        {{1, 1, 1, 1}, {"07 フルーネア", "10 ソレイナ", "19 モーヴェル", "L'Air du Temps", "Paris", "Knowing"}},
        {{5, 5, 5, 5}, {"21 ディアネラ", "22 クレメール", "03 ブリーゼラ", "Tresor", "Allure", "E.D.Issey \""}},
        {{1, 2, 3, 4}, {"13 アルモネラ", "02 ソフィエル", "06 ペティーナ", "CK-Be", "Pleasures", "Acqua di Gio"}},
        {{5, 4, 3, 2}, {"20 ヴァルダン", "09 ノクティア", "18 シルヴァナ", "Cabochard", "Poison", "Ysatis"}},
    };
    testutil::open(ScreenId::Seikaku);
    testutil::SeamRecorder seams;
    // Counts confirmations so that the beep total can be checked after each case.
    int confirmations = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.q[0] << c.q[1] << c.q[2] << c.q[3]);
        answer(c.q[0], c.q[1], c.q[2], c.q[3]);
        // Pressing an answer releases the others of its question only.
        EXPECT_EQ(pressedAnswers(), QList<int>({10 + c.q[0] - 1, 20 + c.q[1] - 1, 30 + c.q[2] - 1, 40 + c.q[3] - 1}));
        // A click on a result box before confirming moves the highlight away...
        testutil::click(control("Text1(2)"));
        // The highlight moved to Text1(2) by the click above must return to Text1(0).
        confirm();
        ++confirmations;
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(seams.beeps, confirmations);
        // ...and each confirmation brings it back to No.1.
        EXPECT_EQ(highlightedBoxes(), QStringList({"Text1(0)"}));
    }
}

// The groups are exclusive, so a second click on the pressed answer leaves it pressed rather than
// releasing it.
TEST(Seikaku, PressingTheSameAnswerAgainKeepsItPressed)
{
    testutil::open(ScreenId::Seikaku);
    testutil::click(control("Option3(2)"));
    testutil::click(control("Option3(2)"));
    EXPECT_EQ(pressedAnswers(), QList<int>({12, 22, 32, 42}));
}

TEST(Seikaku, ClicksOnResultBoxesMoveTheHighlight)
{
    testutil::open(ScreenId::Seikaku);
    testutil::SeamRecorder seams;
    // Before any confirmation an empty box does nothing; the placeholder does.
    testutil::click(control("Text2(0)"));
    EXPECT_TRUE(highlightedBoxes().isEmpty());
    testutil::click(control("Text1(0)"));
    EXPECT_EQ(highlightedBoxes(), QStringList({"Text1(0)"}));
    // Highlighting the placeholder box shows no image.
    EXPECT_TRUE(control<QLabel>("SelImage")->pixmap().isNull());

    confirm();
    testutil::click(control("Text2(1)"));
    EXPECT_EQ(highlightedBoxes(), QStringList({"Text2(1)"}));
    // A second click on the highlighted box keeps the highlight where it is.
    testutil::click(control("Text2(1)"));
    EXPECT_EQ(highlightedBoxes(), QStringList({"Text2(1)"}));
    testutil::click(control("Text1(2)"));
    EXPECT_EQ(highlightedBoxes(), QStringList({"Text1(2)"}));
    // Focus moving elsewhere and an answer pressed leave the highlight alone.
    testutil::click(control("Option1(4)"));
    control("Text2(2)")->setFocus();
    control("Text1(1)")->setFocus();
    EXPECT_EQ(highlightedBoxes(), QStringList({"Text1(2)"}));
    // A press that ends outside its box is no click.
    auto* box = control<QLineEdit>("Text2(0)");
    // The release lands 5 pixels beyond the box's bottom-right corner, outside it.
    QTest::mousePress(box, Qt::LeftButton, {}, box->rect().center());
    QTest::mouseRelease(box, Qt::LeftButton, {}, box->rect().bottomRight() + QPoint(5, 5));
    EXPECT_EQ(highlightedBoxes(), QStringList({"Text1(2)"}));
    // Only the confirmation beeped; clicks on result boxes make no sound.
    EXPECT_EQ(seams.beeps, 1);
    EXPECT_TRUE(seams.warnings.isEmpty());
}

TEST(Seikaku, KeysAndTypingChangeNothing)
{
    testutil::open(ScreenId::Seikaku);
    confirm();
    const QStringList before = boxes();
    // The clipboard holds text so that Ctrl+V and the middle-button paste would have something to
    // insert.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    for (const char* name : {"Text1(0)", "Text2(1)"}) {
        SCOPED_TRACE(name);
        auto* box = control<QLineEdit>(QString::fromLatin1(name));
        testutil::click(box);
        box->setFocus();
        // Covers each editing path in turn: typed keys, Backspace and Delete, select all with cut,
        // paste, undo, middle-button paste and a committed input-method string.
        QTest::keyClicks(box, QStringLiteral("abc"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::mouseClick(box, Qt::MiddleButton, {}, box->rect().center());
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("香"));
        QApplication::sendEvent(box, &typed);
        EXPECT_EQ(boxes(), before);
    }
    // A key on a focused answer button presses nothing either.
    auto* left = control<QAbstractButton>("Option1(0)");
    left->setFocus();
    QTest::keyClick(left, Qt::Key_Space);
    // Space on the focused answer button and on the confirm button must press neither of them.
    QTest::keyClick(control("cmdKakunin"), Qt::Key_Space);
    EXPECT_FALSE(left->isChecked());
    EXPECT_EQ(boxes(), before);
}

TEST(Seikaku, ReturningToTheMenuAndBackStartsAfresh)
{
    testutil::open(ScreenId::Seikaku);
    // Leaves a changed state behind: answers differ from the middle ones, results are shown and
    // Text2(2) is highlighted.
    answer(5, 1, 4, 2);
    confirm();
    testutil::click(control("Text2(2)"));
    testutil::click(control<QAbstractButton>("Command10"));
    testutil::flushDeletes();
    ASSERT_EQ(forms::navigator().current()->objectName(), QStringLiteral("frmIndexPage"));
    // Command2 on the menu reopens this screen, which must then be back in its start state.
    testutil::click(control<QAbstractButton>("Command2"));
    testutil::flushDeletes();
    ASSERT_EQ(forms::navigator().current()->objectName(), QStringLiteral("frmSeikaku"));
    expectStartState();
}

TEST(Seikaku, ScreenOperationsWorkOnTheLoadedCatalogue)
{
    auto* form = static_cast<frmSeikaku*>(testutil::open(ScreenId::Seikaku));
    using namespace character;
    const ColumnStatistics& s = form->statistics();
    const ScoreTable z = StandardizeCatalogue(form->catalogue(), s);
    std::array<double, 24> d{};
    // The answer vector must hold six entries, the layout StandardizeAnswers takes.
    // DistanceCalculation fills d with one distance per catalogue row.
    form->DistanceCalculation(StandardizeAnswers({0, 0, 3, 3, 3, 3}, s), z, d);
    std::array<qint16, 24> numbers{};
    // Row numbers 1 to 24, carried along by the sort.
    for (int l = 1; l <= 24; ++l)
        numbers[l - 1] = qint16(l);
    // Selectionsort orders d over rows 1 to 24 and moves numbers with it. The first three numbers
    // equal the recommendations for the middle answers, and d[0] is the distance of the first of
    // them.
    frmSeikaku::Selectionsort(d, numbers, 1, 24);
    EXPECT_EQ((std::array<qint16, 3>{numbers[0], numbers[1], numbers[2]}), (std::array<qint16, 3>{2, 15, 24}));
    EXPECT_NEAR(d[0], 0.8058, 5e-5);
}
