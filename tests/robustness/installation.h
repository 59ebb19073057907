#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/installation.h"

// Shop installations for the robustness tests, and the pictures they hold.
namespace robust {

// The good installation's pictures, each of a size of its own so that a shown
// picture tells which file it came from.
inline const QSize BaseSize(48, 24);
inline const QSize PerfumeSize(24, 48);
inline const QSize WallSize(60, 30);
inline const QSize MarkerSize(32, 32);

// The robustness tests' installations keep their data files together in the
// subfolder "data" of the program folder.
class Installation : public testutil::Installation {
public:
    Installation() : testutil::Installation(QStringLiteral("data")) {}

    // The good installation: "ImgData.txt" with a record for each base (in
    // base order) and for four famous perfumes, their two pictures, "Wall.jpg"
    // and "mirufone.ico", all in the data folder; no "KosuiDataJN.txt",
    // so the questionnaire uses its built-in table.
    void writeGood();
};

// "ImgData.txt" of the good installation as text (decoded), CR LF lines.
QString goodImgData();
// The built-in catalogue as a catalogue file would write it, CR LF lines.
QString builtInCatalogueText();

// Encoded pictures.
QByteArray bmp(QSize size, QRgb colour);
QByteArray jpeg(QSize size, QRgb colour);
QByteArray png(QSize size, QRgb colour);
QByteArray ico(QSize size, QRgb colour);
// A bitmap header that claims `size` with no pixel data after it.
QByteArray bmpClaiming(QSize size);
// A PNG whose header claims `size`, with one tiny data chunk.
QByteArray pngClaiming(QSize size);
// A GIF whose screen claims `size`, with one 1 x 1 frame.
QByteArray gifClaiming(QSize size);
// An icon whose one entry claims `size`: an embedded bitmap header, or an
// embedded PNG.
QByteArray icoClaiming(QSize size, bool embeddedPng);
// An endlessly looping GIF of `size` with one frame per colour.
QByteArray animatedGif(QSize size, const QList<QRgb>& frameColours);

} // namespace robust
