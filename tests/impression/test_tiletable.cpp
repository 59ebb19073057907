/*
 * Checks the impression tile table against a written-out expectation, in table order: each tile's
 * button name, position, background colour and caption, plus its keyword and family labels.
 * Captions are built by makeUp from words and counted runs of ASCII or full-width (U+3000) spaces,
 * so the exact spacing stays readable. Further tests check each tile's base entries against the
 * built-in catalogue, require each perfume list to match its base list in length, and require the
 * button names to be distinct.
 */
#include "character/builtin.h"
#include "impression/tiletable.h"

#include <gtest/gtest.h>
#include <set>

using impression::Tiles;

namespace {

// A caption written as its make-up: words and counted runs of spaces.
struct Piece {
    // A null word makes the piece a run of spaces, of length spaces.
    const char16_t* word = nullptr; // null: a run of spaces
    int spaces = 0;
    bool fullWidth = false;
};
// sp builds a run of ASCII spaces, fw a run of full-width ideographic spaces, and w a word.
Piece sp(int n) { return {nullptr, n, false}; }
Piece fw(int n) { return {nullptr, n, true}; }
Piece w(const char16_t* word) { return {word, 0, false}; }

// e.g. makeUp({sp(2), w(u"さわやか"), fw(1)}) gives two ASCII spaces, the word, then one U+3000.
QString makeUp(std::initializer_list<Piece> pieces)
{
    QString s;
    for (const Piece& p : pieces)
        s += p.word ? QString::fromUtf16(p.word) : QString(p.spaces, p.fullWidth ? QChar(0x3000) : QLatin1Char(' '));
    return s;
}

struct Label {
    const char* name;
    int left, top, width, height;
    QString caption;
};

struct Expected {
    const char* button;
    int left, top;
    int red, green, blue;
    QString caption;
    Label keyword;
    Label family;
};

// Entries are compared by index with Tiles(), so their order must match the table's order.
const Expected expected[] = {
    {"cmdCitrus", 360, 3600, 255, 255, 128, makeUp({sp(2), w(u"さわやか"), fw(10), w(u"フレッシュ"), fw(1)}),
     {"Label13", 840, 3360, 735, 255, "Fresh"},
     {"Label1", 240, 5160, 1575, 615, makeUp({fw(5), w(u"柑橘"), fw(9), w(u"シトラス"), sp(18), w(u"Citrus")})}},
    {"Command1", 2040, 3600, 128, 255, 128, makeUp({w(u"すがすがしい"), fw(9), w(u"田園的な")}),
     {"Label15", 2520, 3360, 615, 255, "Rural"},
     {"Label2", 1920, 5160, 1575, 615, makeUp({fw(6), w(u"草"), fw(9), w(u"グリーン"), sp(17), w(u"Green")})}},
    {"Command2", 3720, 3600, 192, 255, 255, makeUp({fw(1), w(u"かわいい"), fw(10), w(u"清潔な")}),
     {"Label16", 4080, 3360, 735, 255, "Aqueous"},
     {"Label3", 3600, 5160, 1575, 615, makeUp({fw(5), w(u"果実"), fw(8), w(u"フルーティー"), sp(14), w(u"Fruity")})}},
    {"Command3", 5400, 3600, 255, 128, 255, makeUp({fw(2), w(u"優雅な"), fw(10), w(u"親しみやすい")}),
     {"Label17", 5880, 3360, 495, 255, "Mild"},
     {"Label4", 5280, 5160, 1575, 615, makeUp({fw(6), w(u"花"), fw(9), w(u"フローラル"), sp(15), w(u"Floral")})}},
    {"Command4", 7080, 3600, 255, 128, 128, makeUp({fw(2), w(u"華やか"), fw(10), w(u"パウダリー")}),
     {"Label18", 7440, 3360, 735, 255, "Showy"},
     {"Label5", 7080, 5160, 1575, 615,
      makeUp({fw(3), w(u"アルデヒド"), fw(4), w(u"アルデヒディック"), sp(9), w(u"Aldehydic")})}},
    {"Command5", 360, 6120, 192, 192, 0, makeUp({fw(1), w(u"落ち着いた"), fw(9), w(u"ドライ")}),
     {"Label23", 840, 5880, 615, 255, "Calm"},
     {"Label6", 240, 7680, 1575, 615, makeUp({fw(6), w(u"木"), fw(9), w(u"ウッディー"), sp(15), w(u"Woody")})}},
    {"Command6", 2040, 6120, 0, 128, 128, makeUp({fw(2), w(u"しぶい"), fw(11), w(u"ウエット")}),
     {"Label22", 2520, 5880, 615, 255, "Shic"},
     {"Label7", 2040, 7680, 1575, 615, makeUp({fw(6), w(u"苔"), fw(9), w(u"モッシー"), sp(17), w(u"Mossy")})}},
    {"Command7", 3720, 6120, 255, 0, 0, makeUp({fw(3), w(u"甘い"), fw(11), w(u"濃厚な")}),
     {"Label20", 4200, 5880, 735, 255, "Honey"},
     {"Label8", 3720, 7680, 1575, 615, makeUp({fw(4), w(u"バルサム"), fw(6), w(u"バルサミック"), sp(13), w(u"Balsamic")})}},
    {"Command8", 5400, 6120, 255, 255, 0, makeUp({fw(2), w(u"刺激的"), fw(10), w(u"するどい")}),
     {"Label21", 5760, 5880, 735, 255, "Diffusive"},
     {"Label9", 5400, 7680, 1575, 615, makeUp({fw(4), w(u"香辛料"), fw(7), w(u"スパイシー"), sp(16), w(u"Spicy")})}},
    {"Command9", 7080, 6120, 192, 64, 0, makeUp({fw(2), w(u"妖艶な"), fw(11), w(u"セクシー"), fw(2)}),
     {"Label19", 7440, 5880, 735, 255, "Sexy"},
     {"Label10", 6960, 7680, 1575, 615, makeUp({fw(5), w(u"動物"), fw(9), w(u"アニマル"), sp(17), w(u"Animal")})}},
};

// Each field is compared separately, so a failure names the field that differs.
void expectLabel(const impression::LabelDesign& actual, const Label& want)
{
    EXPECT_EQ(actual.name, QString::fromLatin1(want.name));
    EXPECT_EQ(actual.left, want.left);
    EXPECT_EQ(actual.top, want.top);
    EXPECT_EQ(actual.width, want.width);
    EXPECT_EQ(actual.height, want.height);
    EXPECT_EQ(actual.caption, want.caption);
}

} // namespace

