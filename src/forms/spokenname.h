#pragma once

#include <QString>

namespace forms {

// A control's name as a screen reader says it: its Japanese words first, then
// the English caption where there is one. A caption's spaces and line breaks
// only place its lines: a run of them is one space between words, and none
// between two Japanese characters, which are set without spaces.
QString spokenName(const QString& japanese, const QString& english = QString());

} // namespace forms
