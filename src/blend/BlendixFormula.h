#pragma once

#include "forms/form.h"

class BlendixFormula : public forms::Form {
    Q_OBJECT
public:
    BlendixFormula();

private slots:
    void Command1_Click();
    void Command10_Click();
};
