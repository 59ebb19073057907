#include "forms/seams.h"

#include <QApplication>
#include <QMessageBox>

namespace forms {
namespace {
// The seams the running program lent; null before and after.
Seams* lent = nullptr;
} // namespace

Seams::~Seams()
{
    if (lent == this)
        lent = nullptr;
}

void useSeams(Seams* seams) { lent = seams; }

void Beep()
{
    if (lent && lent->beep_)
        lent->beep_();
    else
        QApplication::beep();
}

void Warning(QWidget* parent, const QString& title, const QString& text)
{
    if (lent && lent->warning_)
        lent->warning_(parent, title, text);
    else
        QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

} // namespace forms
