#pragma once

#include <QString>
#include <QStringView>

// A font whose widths are easy to count for the caption layout tests.
namespace testutil {

// Full-width letters and spaces 10 wide, ordinary spaces and Latin letters 4.
inline double fixedAdvance(QStringView text)
{
    double width = 0;
    for (QChar c : text)
        width += c.unicode() < 0x80 ? 4 : 10;
    return width;
}

// n ideographic (full-width) spaces.
inline QString fws(int n) { return QString(n, QChar(0x3000)); }

} // namespace testutil
