#include "forms/art.h"
#include "forms/captionlayout.h"
#include "forms/controls.h"
#include "forms/navigator.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using forms::GraphicalButton;
using forms::ScreenId;
using testutil::control;

namespace {

// Height that lines of the font need with their descenders whole.
double linesHeight(const QFont& font, qsizetype lines)
{
    const QFontMetricsF m(font);
    return lines ? (lines - 1) * std::ceil(m.lineSpacing()) + m.height() : 0;
}

// Dark pixels of the image in the rows [top, bottom) and columns of the box.
int ink(const QImage& image, const QRect& box, int top, int bottom)
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) + qGreen(c) + qBlue(c) < 3 * 110)
                ++count;
        }
    return count;
}

} // namespace

TEST(Fonts, OnlyAStandInFaceIsNarrowed)
{
    struct Case { const char* family; bool narrowed; };
    const Case cases[] = {
        {"IPAPGothic", true},  {"IPAGothic", true},  {"Noto Sans CJK JP", true},
        {"ＭＳ Ｐゴシック", false}, {"MS PGothic", false}, {"ms pgothic", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(forms::narrowsDefaultFont(QString::fromUtf8(c.family)), c.narrowed) << c.family;
    // And the program's default font follows the face this machine has.
    const bool narrowed = forms::narrowsDefaultFont(QFontInfo(forms::msPGothic(9)).family());
    EXPECT_EQ(QApplication::font().stretch() == 93, narrowed);
}

// The window's frame, title bar included, is what sits in the middle.
TEST(Navigation, TheWholeWindowFrameIncludedIsCentred)
{
    struct Case { const char* what; QRect available; QSize client; QMargins frame; QPoint at; };
    const Case cases[] = {
        {"a title bar and thin borders", {0, 0, 1024, 768}, {792, 573}, {4, 24, 4, 4}, {112, 83}},
        {"a panel above the available area", {0, 30, 1920, 1050}, {760, 573}, {1, 30, 1, 1}, {579, 253}},
        {"no frame", {0, 0, 800, 600}, {792, 573}, {}, {4, 13}},
        {"larger than the area", {0, 0, 640, 480}, {792, 573}, {2, 20, 2, 2}, {-78, -57}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = forms::centredFramePosition(c.available, c.client, c.frame);
        EXPECT_EQ(at, c.at);
        // The frame's middle is the area's, to half a pixel.
        const QRectF whole(at, QSizeF(c.client.grownBy(c.frame)));
        EXPECT_LE(std::abs(whole.center().x() - QRectF(c.available).center().x()), 0.5);
        EXPECT_LE(std::abs(whole.center().y() - QRectF(c.available).center().y()), 0.5);
    }
}

// The screens open with the focus on their lowest TabIndex: on the menu the
// title picture, so a key pressed at once opens nothing.
TEST(Focus, TheMenuOpensOnItsTitlePictureAndKeysThereDoNothing)
{
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        forms::Form* menu = testutil::open(ScreenId::IndexPage);
        menu->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->objectName(), QStringLiteral("Picture1"));
        QTest::keyClick(focus, key);
        testutil::flushDeletes();
        EXPECT_EQ(forms::navigator().current(), menu);
        EXPECT_EQ(testutil::visibleTopLevels(), QList<QWidget*>{menu});
    }
}

TEST(Focus, PictureBoxesTakeTheirTurnInTheTabOrder)
{
    struct Case { ScreenId screen; const char* from; QStringList chain; };
    const Case cases[] = {
        {ScreenId::IndexPage, "Picture1",
         {"Picture1", "Command1", "Command2", "Command3", "Command4", "Picture2", "Command5", "Picture1"}},
        {ScreenId::Seikaku, "Text1(1)", {"Text1(1)", "Text1(0)", "Picture3", "cmdKakunin", "Command10"}},
    };
    for (const Case& c : cases) {
        testutil::open(c.screen);
        QStringList chain;
        QWidget* w = control(QString::fromLatin1(c.from));
        ASSERT_TRUE(w) << c.from;
        // Tab passes over the controls that take no focus.
        for (; chain.size() < c.chain.size(); w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                chain << w->objectName();
        EXPECT_EQ(chain, c.chain);
    }
}

// What a screen reader is told of the screens' buttons: single choices are
// radio buttons checked as chosen, commands are buttons, and a reader's press
// is the customer's click.
TEST(Accessibility, ChoicesAreRadioButtonsAndCommandsButtons)
{
    struct Case { ScreenId screen; const char* name; QAccessible::Role role; bool checked; };
    const Case cases[] = {
        {ScreenId::Seikaku, "Option1(2)", QAccessible::RadioButton, true},
        {ScreenId::Seikaku, "Option4(0)", QAccessible::RadioButton, false},
        {ScreenId::Seikaku, "cmdKakunin", QAccessible::Button, false},
        {ScreenId::Plofile, "optWarm(4)", QAccessible::RadioButton, true},
        {ScreenId::Plofile, "optWarm(0)", QAccessible::RadioButton, false},
        {ScreenId::Charactor, "cmdCitrus", QAccessible::Button, false},
        {ScreenId::IndexPage, "Command3", QAccessible::Button, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::open(c.screen);
        QWidget* w = control(QString::fromLatin1(c.name));
        ASSERT_TRUE(w);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(w);
        ASSERT_TRUE(access);
        EXPECT_EQ(access->role(), c.role);
        EXPECT_EQ(bool(access->state().checked), c.checked);
        EXPECT_FALSE(access->text(QAccessible::Name).isEmpty());
    }

    testutil::open(ScreenId::Seikaku);
    QAccessibleInterface* answer = QAccessible::queryAccessibleInterface(control(QStringLiteral("Option1(4)")));
    ASSERT_TRUE(answer && answer->actionInterface());
    answer->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(answer->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(control(QStringLiteral("Option1(2)")))->state().checked);

    forms::Form* menu = testutil::open(ScreenId::IndexPage);
    QAccessibleInterface* method = QAccessible::queryAccessibleInterface(control(QStringLiteral("Command1")));
    ASSERT_TRUE(method && method->actionInterface());
    method->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    testutil::flushDeletes();
    EXPECT_NE(forms::navigator().current(), menu);
}

// Every graphical button of every screen gives its caption the room its
// lines need, inside the bevel and below the picture.
TEST(Buttons, CaptionsGetTheirRoomAndPicturesGiveWay)
{
    for (ScreenId id : {ScreenId::IndexPage, ScreenId::Lucky, ScreenId::Seikaku, ScreenId::Charactor,
                        ScreenId::Plofile, ScreenId::Formula}) {
        forms::Form* form = testutil::open(id);
        for (GraphicalButton* button : form->findChildren<GraphicalButton*>()) {
            SCOPED_TRACE(button->objectName().toStdString());
            const QRect inner = button->rect().adjusted(3, 3, -3, -3);
            const GraphicalButton::FaceLayout face = button->faceLayout();
            const QStringList lines = button->captionLines();
            EXPECT_TRUE(inner.contains(face.caption) || face.caption.isEmpty());
            if (!button->icon().isNull() && !lines.isEmpty()) {
                EXPECT_GE(face.caption.height(), linesHeight(button->font(), lines.size()))
                    << lines.join(u'|').toStdString();
            }
            if (!face.picture.isEmpty()) {
                EXPECT_TRUE(inner.contains(face.picture));
                EXPECT_LT(face.picture.bottom(), face.caption.top());
                // Smaller only where it must be, and never out of shape.
                const QSize want = button->iconSize();
                EXPECT_LE(face.picture.width(), want.width());
                EXPECT_LE(face.picture.height(), want.height());
                EXPECT_LE(std::abs(face.picture.width() * want.height() - face.picture.height() * want.width()),
                          std::max(want.width(), want.height()));
            }
            for (const QString& line : lines)
                EXPECT_LE(QFontMetricsF(button->font()).horizontalAdvance(line), inner.width());
        }
    }
}

// The menu's captions keep the tails of their "y" and "g": the button shows
// as much ink below the baseline as the caption drawn on its own.
TEST(Buttons, MenuCaptionsKeepTheirDescenders)
{
    testutil::open(ScreenId::IndexPage);
    for (const char* name : {"Command1", "Command5"}) {
        SCOPED_TRACE(name);
        auto* button = control<GraphicalButton>(QString::fromLatin1(name));
        ASSERT_TRUE(button);
        const QStringList lines = button->captionLines();
        ASSERT_EQ(lines.size(), 1);
        const QRect caption = button->faceLayout().caption;
        const QFontMetricsF m(button->font());
        const int baseline = int(std::ceil(caption.top() + m.ascent()));
        const int below = int(std::ceil(caption.top() + m.height())) + 2;

        QImage free(button->size(), QImage::Format_RGB32);
        free.fill(button->palette().color(QPalette::Button));
        QPainter p(&free);
        p.setFont(button->font());
        p.setPen(Qt::black);
        p.drawText(QPointF(caption.left() + (caption.width() - m.horizontalAdvance(lines[0])) / 2,
                           caption.top() + m.ascent()),
                   lines[0]);
        p.end();
        const int wanted = ink(free, caption, baseline + 1, below);
        ASSERT_GT(wanted, 5);
        const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_GE(ink(shown, caption, baseline + 1, below), wanted * 8 / 10);
    }
}

// Captions with runs of blanks wrap where the runs are.
TEST(Captions, QuestionnaireLabelAndAnswersWrapAtTheirRuns)
{
    testutil::open(ScreenId::Seikaku);
    const QStringList label = forms::labelLines(control<QLabel>("Label1"));
    ASSERT_GE(label.size(), 4) << label.join(u'|').toStdString();
    EXPECT_EQ(label[0], QStringLiteral("アンケートにお答え下さい。"));
    EXPECT_EQ(label[1], QStringLiteral("あなたの性格を考慮した香水を"));
    EXPECT_EQ(label[2], QStringLiteral("アドバイスいたします。"));
    EXPECT_TRUE(label[3].startsWith(QStringLiteral("該当する選択肢の"))) << label[3].toStdString();
    EXPECT_EQ(label.mid(3).join(QString()), QStringLiteral("該当する選択肢のボタンをクリックし、確認ボタンを押してください。"));

    struct Case { const char* button; const char16_t* last; };
    for (const Case& c : {Case{"Option2(1)", u"よい"}, Case{"Option2(3)", u"好む"}}) {
        SCOPED_TRACE(c.button);
        const QStringList lines = control<GraphicalButton>(QString::fromLatin1(c.button))->captionLines();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.last(), QString::fromUtf16(c.last)) << lines.join(u'|').toStdString();
    }
}

// Captions are wrapped once and kept: each font and width still gets lines
// of its own, however the requests follow one another.
TEST(Captions, EachFontAndWidthKeepsItsOwnLines)
{
    const QString caption = QStringLiteral("該当する選択肢のボタンをクリックし、確認ボタンを押してください。 Click a button");
    QFont bold = forms::msPGothic(12, true);
    struct Case { QFont font; double width; };
    const Case cases[] = {
        {forms::msPGothic(9), 120}, {forms::msPGothic(9), 260}, {bold, 120},
        {forms::msPGothic(9), 120}, {bold, 260},                {forms::msPGothic(9), 260},
    };
    QSet<QString> different;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const QFontMetricsF metrics(c.font);
        const QStringList fresh = forms::wrapCaption(caption, c.width, [&metrics](QStringView piece) {
            return metrics.horizontalAdvance(piece.toString());
        });
        const QStringList lines = forms::captionLines(caption, c.font, c.width);
        EXPECT_EQ(lines, fresh);
        different.insert(lines.join(u'|'));
    }
    EXPECT_EQ(different.size(), 4); // the four fonts and widths wrap differently
}

// A frame or a style set on a caption label shows, with its caption drawn by
// the caption rule within it.
TEST(Captions, ALabelsFrameAndStyleShowBeneathItsCaption)
{
    struct Case { const char* what; std::function<void(QLabel*)> set; QRgb edge; };
    const Case cases[] = {
        {"none", [](QLabel*) {}, qRgb(255, 255, 255)},
        {"frame", [](QLabel* l) { l->setFrameStyle(QFrame::Box | QFrame::Plain); l->setLineWidth(3); }, qRgb(0, 0, 0)},
        {"style", [](QLabel* l) { l->setStyleSheet(QStringLiteral("border: 3px solid rgb(255, 0, 0)")); },
         qRgb(255, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget screen;
        QPalette white = screen.palette();
        white.setColor(QPalette::Window, Qt::white);
        white.setColor(QPalette::WindowText, Qt::black);
        screen.setPalette(white);
        screen.resize(400, 200);
        QLabel* label = forms::addLabel(&screen, QStringLiteral("Label1"),
                                        QStringLiteral("アンケートにお答え下さい。あなたの性格を考慮した香水を"), 0, 0,
                                        3000, 1500);
        c.set(label);
        // Drawn twice: a kept caption is kept from its second drawing.
        label->grab();
        const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.pixel(1, shown.height() / 2), c.edge);
        EXPECT_EQ(shown.pixel(shown.width() - 2, shown.height() / 2), c.edge);
        const QRect inside = label->contentsRect();
        EXPECT_GT(ink(shown, inside, inside.top(), inside.bottom()), 50);
        EXPECT_GE(forms::labelLines(label).size(), 2);
    }
}

// Lettering takes the largest size at which its text fits the box, as trying
// every size down from the font's own would find.
TEST(Lettering, TakesTheLargestSizeThatFits)
{
    struct Case { const char* what; QRect box; const char16_t* text; int pixelSize; };
    const Case cases[] = {
        {"a caption that wraps at its own size fits one line smaller", {0, 0, 239, 30}, u"好きな色や言葉で選ぶ", 26},
        {"a caption that fits as it is", {0, 0, 400, 60}, u"今日の運勢できめる", 26},
        {"a long text that must wrap in a tall box", {0, 0, 100, 220},
         u"こんな香りをおすすめします。こんな香りをおすすめします。", 40},
        {"lines of its own", {0, 0, 227, 95}, u"キャラクター\nによる選択", 60},
        {"words with spaces", {0, 0, 120, 60}, u"Selection by One's Character", 30},
        {"a box too small for any size", {0, 0, 10, 5}, u"香り", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = QString::fromUtf16(c.text);
        QFont font = forms::msPGothic(10, true);
        int largest = 6;
        for (int size = c.pixelSize; size > 6; --size) {
            font.setPixelSize(size);
            if (c.box.contains(QFontMetrics(font).boundingRect(c.box, Qt::AlignCenter | Qt::TextWordWrap, text))) {
                largest = size;
                break;
            }
        }
        font.setPixelSize(c.pixelSize);
        EXPECT_EQ(forms::art::fittingPixelSize(c.box, text, font), largest);
    }
}
