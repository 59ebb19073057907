#include "media/locator.h"

namespace modBlendix {

QString DataFolder;
QString ProgramFolder;

QString FindDataFile(const QString& fileName)
{
    Q_UNUSED(fileName);
    return {}; // placeholder until the locator lands
}

} // namespace modBlendix
