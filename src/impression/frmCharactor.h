#pragma once

#include "forms/form.h"
#include "impression/tiletable.h"

#include <QAbstractButton>
#include <QPointer>
#include <array>

class QAbstractButton;
class QLabel;
class QListWidget;

namespace impression {
class TileButton;
}
namespace media {
struct Installation;
}

// Selection by colour and impression: ten tiles, each filling the base list and
// the famous-perfume list; a list entry shows its picture in the preview.
class frmCharactor : public forms::Form {
    Q_OBJECT
public:
    // Pictures are looked up in `installation`'s image catalogue.
    explicit frmCharactor(media::Installation& installation);

    void Form_Load() override;

    // The tile that carries the marker, or null.
    QAbstractButton* lastTile() const { return LastTile; }

private slots:
    void cmdCitrus_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void List1_Click();
    void List2_Click();
    void List1_LostFocus();
    void List2_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    media::Installation& installation_;
    void PressTile(int row);
    void MarkPressedTile(QAbstractButton* tile);
    void userClick(QListWidget* list);

    std::array<impression::TileButton*, impression::TileCount> tiles_{};
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QLabel* SelImage = nullptr;
    QPointer<QAbstractButton> LastTile;
    bool selectedByPress_ = false; // the current mouse press changed a selection
    int pressedRow_ = -1;          // the tile whose bases List1 holds
};
