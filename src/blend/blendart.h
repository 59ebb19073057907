#pragma once

#include <QPixmap>

namespace blend::art {

// The decoration of the recipe screen's lower box: two perfume bottles
// and a sprig of flowers, 108 x 99 pixels.
QPixmap recipeDecoration();

} // namespace blend::art
