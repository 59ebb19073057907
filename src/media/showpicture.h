#pragma once

#include <QString>

class QWidget;

namespace modBlendix {

// Shows a picture file in a control. A control whose objectName contains
// "image" (any case) is scaled to the picture's proportions at its height;
// any other control just receives the picture.
void ShowPicture(QWidget* target, const QString& fileName);

} // namespace modBlendix
