#pragma once

#include <QString>
#include <ostream>

// Readable failure messages for texts and text lists.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
