#pragma once

#include <QString>

namespace modBlendix {

// Picture file of the first "ImgData.txt" record whose key occurs in the
// display text; an empty text when none does.
QString ImgFileByName(const QString& name);

// Picture file of record n (1 = first record); an empty text when there is none.
QString ImgFileByNumber(int n);

} // namespace modBlendix
