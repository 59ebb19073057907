#pragma once

#include "forms/form.h"

class BlendixPlofile : public forms::Form {
    Q_OBJECT
public:
    BlendixPlofile();

private slots:
    void cmdNext_Click();
    void Command10_Click();
};
