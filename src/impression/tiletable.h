#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The ten impression tiles of the colour and impression screen: where each
// stands, how it looks and which bases and famous perfumes it offers.
namespace impression {

struct Rgb {
    int red, green, blue;
};

// A plain label placed in twips.
struct LabelDesign {
    QString name;
    int left, top, width, height;
    QString caption;
};

struct Tile {
    QString button; // objectName of the tile button
    int row, column; // 1-based: two rows of five
    Rgb back;
    QString caption; // runs of spaces included: they shape the wrapped caption
    LabelDesign keyword; // English keyword above the tile
    LabelDesign family;  // scent family below the tile
    std::vector<int> baseNumbers;
    QStringList perfumes; // in list order

    int left() const;
    int top() const;
    // Base list entries in list order, such as "(14) フェリータ".
    QStringList bases() const;
};

inline constexpr int TileCount = 10;
inline constexpr int TileSide = 1455; // twips, square

const std::array<Tile, TileCount>& Tiles();

// The list form of a base: "(NN) name", with the name from the master list.
QString BaseEntry(int baseNumber);

} // namespace impression
