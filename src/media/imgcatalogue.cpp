#include "media/imgcatalogue.h"

namespace modBlendix {

QString ImgFileByName(const QString& name)
{
    Q_UNUSED(name);
    return {}; // placeholder until the image catalogue lands
}

QString ImgFileByNumber(int n)
{
    Q_UNUSED(n);
    return {};
}

} // namespace modBlendix
