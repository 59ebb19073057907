#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Code page 932 (Shift_JIS with the Windows extensions), the encoding of the
// data files.
namespace cp932 {

// A broken sequence becomes U+FFFD; nothing after it is lost.
QString decode(QByteArrayView bytes);

// For tools and tests that write data files; unmappable characters become '?'.
QByteArray encode(QStringView text);

} // namespace cp932
