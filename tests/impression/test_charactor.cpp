/*
 * Drives the impression selection screen frmCharactor through shared testutil helpers. It checks
 * every direct child against a table of class, twip rectangle and caption, then colours, fonts,
 * pictures and caption line layout. It also clicks tiles, list entries and the return button,
 * checking list contents, selection, focus, beeps and the marker picture. Each test opens the
 * screen afresh with openScreen. Controls are found by object name, so helpers such as tile and
 * list need the screen open first.
 */
#include "forms/controls.h"
#include "impression/frmCharactor.h"
#include "impression/tilewidgets.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using forms::ScreenId;
using testutil::control;

namespace {

// The ten selection tiles, in the same order as the face colours in ColoursFontsAndPictures;
// marked scans them for a picture.
const char* const TileNames[] = {"cmdCitrus", "Command1", "Command2", "Command3", "Command4",
                                 "Command5",  "Command6", "Command7", "Command8", "Command9"};

// A failed wait for activation is recorded but the form is still returned, so the later checks
// still run and report.
frmCharactor* openScreen()
{
    auto* form = qobject_cast<frmCharactor*>(testutil::open(ScreenId::Charactor));
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form)) << "the impression screen never became active";
    return form;
}

// Both look a control up by its object name through testutil::control, cast to the type the test
// needs.
QListWidget* list(const char* name) { return control<QListWidget>(QString::fromLatin1(name)); }
QAbstractButton* tile(const char* name) { return control<QAbstractButton>(QString::fromLatin1(name)); }

QStringList entries(const QListWidget* l)
{
    QStringList texts;
    for (int i = 0; i < l->count(); ++i)
        texts << l->item(i)->text();
    return texts;
}

