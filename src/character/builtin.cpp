/*
 * Builds the 24 built-in catalogue rows once as Qt strings and hands the same table out by
 * reference. Each four-character score text is split into four one-character cells, and BaseName
 * reads a row's name column with its leading number dropped.
 */
#include "character/builtin.h"

namespace character {

const std::array<CatalogueRow, BaseCount>& BuiltInCatalogue()
{
    // A function-local static, so the lambda runs only on the first call and every later call
    // returns this same table.
    static const std::array<CatalogueRow, BaseCount> table = [] {
        struct Row { const char16_t* name; const char16_t* perfume; const char* scores; };
        static const Row rows[BaseCount] = {
            {u"01 ルミナーレ", u"E.D. Givenchy", "2412"},
            {u"02 ソフィエル", u"Pleasures", "3334"},
            {u"03 ブリーゼラ", u"E.D.Issey \"", "4445"},
            {u"04 ロゼッタナ", u"Les Belles de Ricci", "4435"},
            {u"05 カモリエ", u"E.D. Bulgari", "3434"},
            {u"06 ペティーナ", u"Acqua di Gio", "3243"},
            {u"07 フルーネア", u"L'Air du Temps", "1111"},
            {u"08 セレスティナ", u"Anais Anais", "1312"},
            {u"09 ノクティア", u"Poison", "5523"},
            {u"10 ソレイナ", u"Paris", "2212"},
            {u"11 マリエーヌ", u"Eternity", "4344"},
            {u"12 ヴェリーナ", u"Chanel No.5", "4411"},
            {u"13 アルモネラ", u"CK-Be", "3234"},
            {u"14 フェリータ", u"CK-One", "4444"},
            {u"15 オーレリナ", u"Alliage", "3433"},
            {u"16 ミレーナ", u"Dolce Vita", "4334"},
            {u"17 エトワーレ", u"Chanel No.19", "2422"},
            {u"18 シルヴァナ", u"Ysatis", "4322"},
            {u"19 モーヴェル", u"Knowing", "2212"},
            {u"20 ヴァルダン", u"Cabochard", "5533"},
            {u"21 ディアネラ", u"Tresor", "5554"},
            {u"22 クレメール", u"Allure", "4455"},
            {u"23 ノワゼル", u"Opium", "4311"},
            {u"24 ニコレッタ", u"Coco", "4323"},
        };
        std::array<CatalogueRow, BaseCount> t;
        for (int r = 0; r < BaseCount; ++r) {
            t[r][0] = QString::fromUtf16(rows[r].name);
            t[r][1] = QString::fromUtf16(rows[r].perfume);
            // Each character becomes its own cell: a score text "2412" fills columns 3 to 6 with
            // "2", "4", "1" and "2".
            for (int q = 0; q < 4; ++q)
                t[r][2 + q] = QString(QLatin1Char(rows[r].scores[q]));
        }
        return t;
    }();
    return table;
}

QString BaseName(int baseNumber)
{
    if (baseNumber < 1 || baseNumber > BaseCount)
        return {};
    // Base b is row b - 1; mid(3) drops the two-digit number and the space that open each name.
    return BuiltInCatalogue()[baseNumber - 1][0].mid(3);
}

} // namespace character
