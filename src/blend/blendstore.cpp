#include "blend/blendstore.h"

namespace modBlendix {

ScaleValues ScaleMean{};
ScaleValues ScaleStdDev{};
std::array<ScaleValues, ComponentCount> ComponentLoading{};
std::array<ScaleValues, BlendBaseCount> BaseProfile{};
std::array<ComponentValues, BlendBaseCount> BaseScore{};
ComponentValues UserScore{};
ScaleValues UserProfile{};
BaseDistances BaseDistance{};
std::array<ComponentValues, BlendBaseCount> PairScore{};
BaseDistances PairDistance{};
std::array<ComponentValues, BlendBaseCount> TrioScore{};
BaseDistances TrioDistance{};

namespace {

constexpr ScaleValues Mean = {5.5, 4.625, 5.417, 4.417, 5.792};
constexpr ScaleValues StdDev = {2.062, 1.889, 2.361, 1.631, 1.936};

constexpr std::array<ScaleValues, ComponentCount> Loading = {{
    {0.4743, -0.4482, 0.4422, -0.4542, 0.4151},
    {-0.0556, -0.2517, -0.4853, 0.3922, 0.7378},
    {0.4285, 0.7825, 0.2218, 0.2007, 0.3384},
}};

// Ratings 1 to 9 on warm, dry, rich, simple, feminine; row b is base b + 1.
constexpr std::array<ScaleValues, BlendBaseCount> Ratings = {{
    {2, 7, 1, 6, 3}, {4, 4, 4, 4, 6}, {2, 6, 2, 6, 4}, {5, 6, 3, 6, 6}, {4, 7, 2, 7, 7},
    {3, 4, 4, 6, 4}, {6, 4, 4, 4, 8}, {5, 4, 5, 5, 6}, {7, 1, 9, 4, 9}, {7, 3, 8, 4, 7},
    {6, 3, 6, 3, 5}, {8, 3, 8, 3, 9}, {3, 7, 4, 6, 3}, {2, 8, 2, 8, 2}, {4, 8, 5, 6, 4},
    {8, 4, 7, 3, 6}, {6, 6, 7, 4, 5}, {8, 2, 9, 2, 8}, {6, 5, 8, 3, 6}, {5, 6, 6, 4, 3},
    {8, 3, 6, 3, 6}, {7, 4, 5, 5, 7}, {8, 3, 9, 2, 7}, {8, 3, 6, 2, 8},
}};

} // namespace

void ResetBlendStorage()
{
    ScaleMean = {};
    ScaleStdDev = {};
    ComponentLoading = {};
    BaseProfile = {};
    BaseScore = {};
    UserScore = {};
    UserProfile = {};
    BaseDistance = {};
    PairScore = {};
    PairDistance = {};
    TrioScore = {};
    TrioDistance = {};
}

void FillConstantTables()
{
    ScaleMean = Mean;
    ScaleStdDev = StdDev;
    ComponentLoading = Loading;
    BaseProfile = Ratings;
}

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
    return entries;
}

} // namespace modBlendix
