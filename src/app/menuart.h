#pragma once

#include <QImage>
#include <QPixmap>

// The menu's own pictures, drawn once per run.
namespace app::art {

QPixmap titleBanner();    // 412 x 161, the product name in large red letters
QPixmap sloganBanner();   // 313 x 103, a slogan in green letters
// An 800 x 600 photograph of a pond with water lilies, stretched to the size shown.
QPixmap waterLilies(QSize shown);
// The pond as waterLilies() draws it for the size shown at a ratio; on any thread.
QImage pondPicture(QSize shown, qreal ratio);
// Starts drawing the pond for the size shown on another thread, at the
// present drawing ratio; the first waterLilies() of that size and ratio takes it.
void drawPondAhead(QSize shown);
QPixmap buttonWords(int which); // the blue words of advice button 1, 2, 3 or 5

} // namespace app::art
