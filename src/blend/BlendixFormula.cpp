#include "blend/BlendixFormula.h"

#include "blend/blendart.h"
#include "blend/blendcalc.h"
#include "blend/shapes.h"
#include "character/builtin.h"
#include "forms/accessibility.h"
#include "forms/controls.h"
#include "forms/navigator.h"
#include "forms/twips.h"
#include "advice/resultboard.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <QLineEdit>

using namespace forms;

namespace {

const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor Pink(0xFF, 0x80, 0xFF);
const QColor LightCyan(0x80, 0xFF, 0xFF);
const QColor LightGreen(0x80, 0xFF, 0x80);

QLineEdit* addResultBox(QWidget* parent, const QString& name, int left, int top, const QColor& back,
                        double points, int tabIndex)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    setTwipsGeometry(box, left, top, 615, 615);
    box->setFont(msPGothic(points, true));
    setBackColor(box, back);
    setTabIndex(box, tabIndex);
    return box;
}

QLabel* addPlus(QWidget* parent, const QString& name, int left, int top)
{
    QLabel* plus = addLabel(parent, name, QStringLiteral("+"), left, top, 135, 255);
    plus->setFont(msPGothic(12, true));
    return plus;
}

} // namespace

BlendixFormula::BlendixFormula(blend::BlendState& state)
    : Form(QStringLiteral("BlendixFormula"), QStringLiteral("ミルフォーネ－おすすめの配合"), 11880, 8595)
    , state_(state)
{
    // Drawn elements first, so every control lies above them.
    new blend::LineShape(this, QStringLiteral("Line1"), 960, 5760, 10920, 5760, QPalette::Shadow);
    new blend::LineShape(this, QStringLiteral("Line2"), 960, 5760, 960, 8160, QPalette::WindowText);
    new blend::LineShape(this, QStringLiteral("Line3"), 10920, 5760, 10920, 8160, QPalette::Base);
    new blend::LineShape(this, QStringLiteral("Line4"), 960, 8160, 10920, 8160, QPalette::Base);

    QLabel* heading = addLabel(this, QStringLiteral("Label2"), QStringLiteral("　おすすめの配合は↓"), 1800,
                               720, 4095, 495);
    heading->setFont(msPGothic(20.25));
    forms::setBackColor(heading, Yellow);
    // One-line captions: where a substitute face runs wider than the design's,
    // they lose their last letters rather than a whole word to wrapping.
    QLabel* title = addLabel(this, QStringLiteral("Label1"), QStringLiteral("RECIPE PROPOSAL"), 6240, 720,
                             4335, 495);
    title->setFont(msSerif(24));
    title->setWordWrap(false);

    addLabel(this, QStringLiteral("Label3"), QStringLiteral("２種類のベースを混合する場合は："), 2280, 2280,
             3975, 375)
        ->setFont(msPGothic(12, true));
    addLabel(this, QStringLiteral("Label8"), QStringLiteral("in case of Using 2 Bases"), 3120, 2640, 2175, 255);
    txtMix2[0] = addResultBox(this, QStringLiteral("txtMix2(0)"), 6600, 2040, Pink, 18, 4);
    setForeColor(txtMix2[0], Qt::black);
    addPlus(this, QStringLiteral("Label5"), 7440, 2160);
    txtMix2[1] = addResultBox(this, QStringLiteral("txtMix2(1)"), 7800, 2040, Pink, 18, 3);

    addLabel(this, QStringLiteral("Label4"), QStringLiteral("３種類のベースを混合する場合は："), 2280, 3360,
             3855, 375)
        ->setFont(msPGothic(12, true));
    addLabel(this, QStringLiteral("Label9"), QStringLiteral("in case of Using 3 Bases"), 3120, 3720, 2295, 255);
    txtMix3[0] = addResultBox(this, QStringLiteral("txtMix3(0)"), 6600, 3120, LightCyan, 18, 2);
    setForeColor(txtMix3[0], QApplication::palette().color(QPalette::ToolTipText));
    addPlus(this, QStringLiteral("Label6"), 7440, 3240);
    txtMix3[1] = addResultBox(this, QStringLiteral("txtMix3(1)"), 7800, 3120, LightCyan, 18, 1);
    addPlus(this, QStringLiteral("Label7"), 8640, 3240);
    txtMix3[2] = addResultBox(this, QStringLiteral("txtMix3(2)"), 9000, 3120, LightCyan, 15.75, 0);
    setForeColor(txtMix3[2], Qt::black);

    GraphicalButton* again = addButton(this, QStringLiteral("Command1"), QStringLiteral("香りの印象を入れ直す"),
                                       5880, 4440, 1935, 615, LightGreen, 6);
    connect(again, &QToolButton::clicked, this, &BlendixFormula::Command1_Click);
    setSpokenName(again, again->text(),
                  addLabel(this, QStringLiteral("Label10"), QStringLiteral("to Profiling"), 6240, 5160, 975, 255)
                      ->text());
    connect(addReturnButton(this, 9480, 4320, 14), &QToolButton::clicked, this,
            &BlendixFormula::Command10_Click);
    addLabel(this, QStringLiteral("Label11"), QStringLiteral("to Menu"), 9720, 5400, 735, 255);

    // Made here, where a screen reader comes to it in the lower box; it
    // overlaps nothing, so it is drawn the same.
    QLabel* picture = addLabel(this, QStringLiteral("Image1"), QString(), 1800, 6240, 1620, 1485);
    picture->setWordWrap(false);
    picture->setPixmap(blend::art::recipeDecoration());
    setSpokenName(picture, QStringLiteral("香水瓶と花"), QStringLiteral("Perfume bottles and flowers"));
    QLabel* invitation = addLabel(
        this, QStringLiteral("lblOsusume"),
        QStringLiteral("あなたの好きな香水をアレンジしてつくりたい場合は、　　　　　　　　　　選んでください。　↓"),
        4440, 6360, 5055, 495);
    invitation->setFont(msPGothic(11.25));
    forms::setBackColor(invitation, LightGreen);
    addLabel(this, QStringLiteral("Label12"),
             QStringLiteral("if You Would Like to Arrange Perfume Launched, Select One from the ListBox"),
             4200, 6960, 6135, 255)
        ->setWordWrap(false);

    cboBase = new QComboBox(this);
    cboBase->setObjectName(QStringLiteral("cboBase"));
    cboBase->setEditable(true);
    cboBase->setInsertPolicy(QComboBox::NoInsert);
    setTwipsGeometry(cboBase, 4440, 7320, 5175, 300);
    setTabIndex(cboBase, 5);
    // The text part is free text: no completion, and neither Enter nor
    // leaving it looks the text up in the list. Only a pick from the list
    // (or the arrow keys and wheel, which pick too) selects an entry.
    cboBase->setCompleter(nullptr);
    QObject::disconnect(cboBase->lineEdit(), &QLineEdit::returnPressed, cboBase, nullptr);
    QObject::disconnect(cboBase->lineEdit(), &QLineEdit::editingFinished, cboBase, nullptr);
    // activated() fires for every pick, the entry already selected included.
    connect(cboBase, &QComboBox::activated, this, &BlendixFormula::cboBase_Click);

    // Each box by the mixture it is part of and its place in it.
    for (int n = 0; n < 2; ++n)
        setSpokenName(txtMix2[n], QStringLiteral("２種類のベースの配合 %1").arg(n + 1),
                      QStringLiteral("in case of Using 2 Bases, %1").arg(n + 1));
    for (int n = 0; n < 3; ++n)
        setSpokenName(txtMix3[n], QStringLiteral("３種類のベースの配合 %1").arg(n + 1),
                      QStringLiteral("in case of Using 3 Bases, %1").arg(n + 1));
    // The box itself is read by its entry; its text part by what it is for.
    setSpokenName(cboBase, QStringLiteral("アレンジする香水"), QStringLiteral("Perfume Launched"));
    setSpokenName(cboBase->lineEdit(), QStringLiteral("アレンジする香水"), QStringLiteral("Perfume Launched"));

    applyTabOrder(this);
}

