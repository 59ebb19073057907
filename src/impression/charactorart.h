#pragma once

#include <QIcon>
#include <QPixmap>

// Pictures of the colour and impression screen, drawn by code.
namespace impression::art {

// White キャラクターによる選択 on a rainbow band, 271 x 139.
QPixmap titlePicture();
QString titleWords(); // its words, lines apart

// Red lettering recommending the scents listed below it, 171 x 87.
QPixmap recommendLettering();
QString recommendWords();

// A grey arrow that bends down towards the base list, 32 x 32 and 16 x 16.
QIcon bentArrow();

} // namespace impression::art
