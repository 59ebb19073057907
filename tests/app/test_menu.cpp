/*
 * Checks the menu form that testutil::open(ScreenId::IndexPage) builds against its design. A table
 * gives each control's name, class, caption, twips rectangle, tab index and button face, and the
 * first test walks it. The count of child widgets must equal the table's length, so a stray or
 * missing widget fails too. The other tests check the pictures' pixel sizes, the end button's
 * font, the focus order that follows TabIndex, and that the Japanese font helpers land on an
 * installed face.
 */
#include "forms/controls.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QLabel>
#include <gtest/gtest.h>

using forms::ScreenId;
using testutil::control;

namespace {

struct MenuControl {
    const char* name;
    const char* kind; // class name
    const char16_t* caption;
    QRect twips;
    int tabIndex; // -1: none
    QColor face;  // invalid: not a button
};

// The ten controls of the menu, in no particular order. Image1 takes no tab stop, so its index is
// -1, and the labels carry an invalid face colour because they are never compared as buttons.
const MenuControl menu[] = {
    {"Picture1", "QLabel", u"", {5280, 480, 6180, 2415}, 0, {}},
    {"Picture2", "QLabel", u"", {600, 1080, 4215, 1575}, 5, {}},
    {"Label1", "QLabel", u"Advisor for Fragrance Coordination", {7200, 2880, 2775, 255}, 7, {}},
    {"Command3", "forms::GraphicalButton", u"Selection by Color, adjective", {5760, 3360, 5175, 855}, 3, QColor(255, 255, 128)},
    {"Command2", "forms::GraphicalButton", u"Selection by One's Character", {5760, 4320, 5175, 855}, 2, QColor(128, 255, 128)},
    {"Command1", "forms::GraphicalButton", u"Lucky Fragrance", {5760, 5280, 5175, 855}, 1, QColor(255, 192, 128)},
    {"Command5", "forms::GraphicalButton", u"Perfuming the Original Fragrance", {5760, 6240, 5175, 855}, 6, QColor(192, 255, 255)},
    {"Image1", "QLabel", u"", {960, 3960, 4380, 3975}, -1, {}},
    {"Label3", "QLabel", u"Close", {8760, 7560, 495, 255}, 9, {}},
    {"Command4", "forms::GraphicalButton", u"おわり", {9360, 7320, 855, 735}, 4, QColor(255, 0, 255)},
};

} // namespace

TEST(Menu, EveryControlAsDesigned)
{
    forms::Form* form = testutil::open(ScreenId::IndexPage);
    EXPECT_EQ(form->findChildren<QWidget*>().size(), std::size(menu));
    for (const MenuControl& c : menu) {
        SCOPED_TRACE(c.name);
        QWidget* w = testutil::expectControl(c.name, c.kind, c.twips, c.caption);
        // When expectControl returns null, the control's checks are skipped and the loop moves on
        // to the next one.
        if (!w)
            continue;
        EXPECT_EQ(forms::tabIndex(w), c.tabIndex);
        // Only buttons have their face colour compared, which is why the labels' invalid colour is
        // never checked.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(b->palette().color(QPalette::Button), c.face);
        }
    }
}

TEST(Menu, PicturesHaveTheirDesignSizes)
{
    testutil::open(ScreenId::IndexPage);
    EXPECT_EQ(control<QLabel>("Picture1")->pixmap().size(), QSize(412, 161));
    EXPECT_EQ(control<QLabel>("Picture2")->pixmap().size(), QSize(313, 103));
    auto* photo = control<QLabel>("Image1");
    EXPECT_EQ(photo->pixmap().size(), photo->size());
    EXPECT_TRUE(photo->hasScaledContents());
    // The table is indexed by button number minus one. The zero entry stands in the place of
    // Command4, which the loop skips because it has no icon.
    const QSize words[] = {{197, 37}, {220, 35}, {243, 34}, {0, 0}, {263, 37}};
    for (int i : {1, 2, 3, 5}) {
        auto* button = control<QAbstractButton>(QStringLiteral("Command%1").arg(i));
        EXPECT_EQ(button->iconSize(), words[i - 1]) << i;
        // The icon's first stored size must equal the button's icon size, so the caption image is
        // shown at its own size rather than scaled.
        EXPECT_EQ(button->icon().availableSizes().value(0), words[i - 1]) << i;
    }
    EXPECT_TRUE(control<QAbstractButton>("Command4")->icon().isNull());
}

TEST(Menu, EndButtonFontAndFocusOrder)
{
    testutil::open(ScreenId::IndexPage);
    const QFont font = control("Command4")->font();
    EXPECT_EQ(font.family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.75);
    EXPECT_TRUE(font.bold());
    // The focus chain follows TabIndex among the controls that take focus;
    // the slogan picture box takes its turn between them.
    QWidget* w = control("Command1");
    QStringList chain;
    // The loop walks the focus chain from Command1 and keeps only widgets that take Tab focus,
    // until it has six names.
    for (; chain.size() < 6; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
    // Picture2 has tab index 5, so it falls between Command4 (4) and Command5 (6).
    EXPECT_EQ(chain, QStringList({"Command1", "Command2", "Command3", "Command4", "Picture2", "Command5"}));
}

TEST(Menu, JapaneseFontsReachAnInstalledFace)
{
    // QFontInfo reports the face actually resolved, not the family that was requested.
    const QFontInfo gothic(forms::msPGothic(9));
    const QFontInfo serif(forms::msSerif(24));
    EXPECT_TRUE(gothic.family().startsWith(QStringLiteral("IPA"))) << gothic.family().toStdString();
    // Under a Japanese locale the face reports its Japanese name.
    EXPECT_TRUE(serif.family().contains(QStringLiteral("Mincho")) || serif.family().contains(QStringLiteral("明朝")))
        << serif.family().toStdString();
}
