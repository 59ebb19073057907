#pragma once

#include "forms/spokenname.h"

#include <QString>

class QWidget;

// What assistive technology (a screen reader) is told about the screens'
// controls beyond what the toolkit finds itself.
namespace forms {

// Gives a control its spokenName() for a screen reader.
void setSpokenName(QWidget* control, const QString& japanese, const QString& english = QString());

// Gives the screens' buttons their roles and states: a checkable button of
// an exclusive group is a radio button, checked or not. Installed once, before
// the first screen is shown.
void installAccessibility();

} // namespace forms
