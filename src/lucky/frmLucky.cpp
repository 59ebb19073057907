#include "lucky/frmLucky.h"

#include "forms/controls.h"
#include "forms/navigator.h"

using namespace forms;

frmLucky::frmLucky()
    : Form(QStringLiteral("frmLucky"), QStringLiteral("ミルフォーネ－ラッキーフレグランス"), 11880, 8595)
{
    connect(addReturnButton(this, 9720, 7320, 4), &QToolButton::clicked, this, &frmLucky::Command10_Click);
    applyTabOrder(this);
}

void frmLucky::Command10_Click() { Navigator::moveTo(ScreenId::IndexPage); }