void BlendixFormula::Form_Load()
{
    blend::ComputeScores(state_);
    {
        // The box takes its first entry as it is filled; it shows none until
        // the nearest base is chosen, and none at all when there is no choice.
        const QSignalBlocker quiet(cboBase);
        for (const QString& entry : blend::FamousPerfumes())
            cboBase->addItem(entry);
        cboBase->setCurrentIndex(-1);
    }
    const qint16 nearest = blend::FindNearestBase(state_);
    if (nearest >= 1 && nearest - 1 < cboBase->count())
        selectEntry(nearest - 1);
    txtMix3[2]->setFocus();
}

void BlendixFormula::selectEntry(int position)
{
    cboBase->setCurrentIndex(position);
    emit cboBase->activated(position);
}

void BlendixFormula::HaigohiKeisan()
{
    const int position = cboBase->currentIndex();
    if (position < 0)
        return;
    const blend::BlendProposal mix = blend::ProposeBlend(state_, static_cast<qint16>(position + 1));
    txtMix2[0]->setText(QString::number(mix.first));
    txtMix2[1]->setText(QString::number(mix.partner));
    txtMix3[0]->setText(QString::number(mix.first));
    txtMix3[1]->setText(QString::number(mix.partner));
    txtMix3[2]->setText(QString::number(mix.third));

    advice::Result shown{advice::Method::Blend, {}, {advice::withoutLeadingNumber(cboBase->itemText(position))}};
    for (const qint16 base : {mix.first, mix.partner, mix.third})
        if (base >= 1 && base <= blend::BlendBaseCount)
            shown.bases.append({base, character::BaseName(base)});
    showResult(shown);
}

void BlendixFormula::cboBase_Click() { HaigohiKeisan(); }

void BlendixFormula::Command1_Click() { navigator().moveTo(ScreenId::Plofile); }

void BlendixFormula::Command10_Click() { navigator().moveTo(ScreenId::IndexPage); }