// The text of the selected entry, empty when none is selected.
QString selected(const QListWidget* l)
{
    // Only the first selected item is read; both lists are expected to allow a single selection,
    // as ColoursFontsAndPictures checks.
    const QList<QListWidgetItem*> items = l->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void clickEntry(QListWidget* l, int row)
{
    // Clicks the centre of the row's rectangle on the viewport, so the list's own mouse handling
    // sets selection and focus as a user's click would.
    const QRect r = l->visualItemRect(l->item(row));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// The tiles that show a picture (the marker).
QStringList marked()
{
    // A tile counts as marked when its icon is not null; after a return, no tile should carry one.
    QStringList names;
    for (const char* name : TileNames)
        if (!tile(name)->icon().isNull())
            names << QString::fromLatin1(name);
    return names;
}

// One designed control: object name, expected class name, caption as UTF-16, and geometry in
// twips, all passed to testutil::expectControl.
struct Control {
    const char* name;
    const char* kind;
    const char16_t* caption;
    QRect twips;
};

const char* const Tile = "impression::TileButton";
const char* const Family = "impression::FamilyLabel";

// One row per direct child of the form. EveryControlAsDesigned checks that the child count equals
// the row count, so adding or removing a control needs a row here. Tile and family captions keep
// their exact ordinary and U+3000 spaces, because the layout tests split on them.
const Control controls[] = {
    {"Image2", "QLabel", u"", {1080, 480, 4065, 2085}},
    {"Label27", "QLabel", u"SELECTION", {5520, 600, 2775, 495}},
    {"Label28", "QLabel", u"by", {6600, 1200, 255, 255}},
    {"Label29", "QLabel", u"Color, Word", {6000, 1440, 1935, 495}},
    {"Label12", "QLabel", u"Press Suitable Tile", {6000, 2160, 1695, 255}},
    {"Label14", "QLabel", u"希望の色、印象、香りの特徴の■ボタンを押してください。", {1200, 2760, 7335, 375}},
    {"SelImage", "QLabel", u"", {8880, 240, 2295, 1725}},
    {"Image1", "QLabel", u"", {8880, 1800, 2565, 1305}},
    {"Label24", "QLabel", u"Recommendation", {9360, 3120, 1455, 255}},
    {"Image3", "QLabel", u"", {9840, 3360, 480, 480}},
    {"Label30", "QLabel", u"名前をクリックするとイメージ画像が表示されます", {8880, 3840, 2295, 375}},
    {"List1", "QListWidget", u"", {8760, 4200, 2535, 1035}},
    {"Label11", "QLabel", u"類似する有名香水", {9360, 5400, 1575, 255}},
    {"Label26", "QLabel", u"Similar Successful Fragrance", {8880, 5640, 2415, 255}},
    {"List2", "QListWidget", u"", {8760, 5880, 2535, 960}},
    {"Command10", "forms::GraphicalButton", u"　メニューに　　戻る", {9600, 6960, 1095, 975}},
    {"Label25", "QLabel", u"to Menu", {9840, 8040, 735, 255}},
    {"cmdCitrus", Tile, u"  さわやか　　　　　　　　　　フレッシュ　", {360, 3600, 1455, 1455}},
    {"Command1", Tile, u"すがすがしい　　　　　　　　　田園的な", {2040, 3600, 1455, 1455}},
    {"Command2", Tile, u"　かわいい　　　　　　　　　　清潔な", {3720, 3600, 1455, 1455}},
    {"Command3", Tile, u"　　優雅な　　　　　　　　　　親しみやすい", {5400, 3600, 1455, 1455}},
    {"Command4", Tile, u"　　華やか　　　　　　　　　　パウダリー", {7080, 3600, 1455, 1455}},
    {"Command5", Tile, u"　落ち着いた　　　　　　　　　ドライ", {360, 6120, 1455, 1455}},
    {"Command6", Tile, u"　　しぶい　　　　　　　　　　　ウエット", {2040, 6120, 1455, 1455}},
    {"Command7", Tile, u"　　　甘い　　　　　　　　　　　濃厚な", {3720, 6120, 1455, 1455}},
    {"Command8", Tile, u"　　刺激的　　　　　　　　　　するどい", {5400, 6120, 1455, 1455}},
    {"Command9", Tile, u"　　妖艶な　　　　　　　　　　　セクシー　　", {7080, 6120, 1455, 1455}},
    {"Label13", "QLabel", u"Fresh", {840, 3360, 735, 255}},
    {"Label15", "QLabel", u"Rural", {2520, 3360, 615, 255}},
    {"Label16", "QLabel", u"Aqueous", {4080, 3360, 735, 255}},
    {"Label17", "QLabel", u"Mild", {5880, 3360, 495, 255}},
    {"Label18", "QLabel", u"Showy", {7440, 3360, 735, 255}},
    {"Label23", "QLabel", u"Calm", {840, 5880, 615, 255}},
    {"Label22", "QLabel", u"Shic", {2520, 5880, 615, 255}},
    {"Label20", "QLabel", u"Honey", {4200, 5880, 735, 255}},
    {"Label21", "QLabel", u"Diffusive", {5760, 5880, 735, 255}},
    {"Label19", "QLabel", u"Sexy", {7440, 5880, 735, 255}},
    {"Label1", Family, u"　　　　　柑橘　　　　　　　　　シトラス                  Citrus", {240, 5160, 1575, 615}},
    {"Label2", Family, u"　　　　　　草　　　　　　　　　グリーン                 Green", {1920, 5160, 1575, 615}},
    {"Label3", Family, u"　　　　　果実　　　　　　　　フルーティー              Fruity", {3600, 5160, 1575, 615}},
    {"Label4", Family, u"　　　　　　花　　　　　　　　　フローラル               Floral", {5280, 5160, 1575, 615}},
    {"Label5", Family, u"　　　アルデヒド　　　　アルデヒディック         Aldehydic", {7080, 5160, 1575, 615}},
    {"Label6", Family, u"　　　　　　木　　　　　　　　　ウッディー               Woody", {240, 7680, 1575, 615}},
    {"Label7", Family, u"　　　　　　苔　　　　　　　　　モッシー                 Mossy", {2040, 7680, 1575, 615}},
    {"Label8", Family, u"　　　　バルサム　　　　　　バルサミック             Balsamic", {3720, 7680, 1575, 615}},
    {"Label9", Family, u"　　　　香辛料　　　　　　　スパイシー                Spicy", {5400, 7680, 1575, 615}},
    {"Label10", Family, u"　　　　　動物　　　　　　　　　アニマル                 Animal", {6960, 7680, 1575, 615}},
};

} // namespace

TEST(Charactor, EveryControlAsDesigned)
{
    frmCharactor* form = openScreen();
    // Counting only direct children keeps list viewports and other inner widgets out of the
    // comparison with the table.
    EXPECT_EQ(form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), std::size(controls));
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        testutil::expectControl(c.name, c.kind, c.twips, c.caption);
    }
}

