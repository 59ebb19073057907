#pragma once

#include "forms/form.h"

class frmLucky : public forms::Form {
    Q_OBJECT
public:
    frmLucky();

private slots:
    void Command10_Click();
};
