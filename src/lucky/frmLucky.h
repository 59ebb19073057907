#pragma once

#include "forms/form.h"

class QTimer;

namespace lucky {
class DrawingArea;
}
namespace media {
struct Installation;
}

class frmLucky : public forms::Form {
    Q_OBJECT
public:
    // Pictures are looked up in `installation`'s image catalogue.
    explicit frmLucky(media::Installation& installation);

    void Form_Load() override;

private slots:
    void cmdStart_Click();
    void cmdStop_Click();
    void Timer1_Timer();
    void Command10_Click();

private:
    media::Installation& installation_;
    lucky::DrawingArea* Picture2 = nullptr;
    QTimer* Timer1 = nullptr; // a child: it stops when the screen is left
};
