#include "blend/BlendixPlofile.h"

#include "forms/controls.h"
#include "forms/navigator.h"

using namespace forms;

BlendixPlofile::BlendixPlofile()
    : Form(QStringLiteral("BlendixPlofile"), QStringLiteral("ミルフォーネ－希望の香り"), 11880, 8595)
{
    GraphicalButton* next = addButton(this, QStringLiteral("cmdNext"), QStringLiteral("配合比計算へ"),
                                      4080, 7440, 1935, 615, QColor(0x80, 0xFF, 0x80), 0);
    next->setFont(msPGothic(12));
    connect(next, &QToolButton::clicked, this, &BlendixPlofile::cmdNext_Click);
    connect(addReturnButton(this, 7080, 7320, 73), &QToolButton::clicked, this,
            &BlendixPlofile::Command10_Click);
    applyTabOrder(this);
}

void BlendixPlofile::cmdNext_Click() { Navigator::moveTo(ScreenId::Formula); }

void BlendixPlofile::Command10_Click() { Navigator::moveTo(ScreenId::IndexPage); }
