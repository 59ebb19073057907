/*
 * Holds the design of the impression screen's ten tiles as a static table of UTF-16 literals, and
 * turns it into one array of Tile values on the first call to Tiles(). Later calls share that
 * array. Each row carries the tile's button name, grid place, colour and caption, the two labels
 * set around it, and up to four base numbers and perfume names. Tile::left and Tile::top turn the
 * grid place into twips, and Tile::bases turns the base numbers into list entries through
 * BaseEntry.
 */
#include "impression/tiletable.h"

#include "character/builtin.h"

namespace impression {

namespace {

// Twips of each 1-based column and row: column 3 of row 2 puts a tile at (3720, 6120), which
// setTwipsGeometry makes (248, 408) in pixels.
const int ColumnLeft[] = {360, 2040, 3720, 5400, 7080};
const int RowTop[] = {3600, 6120};

struct TileRow {
    const char16_t* button;
    int row, column;
    Rgb back;
    const char16_t* caption;
    // keyword is the English word set above the tile (top 3360 against the tile's 3600), and
    // family is the caption set below it, each with its own geometry in twips.
    struct Label { const char16_t* name; int left, top, width, height; const char16_t* caption; } keyword, family;
    // A row that lists fewer than four is zero-filled by aggregate initialisation, so 0 and
    // nullptr mark the unused places and 0 cannot serve as a base number.
    int bases[4];                // unused places stay 0
    const char16_t* perfumes[4]; // and nullptr
};

LabelDesign design(const TileRow::Label& l)
{
    return {QString::fromUtf16(l.name), l.left, l.top, l.width, l.height, QString::fromUtf16(l.caption)};
}

} // namespace

// Built once, on the first call, as function-local statics whose initialisation the language runs
// only once; the returned reference stays valid for the rest of the run.
const std::array<Tile, TileCount>& Tiles()
{
    // Captions keep their exact runs of ordinary and full-width spaces.
    static const TileRow rows[TileCount] = {
        {u"cmdCitrus", 1, 1, {255, 255, 128}, u"  さわやか　　　　　　　　　　フレッシュ　",
         {u"Label13", 840, 3360, 735, 255, u"Fresh"},
         {u"Label1", 240, 5160, 1575, 615, u"　　　　　柑橘　　　　　　　　　シトラス                  Citrus"},
         {14, 1, 2}, {u"CK-One", u"E.D. Givenchy", u"Pleasures"}},
        {u"Command1", 1, 2, {128, 255, 128}, u"すがすがしい　　　　　　　　　田園的な",
         {u"Label15", 2520, 3360, 615, 255, u"Rural"},
         {u"Label2", 1920, 5160, 1575, 615, u"　　　　　　草　　　　　　　　　グリーン                 Green"},
         {4, 3, 5}, {u"Les Belles de Ricci", u"E.D. Issey", u"E.D. Bulgari"}},
        {u"Command2", 1, 3, {192, 255, 255}, u"　かわいい　　　　　　　　　　清潔な",
         {u"Label16", 4080, 3360, 735, 255, u"Aqueous"},
         {u"Label3", 3600, 5160, 1575, 615, u"　　　　　果実　　　　　　　　フルーティー              Fruity"},
         {4, 6, 3}, {u"Les Belles de Ricci", u"Acqua di Gio", u"E.D. Issey"}},
        {u"Command3", 1, 4, {255, 128, 255}, u"　　優雅な　　　　　　　　　　親しみやすい",
         {u"Label17", 5880, 3360, 495, 255, u"Mild"},
         {u"Label4", 5280, 5160, 1575, 615, u"　　　　　　花　　　　　　　　　フローラル               Floral"},
         {8, 7, 10, 11}, {u"Anais", u"L'Air du Temps", u"Paris", u"Eternity"}},
        {u"Command4", 1, 5, {255, 128, 128}, u"　　華やか　　　　　　　　　　パウダリー",
         {u"Label18", 7440, 3360, 735, 255, u"Showy"},
         {u"Label5", 7080, 5160, 1575, 615, u"　　　アルデヒド　　　　アルデヒディック         Aldehydic"},
         {12, 23, 16}, {u"Chanel No.5", u"Opium", u"Dolce Vita"}},
        {u"Command5", 2, 1, {192, 192, 0}, u"　落ち着いた　　　　　　　　　ドライ",
         {u"Label23", 840, 5880, 615, 255, u"Calm"},
         {u"Label6", 240, 7680, 1575, 615, u"　　　　　　木　　　　　　　　　ウッディー               Woody"},
         {11, 13, 22}, {u"Eternity", u"CK-Be", u"Allure"}},
        {u"Command6", 2, 2, {0, 128, 128}, u"　　しぶい　　　　　　　　　　　ウエット",
         {u"Label22", 2520, 5880, 615, 255, u"Shic"},
         {u"Label7", 2040, 7680, 1575, 615, u"　　　　　　苔　　　　　　　　　モッシー                 Mossy"},
         {15, 16, 19, 18}, {u"Alliage", u"Dolce Vita", u"Knowing", u"Ysatis"}},
        {u"Command7", 2, 3, {255, 0, 0}, u"　　　甘い　　　　　　　　　　　濃厚な",
         {u"Label20", 4200, 5880, 735, 255, u"Honey"},
         {u"Label8", 3720, 7680, 1575, 615, u"　　　　バルサム　　　　　　バルサミック             Balsamic"},
         {9, 24, 16}, {u"Poison", u"Coco", u"Dolce Vita"}},
        {u"Command8", 2, 4, {255, 255, 0}, u"　　刺激的　　　　　　　　　　するどい",
         {u"Label21", 5760, 5880, 735, 255, u"Diffusive"},
         {u"Label9", 5400, 7680, 1575, 615, u"　　　　香辛料　　　　　　　スパイシー                Spicy"},
         {21, 20, 15}, {u"Tresor", u"Cabochard", u"Alliage"}},
        {u"Command9", 2, 5, {192, 64, 0}, u"　　妖艶な　　　　　　　　　　　セクシー　　",
         {u"Label19", 7440, 5880, 735, 255, u"Sexy"},
         {u"Label10", 6960, 7680, 1575, 615, u"　　　　　動物　　　　　　　　　アニマル                 Animal"},
         {23, 24, 18}, {u"Opium", u"Coco", u"Ysatis"}},
    };
    static const std::array<Tile, TileCount> tiles = [] {
        std::array<Tile, TileCount> t;
        for (int i = 0; i < TileCount; ++i) {
            const TileRow& r = rows[i];
            t[i].button = QString::fromUtf16(r.button);
            t[i].row = r.row;
            t[i].column = r.column;
            t[i].back = r.back;
            t[i].caption = QString::fromUtf16(r.caption);
            t[i].keyword = design(r.keyword);
            t[i].family = design(r.family);
            // Order is kept: an entry's row in the base list is its index here, which
            // frmCharactor::List1_Click uses to find the base behind a selected entry.
            for (int n : r.bases)
                if (n != 0)
                    t[i].baseNumbers.push_back(n);
            // Null places are skipped, so a tile with three perfumes lists exactly three.
            for (const char16_t* p : r.perfumes)
                if (p)
                    t[i].perfumes << QString::fromUtf16(p);
        }
        return t;
    }();
    return tiles;
}

// column and row are 1-based, from 1 to 5 and from 1 to 2, matching the lengths of ColumnLeft and
// RowTop.
int Tile::left() const { return ColumnLeft[column - 1]; }
int Tile::top() const { return RowTop[row - 1]; }

QStringList Tile::bases() const
{
    QStringList entries;
    for (int n : baseNumbers)
        entries << BaseEntry(n);
    return entries;
}

QString BaseEntry(int baseNumber)
{
    // The number always takes two digits with a leading zero: base 4 gives "(04) " followed by its
    // name, and base 14 gives "(14) ".
    return QStringLiteral("(%1) %2").arg(baseNumber, 2, 10, QLatin1Char('0')).arg(character::BaseName(baseNumber));
}

} // namespace impression
