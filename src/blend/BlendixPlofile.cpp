#include "blend/BlendixPlofile.h"

#include "blend/blendstore.h"
#include "blend/shapes.h"
#include "forms/accessibility.h"
#include "forms/controls.h"
#include "forms/navigator.h"
#include "forms/twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

using namespace forms;

namespace {

const QColor Teal(0x00, 0x80, 0x80);
const QColor LightGreen(0x80, 0xFF, 0x80);

constexpr int FrameTop[] = {1440, 2640, 3840, 5040, 6240};

// One row of the screen: a scale with its frame, its option array and the
// two tiles with their labels.
struct Scale {
    const char* options;
    void (BlendixPlofile::*click)(qint16);
    QColor leftTile, rightTile;
    const char16_t* leftWord;     // lblAntonym(i): the left-hand impression alone
    const char16_t* rightWord;    // lblProfile(i)
    const char16_t* leftCaption;  // lblAntonym(i + 5)
    QRect leftLabel;              // twips, for both left-hand labels
    const char16_t* rightCaption; // lblProfile(i + 5)
    QRect rightLabel;
    QPalette::ColorRole leftText, rightText; // NoRole: default text colour
};

// The system colours the tile captions name: tooltip background (light
// yellow) and 3-D highlight (white).
constexpr QPalette::ColorRole TooltipBack = QPalette::ToolTipBase;
constexpr QPalette::ColorRole Highlight3D = QPalette::Light;
constexpr QPalette::ColorRole Default = QPalette::NoRole;

} // namespace