TEST(Charactor, ColoursFontsAndPictures)
{
    openScreen();
    // Face colours in TileNames order, so faces[i] belongs to TileNames[i].
    const QColor faces[] = {{255, 255, 128}, {128, 255, 128}, {192, 255, 255}, {255, 128, 255}, {255, 128, 128},
                            {192, 192, 0},   {0, 128, 128},   {255, 0, 0},     {255, 255, 0},   {192, 64, 0}};
    for (int i = 0; i < 10; ++i) {
        QAbstractButton* t = tile(TileNames[i]);
        EXPECT_EQ(t->palette().color(QPalette::Button), faces[i]) << TileNames[i];
        EXPECT_EQ(t->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        EXPECT_DOUBLE_EQ(t->font().pointSizeF(), 9.75);
        EXPECT_TRUE(t->font().bold());
        // No tile shows the marker until one is pressed.
        EXPECT_TRUE(t->icon().isNull()) << TileNames[i];
    }
    const QFont hint = control("Label14")->font();
    EXPECT_EQ(hint.family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_DOUBLE_EQ(hint.pointSizeF(), 14.25);
    EXPECT_TRUE(hint.bold());
    for (const char* name : {"Label14", "Label30"}) {
        QWidget* w = control(QString::fromLatin1(name));
        // Label14 and Label30 draw their text in the palette's highlight colour.
        EXPECT_EQ(w->palette().color(w->foregroundRole()), w->palette().color(QPalette::Highlight)) << name;
    }
    EXPECT_EQ(control("Label27")->font().family(), QStringLiteral("MS Serif"));
    EXPECT_DOUBLE_EQ(control("Label27")->font().pointSizeF(), 24);
    EXPECT_EQ(control("Label29")->font().family(), QStringLiteral("MS Serif"));
    EXPECT_DOUBLE_EQ(control("Label29")->font().pointSizeF(), 18);
    const QFont bases = control("List1")->font();
    EXPECT_EQ(bases.family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_DOUBLE_EQ(bases.pointSizeF(), 9.75);
    EXPECT_TRUE(bases.bold());
    EXPECT_EQ(control("List2")->font(), QApplication::font());
    for (const char* name : {"List1", "List2"})
        EXPECT_EQ(list(name)->selectionMode(), QAbstractItemView::SingleSelection);

    // Pixmap sizes in pixels tell which picture each label loaded; the preview starts empty and
    // scales whatever is later put in it.
    EXPECT_EQ(control<QLabel>("Image2")->pixmap().size(), QSize(271, 139));
    EXPECT_EQ(control<QLabel>("Image1")->pixmap().size(), QSize(171, 87));
    EXPECT_EQ(control<QLabel>("Image3")->pixmap().size(), QSize(32, 32));
    auto* preview = control<QLabel>("SelImage");
    EXPECT_TRUE(preview->pixmap().isNull());
    EXPECT_TRUE(preview->hasScaledContents());
}

TEST(Charactor, TileWordsStandTopAndBottomAndFamiliesOneNameALine)
{
    openScreen();
    for (const char* name : TileNames) {
        SCOPED_TRACE(name);
        auto* t = control<impression::TileButton>(QString::fromLatin1(name));
        // Splitting on U+3000 with empty parts skipped must leave exactly two words: the top word
        // and the bottom word.
        const QStringList words = t->text().split(QChar(0x3000), Qt::SkipEmptyParts);
        ASSERT_EQ(words.size(), 2);
        // captionLines must give the top word, at least one filler line of spaces only, then the
        // bottom word.
        const QStringList lines = t->captionLines();
        ASSERT_GE(lines.size(), 3) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.first().contains(words[0].trimmed()));
        EXPECT_TRUE(lines.last().contains(words[1]));
        for (qsizetype i = 1; i + 1 < lines.size(); ++i)
            EXPECT_TRUE(lines[i].trimmed().remove(QChar(0x3000)).isEmpty()) << i;
        // The joined lines must be a prefix of the caption, so the layout may drop only trailing
        // characters, such as the final spaces of Command9.
        EXPECT_EQ(lines.join(QString()), t->text().left(lines.join(QString()).size()));
        // The lines fit below a 32-pixel marker inside the bevel.
        const QFontMetricsF m(t->font());
        // Line spacing is rounded up to whole pixels. Lines times spacing, plus 32 for the marker
        // and 4 more, must fit in the tile height less 6 for the bevel. For example, 4 lines of 13
        // pixels need 88, so the tile must be at least 94 high.
        EXPECT_LE(std::ceil(m.lineSpacing()) * lines.size() + 32 + 4, t->height() - 6);
        for (const QString& line : lines)
            EXPECT_LE(m.horizontalAdvance(line), t->captionWidth());
    }
    const char* const families[] = {"Label1", "Label2", "Label3", "Label4", "Label5",
                                    "Label6", "Label7", "Label8", "Label9", "Label10"};
    for (const char* name : families) {
        SCOPED_TRACE(name);
        auto* l = control<impression::FamilyLabel>(QString::fromLatin1(name));
        // Japanese, katakana and English name; simplified() folds full-width spaces too.
        const QStringList names = l->text().simplified().split(QLatin1Char(' '));
        ASSERT_EQ(names.size(), 3);
        const QStringList lines = l->captionLines();
        // Each family label must lay out as three lines: the Japanese name ends the first line
        // after its leading spaces, then the katakana, then the English. All three must fit the
        // label's width, and three line spacings must fit its height.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[0].endsWith(names[0]));
        EXPECT_EQ(lines[1], names[1]);
        EXPECT_EQ(lines[2], names[2]);
        const QFontMetricsF m(l->font());
        EXPECT_LE(std::ceil(m.lineSpacing()) * 3, l->height());
        for (const QString& line : lines)
            EXPECT_LE(m.horizontalAdvance(line), l->width()) << line.toStdString();
    }
}

TEST(Charactor, EveryTileFillsBothListsAsTabled)
{
    struct Case {
        const char* tile;
        QStringList bases;
        QStringList perfumes;
    };
    const Case cases[] = {
        {"cmdCitrus", {"(14) フェリータ", "(01) ルミナーレ", "(02) ソフィエル"}, {"CK-One", "E.D. Givenchy", "Pleasures"}},
        {"Command1", {"(04) ロゼッタナ", "(03) ブリーゼラ", "(05) カモリエ"}, {"Les Belles de Ricci", "E.D. Issey", "E.D. Bulgari"}},
        {"Command2", {"(04) ロゼッタナ", "(06) ペティーナ", "(03) ブリーゼラ"}, {"Les Belles de Ricci", "Acqua di Gio", "E.D. Issey"}},
        {"Command3", {"(08) セレスティナ", "(07) フルーネア", "(10) ソレイナ", "(11) マリエーヌ"},
         {"Anais", "L'Air du Temps", "Paris", "Eternity"}},
        {"Command4", {"(12) ヴェリーナ", "(23) ノワゼル", "(16) ミレーナ"}, {"Chanel No.5", "Opium", "Dolce Vita"}},
        {"Command5", {"(11) マリエーヌ", "(13) アルモネラ", "(22) クレメール"}, {"Eternity", "CK-Be", "Allure"}},
        {"Command6", {"(15) オーレリナ", "(16) ミレーナ", "(19) モーヴェル", "(18) シルヴァナ"},
         {"Alliage", "Dolce Vita", "Knowing", "Ysatis"}},
        {"Command7", {"(09) ノクティア", "(24) ニコレッタ", "(16) ミレーナ"}, {"Poison", "Coco", "Dolce Vita"}},
        {"Command8", {"(21) ディアネラ", "(20) ヴァルダン", "(15) オーレリナ"}, {"Tresor", "Cabochard", "Alliage"}},
        {"Command9", {"(23) ノワゼル", "(24) ニコレッタ", "(18) シルヴァナ"}, {"Opium", "Coco", "Ysatis"}},
    };
    auto* form = openScreen();
    QStringList offered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        testutil::SeamRecorder seams;
        testutil::click(tile(c.tile));
        EXPECT_EQ(entries(list("List1")), c.bases);
        EXPECT_EQ(entries(list("List2")), c.perfumes);
        // Only Command3 and Command6 offer four bases and four perfumes; every other tile offers
        // three.
        const qsizetype size = (QByteArray(c.tile) == "Command3" || QByteArray(c.tile) == "Command6") ? 4 : 3;
        EXPECT_EQ(list("List1")->count(), size);
        EXPECT_EQ(list("List2")->count(), size);
        EXPECT_EQ(selected(list("List1")), c.bases.first());
        EXPECT_EQ(list("List1")->currentRow(), 0);
        EXPECT_EQ(selected(list("List2")), QString());
        // Each tile press must sound two beeps, counted by the seam recorder made fresh for this
        // tile.
        EXPECT_EQ(seams.beeps, 2);
        // lastTile remembers the pressed tile; the return button clears it.
        EXPECT_EQ(form->lastTile(), tile(c.tile));
        offered << entries(list("List1"));
    }
    // Across all ten tiles, base (17) is never offered and (16) appears for exactly three tiles,
    // which would catch a mistyped table row.
    EXPECT_TRUE(offered.filter(QStringLiteral("(17)")).isEmpty());
    EXPECT_EQ(offered.filter(QStringLiteral("(16)")).size(), 3);
}

TEST(Charactor, SameTileTwiceNeverDoublesTheLists)
{
    auto* form = openScreen();
    // Pressing the same tile twice must replace both lists rather than append to them, and must
    // raise no warnings.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        testutil::SeamRecorder seams;
        testutil::click(tile("Command6"));
        EXPECT_EQ(list("List1")->count(), 4);
        EXPECT_EQ(list("List2")->count(), 4);
        EXPECT_EQ(seams.beeps, 2);
        EXPECT_TRUE(seams.warnings.isEmpty());
        EXPECT_EQ(selected(list("List1")), QStringLiteral("(15) オーレリナ"));
        EXPECT_EQ(form->lastTile(), tile("Command6"));
    }
}

