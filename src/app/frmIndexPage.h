#pragma once

#include "forms/form.h"

// The main menu: four advice methods and the end button.
class frmIndexPage : public forms::Form {
    Q_OBJECT
public:
    frmIndexPage();
    // Starts drawing the menu's largest picture beside the program's start.
    static void drawPicturesAhead();

private slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
};
