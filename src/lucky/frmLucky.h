#pragma once

#include "forms/form.h"

class QTimer;

namespace lucky {
class DrawingArea;
}

class frmLucky : public forms::Form {
    Q_OBJECT
public:
    frmLucky();

    void Form_Load() override;

private slots:
    void cmdStart_Click();
    void cmdStop_Click();
    void Timer1_Timer();
    void Command10_Click();

private:
    lucky::DrawingArea* Picture2 = nullptr;
    QTimer* Timer1 = nullptr; // a child: it stops when the screen is left
};
