#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the lucky screen, drawn by code once per run.
namespace lucky::art {

// ラッキーフレグランス in multicoloured letters, 451 x 121.
QPixmap title();
QString titleWords(); // its words

// A red question mark in a white circle, 32 x 32.
QIcon startIcon();

// A yellow light bulb, 32 x 32.
QIcon stopIcon();

} // namespace lucky::art
