#pragma once

#include <QString>
#include <functional>

class QWidget;

// The system beep and the modal warning box, each reached through one hook so
// that tests can count them instead of blocking on a modal box.
namespace forms {

inline const QString AppTitle = QStringLiteral("ミルフォーネ");

void Beep();
void Warning(QWidget* parent, const QString& title, const QString& text);

using BeepHook = std::function<void()>;
using WarningHook = std::function<void(QWidget* parent, const QString& title, const QString& text)>;

// An empty hook restores the real behaviour.
void setBeepHook(BeepHook hook);
void setWarningHook(WarningHook hook);

} // namespace forms