TEST(TileTable, EveryTileHasItsPlaceColourCaptionAndLabels)
{
    // The count is asserted first so that Tiles()[i] is never read past its end.
    ASSERT_EQ(Tiles().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const impression::Tile& t = Tiles()[i];
        SCOPED_TRACE(e.button);
        EXPECT_EQ(t.button, QString::fromLatin1(e.button));
        EXPECT_EQ(t.left(), e.left);
        EXPECT_EQ(t.top(), e.top);
        EXPECT_EQ(t.back.red, e.red);
        EXPECT_EQ(t.back.green, e.green);
        EXPECT_EQ(t.back.blue, e.blue);
        EXPECT_EQ(t.caption, e.caption);
        expectLabel(t.keyword, e.keyword);
        expectLabel(t.family, e.family);
    }
}

TEST(TileTable, BaseEntriesFollowTheMasterList)
{
    EXPECT_EQ(impression::BaseEntry(14), QStringLiteral("(14) フェリータ"));
    EXPECT_EQ(impression::BaseEntry(1), QStringLiteral("(01) ルミナーレ"));
    // Every entry of every tile is "(NN) " and the master list's name of base NN.
    for (const impression::Tile& t : Tiles()) {
        const QStringList entries = t.bases();
        // Each tile has exactly one entry per base number.
        ASSERT_EQ(entries.size(), qsizetype(t.baseNumbers.size()));
        for (size_t k = 0; k < t.baseNumbers.size(); ++k) {
            const int n = t.baseNumbers[k];
            // Base numbers start at 1, hence n - 1. For "14 フェリータ", left(2) gives "14" and mid(2)
            // gives " フェリータ", so the expected entry is "(14) フェリータ".
            const QString name = character::BuiltInCatalogue()[n - 1][0]; // "NN name"
            EXPECT_EQ(entries[k], QLatin1Char('(') + name.left(2) + QLatin1Char(')') + name.mid(2));
        }
    }
}

TEST(TileTable, PerfumeListsMatchBaseListsInLength)
{
    // The set keeps one copy of each name, so its size equals the tile count only if no button
    // name repeats.
    std::set<QString> buttons;
    for (const impression::Tile& t : Tiles()) {
        EXPECT_EQ(qsizetype(t.baseNumbers.size()), t.perfumes.size()) << t.button.toStdString();
        buttons.insert(t.button);
    }
    EXPECT_EQ(buttons.size(), Tiles().size());
}
