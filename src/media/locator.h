#pragma once

#include "media/installation.h"

#include <QString>

namespace media {

// Full path of a data file in the installation's data folder or an immediate
// subfolder of its program folder; an empty text when it is found nowhere.
// The search leaves DataFolder at the last folder it looked in.
QString FindDataFile(Installation& installation, const QString& fileName);

// Names come from a text file that anyone may edit: absolute names and names
// with a ".." part are refused, so nothing reaches outside the data folders.
bool IsRefusedName(const QString& fileName);

} // namespace media
