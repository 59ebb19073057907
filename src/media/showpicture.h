#pragma once

#include "media/installation.h"

#include <QString>

class QWidget;

namespace media {

// Shows a picture file, found in the installation's data folders, in a control. A control whose objectName contains
// "image" (any case) is scaled to the picture's proportions at its height;
// any other control just receives the picture.
void ShowPicture(Installation& installation, QWidget* target, const QString& fileName);

} // namespace media
