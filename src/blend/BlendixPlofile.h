#pragma once

#include "blend/blendstore.h"
#include "forms/form.h"

#include <QtGlobal>

class QAbstractButton;
class QButtonGroup;

// The five nine-point scales of the wished-for scent. Every click stores its
// scale's value in the run's BlendState::UserProfile at once, so the profile
// outlives the screen.
class BlendixPlofile : public forms::Form {
    Q_OBJECT
public:
    explicit BlendixPlofile(blend::BlendState& state);

    void Form_Load() override;

private slots:
    void optWarm_Click(qint16 Index);
    void optDry_Click(qint16 Index);
    void optRich_Click(qint16 Index);
    void optSimple_Click(qint16 Index);
    void optFeminine_Click(qint16 Index);
    void cmdNext_Click();
    void Command10_Click();

private:
    // Selects a position from code; this raises the scale's click exactly as
    // a user's click does.
    void selectPosition(QButtonGroup* scale, int index);

    blend::BlendState& state_;
    QButtonGroup* optWarm = nullptr;
    QButtonGroup* optDry = nullptr;
    QButtonGroup* optRich = nullptr;
    QButtonGroup* optSimple = nullptr;
    QButtonGroup* optFeminine = nullptr;
    QAbstractButton* cmdNext = nullptr;
};
