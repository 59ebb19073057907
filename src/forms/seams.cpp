#include "forms/seams.h"

#include <QApplication>
#include <QMessageBox>

namespace forms {
namespace {
BeepHook& beepHook()
{
    static BeepHook hook;
    return hook;
}
WarningHook& warningHook()
{
    static WarningHook hook;
    return hook;
}
} // namespace

void Beep()
{
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

void Warning(QWidget* parent, const QString& title, const QString& text)
{
    if (warningHook())
        warningHook()(parent, title, text);
    else
        QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

void setBeepHook(BeepHook hook) { beepHook() = std::move(hook); }
void setWarningHook(WarningHook hook) { warningHook() = std::move(hook); }

} // namespace forms