BlendixPlofile::BlendixPlofile(blend::BlendState& state)
    : Form(QStringLiteral("BlendixPlofile"), QStringLiteral("ミルフォーネ－希望の香り"), 11880, 8595)
    , state_(state)
{
    const Scale scales[] = {
        {"optWarm", &BlendixPlofile::optWarm_Click, QColor(0x80, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0x00),
         u"涼しい", u"暖かい", u"涼しい    (Cool)", {1560, 1800, 615, 375}, u"暖かい   (Warm)",
         {9840, 1800, 615, 375}, Default, Default},
        {"optDry", &BlendixPlofile::optDry_Click, QColor(0xFF, 0x80, 0xFF), QColor(0x00, 0x80, 0x00),
         u"甘口", u"辛口", u"甘口        (Sweet)", {1560, 3000, 735, 375}, u"辛口      (Bitter)",
         {9840, 3000, 615, 375}, Default, TooltipBack},
        {"optRich", &BlendixPlofile::optRich_Click, QColor(0xFF, 0xFF, 0xC0), QColor(0xC0, 0x40, 0x00),
         u"淡泊", u"濃厚", u"淡泊      (Thin)", {1560, 4200, 615, 375}, u"濃厚      (Thick)",
         {9840, 4200, 615, 375}, Default, Highlight3D},
        {"optSimple", &BlendixPlofile::optSimple_Click, QColor(0xC0, 0x00, 0xC0), QColor(0xE0, 0xE0, 0xE0),
         u"複雑", u"単純", u"複雑          (Complex)", {1440, 5400, 855, 495}, u"単純        (Simple)",
         {9840, 5400, 735, 495}, Highlight3D, Default},
        {"optFeminine", &BlendixPlofile::optFeminine_Click, QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0x00, 0x00),
         u"男性的", u"女性的", u"男性的      (Maile)", {1560, 6600, 735, 375}, u"女性的       (Femaile)",
         {9720, 6600, 855, 375}, TooltipBack, Default},
    };
    QButtonGroup** groups[] = {&optWarm, &optDry, &optRich, &optSimple, &optFeminine};

    QLabel* guide = addLabel(this, QStringLiteral("lblGuid"),
                             QStringLiteral(" 希望の香りの印象を表現してください。"), 840, 240, 7095, 495);
    guide->setFont(msPGothic(20.25, true));
    forms::setBackColor(guide, Teal);
    setForeColor(guide, Qt::white);
    // One-line captions: where a substitute face runs wider than the design's,
    // they lose their last letters rather than a whole word to wrapping.
    QLabel* title = addLabel(this, QStringLiteral("Label1"), QStringLiteral("PROFILING"), 8040, 240, 2655, 495);
    title->setFont(msSerif(24));
    title->setWordWrap(false);
    addLabel(this, QStringLiteral("Label7"), QStringLiteral("Click OptionButton"), 9120, 720, 1575, 255)
        ->setWordWrap(false);
    addLabel(this, QStringLiteral("lblMiddle"), QStringLiteral("中間"), 5760, 960, 375, 255);
    addLabel(this, QStringLiteral("Label2"), QStringLiteral("Very"), 2880, 1200, 495, 255);
    addLabel(this, QStringLiteral("Label3"), QStringLiteral("Neutral"), 5640, 1200, 615, 255);
    addLabel(this, QStringLiteral("Label4"), QStringLiteral("Very"), 8760, 1200, 495, 255);

    // Drawn elements, bottom to top: the Japanese-only labels, hidden under
    // the tiles; the tiles; the bilingual labels on them. Siblings created
    // later lie above earlier ones.
    for (int i = 0; i < 5; ++i) {
        const Scale& s = scales[i];
        const QRect l = s.leftLabel, r = s.rightLabel;
        addLabel(this, QStringLiteral("lblAntonym(%1)").arg(i), QString::fromUtf16(s.leftWord), l.x(),
                 l.y(), l.width(), l.height());
        addLabel(this, QStringLiteral("lblProfile(%1)").arg(i), QString::fromUtf16(s.rightWord), r.x(),
                 r.y(), r.width(), r.height());
    }
    for (int i = 0; i < 5; ++i) {
        new blend::FilledShape(this, QStringLiteral("Shape%1").arg(2 * i + 1), 1320, FrameTop[i], 1095, 975,
                               scales[i].leftTile);
        new blend::FilledShape(this, QStringLiteral("Shape%1").arg(2 * i + 2), 9600, FrameTop[i], 1095, 975,
                               scales[i].rightTile);
    }
    for (int i = 0; i < 5; ++i) {
        const Scale& s = scales[i];
        const QRect l = s.leftLabel, r = s.rightLabel;
        QLabel* left = addLabel(this, QStringLiteral("lblAntonym(%1)").arg(i + 5),
                                QString::fromUtf16(s.leftCaption), l.x(), l.y(), l.width(), l.height());
        QLabel* right = addLabel(this, QStringLiteral("lblProfile(%1)").arg(i + 5),
                                 QString::fromUtf16(s.rightCaption), r.x(), r.y(), r.width(), r.height());
        if (s.leftText != Default)
            setForeColor(left, QApplication::palette().color(s.leftText));
        if (s.rightText != Default)
            setForeColor(right, QApplication::palette().color(s.rightText));
    }

    // The scales, each an exclusive set of nine caption-less buttons in its
    // frame. Focus runs from the bottom scale up, after cmdNext (TabIndex 0).
    for (int i = 0; i < 5; ++i) {
        const Scale& s = scales[i];
        auto* frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("Frame1(%1)").arg(i));
        setTwipsGeometry(frame, 2640, FrameTop[i], 6735, 855);
        // Filled with the screen's colour, as a frame is, by its own drawing
        // (see setBackColor): the screen is not filled beneath it first.
        frame->setAutoFillBackground(true);
        frame->setAttribute(Qt::WA_OpaquePaintEvent);
        // Read as its two ends, and each point by its place between them.
        const QString scaleName = spokenName(QString::fromUtf16(s.leftCaption)) + QStringLiteral(" ― ")
                                  + spokenName(QString::fromUtf16(s.rightCaption));
        frame->setAccessibleName(scaleName);
        auto* group = new QButtonGroup(frame);
        group->setObjectName(QString::fromLatin1(s.options));
        group->setExclusive(true);
        const int firstTab = 1 + 9 * (4 - i);
        for (int index = 0; index < 9; ++index) {
            auto* option = new QRadioButton(frame);
            option->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(s.options)).arg(index));
            setTwipsGeometry(option, 360 + 720 * index, 240, 375, 375);
            setTabIndex(option, firstTab + index);
            option->setAccessibleName(QStringLiteral("%1: %2 / 9").arg(scaleName).arg(index + 1));
            group->addButton(option, index);
        }
        connect(group, &QButtonGroup::idClicked, this,
                [this, click = s.click](int index) { (this->*click)(static_cast<qint16>(index)); });
        *groups[i] = group;
    }

    GraphicalButton* next = addButton(this, QStringLiteral("cmdNext"), QStringLiteral("配合比計算へ"),
                                      4080, 7440, 1935, 615, LightGreen, 0);
    next->setFont(msPGothic(12));
    connect(next, &QToolButton::clicked, this, &BlendixPlofile::cmdNext_Click);
    cmdNext = next;
    setSpokenName(next, next->text(),
                  addLabel(this, QStringLiteral("Label5"), QStringLiteral("to Calculation"), 4440, 8160, 1215, 255)
                      ->text());
    connect(addReturnButton(this, 7080, 7320, 73), &QToolButton::clicked, this,
            &BlendixPlofile::Command10_Click);
    addLabel(this, QStringLiteral("Label6"), QStringLiteral("to Menu"), 8280, 7920, 735, 255);
    applyTabOrder(this);
}

void BlendixPlofile::Form_Load()
{
    selectPosition(optDry, 4);
    selectPosition(optFeminine, 4);
    selectPosition(optRich, 4);
    selectPosition(optSimple, 4);
    selectPosition(optWarm, 4);
    cmdNext->setFocus();
}

void BlendixPlofile::selectPosition(QButtonGroup* scale, int index)
{
    // click() checks the button and emits clicked(), the very signal a
    // user's click emits, so the scale's handler runs on the same path.
    scale->button(index)->click();
}

void BlendixPlofile::optWarm_Click(qint16 Index) { state_.UserProfile[0] = Index + 1; }
void BlendixPlofile::optDry_Click(qint16 Index) { state_.UserProfile[1] = Index + 1; }
void BlendixPlofile::optRich_Click(qint16 Index) { state_.UserProfile[2] = Index + 1; }
void BlendixPlofile::optSimple_Click(qint16 Index) { state_.UserProfile[3] = Index + 1; }
void BlendixPlofile::optFeminine_Click(qint16 Index) { state_.UserProfile[4] = Index + 1; }

void BlendixPlofile::cmdNext_Click() { navigator().moveTo(ScreenId::Formula); }

void BlendixPlofile::Command10_Click() { navigator().moveTo(ScreenId::IndexPage); }
