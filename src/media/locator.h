#pragma once

#include <QString>

namespace modBlendix {

// The folder where the last data file was found; empty at start.
extern QString DataFolder;

// The folder that holds the program file; main() sets it, tests set their own.
extern QString ProgramFolder;

// Full path of a data file in the current data folder or an immediate
// subfolder of the program folder; an empty text when it is found nowhere.
QString FindDataFile(const QString& fileName);

} // namespace modBlendix