TEST(Charactor, PerfumeClickLeavesNoBaseSelectedAndABaseClickTakesTheFocusBack)
{
    openScreen();
    testutil::click(tile("cmdCitrus"));
    QListWidget* bases = list("List1");
    QListWidget* perfumes = list("List2");

    // The two lists exclude each other: a click in one clears the selection in the other.
    clickEntry(perfumes, 1);
    EXPECT_EQ(selected(perfumes), QStringLiteral("E.D. Givenchy"));
    EXPECT_EQ(selected(bases), QString());
    EXPECT_TRUE(perfumes->hasFocus());

    clickEntry(bases, 2);
    EXPECT_EQ(selected(bases), QStringLiteral("(02) ソフィエル"));
    EXPECT_EQ(selected(perfumes), QString());

    // The base list keeps its selection when the focus leaves it.
    QTest::keyClick(bases, Qt::Key_Tab);
    EXPECT_FALSE(bases->hasFocus());
    EXPECT_EQ(selected(bases), QStringLiteral("(02) ソフィエル"));
}

TEST(Charactor, ReturnButtonTakesTheMarkerOffAndTheNextVisitStartsEmpty)
{
    // Before any press it only returns to the menu.
    openScreen();
    // After the pending deletes are flushed, the navigator's current screen must be the menu form
    // frmIndexPage.
    testutil::click(control<QAbstractButton>("Command10"));
    testutil::flushDeletes();
    EXPECT_EQ(forms::navigator().current()->objectName(), QStringLiteral("frmIndexPage"));

    QPointer<frmCharactor> form = openScreen();
    testutil::click(tile("Command4"));
    QPointer<QAbstractButton> pressed = tile("Command4");
    testutil::click(control<QAbstractButton>("Command10"));
    ASSERT_FALSE(form.isNull()); // unloaded, not yet freed
    // Returning clears lastTile and removes the marker from the pressed tile while the form still
    // exists; QPointer lets the test tell whether it has been freed.
    EXPECT_EQ(form->lastTile(), nullptr);
    EXPECT_TRUE(pressed->icon().isNull());
    testutil::flushDeletes();
    EXPECT_EQ(forms::navigator().current()->objectName(), QStringLiteral("frmIndexPage"));

    // A fresh visit starts with no tile remembered, empty lists, no preview and no marker, so
    // nothing carries over from the earlier visit.
    form = openScreen();
    EXPECT_EQ(form->lastTile(), nullptr);
    EXPECT_EQ(list("List1")->count(), 0);
    EXPECT_EQ(list("List2")->count(), 0);
    EXPECT_TRUE(control<QLabel>("SelImage")->pixmap().isNull());
    EXPECT_TRUE(marked().isEmpty());
}
