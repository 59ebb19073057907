#include "impression/frmCharactor.h"

#include "forms/controls.h"
#include "forms/navigator.h"

using namespace forms;

frmCharactor::frmCharactor()
    : Form(QStringLiteral("frmCharactor"), QStringLiteral("ミルフォーネ－キャラクターによる選択"), 11400, 8595)
{
    connect(addReturnButton(this, 9600, 6960, 22), &QToolButton::clicked, this, &frmCharactor::Command10_Click);
    applyTabOrder(this);
}

void frmCharactor::Command10_Click() { Navigator::moveTo(ScreenId::IndexPage); }
