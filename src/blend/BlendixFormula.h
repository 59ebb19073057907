#pragma once

#include "blend/blendstore.h"
#include "forms/form.h"

#include <array>

class QComboBox;
class QLineEdit;

// The recipe proposal: the base chosen in cboBase, its best partner for an
// equal-parts mix of two, and the best third base for a mix of three.
class BlendixFormula : public forms::Form {
    Q_OBJECT
public:
    // Reads the profile in `state` and writes its scores and distances there.
    explicit BlendixFormula(blend::BlendState& state);

    void Form_Load() override;

    // Proposes the mixes for the entry selected in cboBase and writes the
    // five boxes.
    void HaigohiKeisan();

private slots:
    void cboBase_Click();
    void Command1_Click();
    void Command10_Click();

private:
    // Selects an entry from code; this raises cboBase's click exactly as
    // picking the entry from the list does.
    void selectEntry(int position);

    blend::BlendState& state_;
    std::array<QLineEdit*, 2> txtMix2{};
    std::array<QLineEdit*, 3> txtMix3{};
    QComboBox* cboBase = nullptr;
};
