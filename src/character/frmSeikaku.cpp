#include "character/frmSeikaku.h"

#include "forms/controls.h"
#include "forms/navigator.h"

using namespace forms;

frmSeikaku::frmSeikaku()
    : Form(QStringLiteral("frmSeikaku"), QStringLiteral("ミルフォーネ－性格とかおり"), 11400, 8595)
{
    connect(addReturnButton(this, 9240, 7440, 30), &QToolButton::clicked, this, &frmSeikaku::Command10_Click);
    applyTabOrder(this);
}

void frmSeikaku::Command10_Click() { Navigator::moveTo(ScreenId::IndexPage); }
