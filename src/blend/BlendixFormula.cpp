#include "blend/BlendixFormula.h"

#include "forms/controls.h"
#include "forms/navigator.h"

using namespace forms;

BlendixFormula::BlendixFormula()
    : Form(QStringLiteral("BlendixFormula"), QStringLiteral("ミルフォーネ－おすすめの配合"), 11880, 8595)
{
    connect(addButton(this, QStringLiteral("Command1"), QStringLiteral("香りの印象を入れ直す"), 5880,
                      4440, 1935, 615, QColor(0x80, 0xFF, 0x80)),
            &QToolButton::clicked, this, &BlendixFormula::Command1_Click);
    connect(addReturnButton(this, 9480, 4320, 14), &QToolButton::clicked, this,
            &BlendixFormula::Command10_Click);
    applyTabOrder(this);
}

void BlendixFormula::Command1_Click() { Navigator::moveTo(ScreenId::Plofile); }

void BlendixFormula::Command10_Click() { Navigator::moveTo(ScreenId::IndexPage); }
