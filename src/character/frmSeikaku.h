#pragma once

#include "forms/form.h"

class frmSeikaku : public forms::Form {
    Q_OBJECT
public:
    frmSeikaku();

private slots:
    void Command10_Click();
};
