#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>

class QPainter;

// The menu's own pictures, drawn once per run.
namespace app::art {

// A banner of the menu: letters on a ground of one colour.
struct Banner {
    const char* key; // under which the picture of it is kept
    const char16_t* words; // the words drawn, lines apart
    QSize size;
    QColor ground;
    void (*drawLetters)(QPainter&); // over the ground, in logical units
};
const Banner& title();  // 412 x 161, the product name in large red letters
const Banner& slogan(); // 313 x 103, a slogan in green letters

// The banner's picture at the drawing ratio, drawn once and kept.
QPixmap picture(const Banner& banner);
// Whether picture() has the banner without drawing it.
bool isKept(const Banner& banner);
// Draws the banner, ground and all, with its top-left corner at the origin.
void drawBanner(QPainter& painter, const Banner& banner);

// An 800 x 600 photograph of a pond with water lilies, stretched to the size shown.
QPixmap waterLilies(QSize shown);
// The pond as waterLilies() draws it for the size shown at a ratio; on any thread.
QImage pondPicture(QSize shown, qreal ratio);
// Starts drawing the pond for the size shown on another thread, at the
// present drawing ratio; the first waterLilies() of that size and ratio takes it.
void drawPondAhead(QSize shown);
QPixmap buttonWords(int which); // the blue words of advice button 1, 2, 3 or 5
QString buttonText(int which);  // those words as text

} // namespace app::art
