/*
 * Holds the perfume names offered on the recipe screen, one per blend base. Each text begins with
 * its base number.
 */
#include "blend/blendstore.h"

namespace blend {

const std::array<QString, BlendBaseCount>& FamousPerfumes()
{
    // A one-digit number is followed by two spaces so the names line up.
    static const std::array<QString, BlendBaseCount> entries = {
        QStringLiteral("1  Eau de Givenchy"),     QStringLiteral("2  Pleasures"),
        QStringLiteral("3  L'Eau d'Issey"),       QStringLiteral("4  Les Belles de Ricci"),
        QStringLiteral("5  Eau de Bvlugari"),     QStringLiteral("6  Acqua di Gio"),
        QStringLiteral("7  L'air du Temps"),      QStringLiteral("8  Anais Anais"),
        QStringLiteral("9  Poison"),              QStringLiteral("10 Paris"),
        QStringLiteral("11 Eternity"),            QStringLiteral("12 Chanel No,5"),
        QStringLiteral("13 CK Be"),               QStringLiteral("14 CK One"),
        QStringLiteral("15 Alliage"),             QStringLiteral("16 Dolce Vita"),
        QStringLiteral("17 Chanel No,19"),        QStringLiteral("18 Ysatis"),
        QStringLiteral("19 Knowing"),             QStringLiteral("20 Cabochard"),
        QStringLiteral("21 Tresor"),              QStringLiteral("22 Allure"),
        QStringLiteral("23 Opium"),               QStringLiteral("24 Coco"),
    };
    // The function-local static is built on the first call, and every call returns that same
    // array. The recipe screen strips the leading number with withoutLeadingNumber before putting
    // a name in its result.
    return entries;
}

} // namespace blend
