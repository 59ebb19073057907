#pragma once

#include <QIcon>
#include <QPixmap>

// The questionnaire's pictures, drawn by code at their design sizes.
namespace character::art {

// 376 x 99: the words 性格とかおり in white on a rainbow band.
QPixmap title();
QString titleWords(); // its words

// 257 x 168: a speech bubble saying こんな香りをおすすめします！ in rainbow colours.
QPixmap bubble();
QString bubbleWords(); // its words, lines apart

// 69 x 68: the confirmation button's face, a red arrow sign pointing right with 確認.
QPixmap confirmFace();
QString confirmWords();

// A yellow smiling face, 32 x 32 and 16 x 16: the answer buttons' icon.
QIcon smile();

} // namespace character::art
