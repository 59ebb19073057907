#pragma once

#include "forms/form.h"

// The main menu: four advice methods and the end button.
class frmIndexPage : public forms::Form {
    Q_OBJECT
public:
    frmIndexPage();

private slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
};
