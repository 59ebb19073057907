#pragma once

#include "forms/form.h"

class frmCharactor : public forms::Form {
    Q_OBJECT
public:
    frmCharactor();

private slots:
    void Command10_Click();
};
