#include "character/frmSeikaku.h"

#include "character/seikakuart.h"
#include "forms/accessibility.h"
#include "forms/controls.h"
#include "forms/navigator.h"
#include "forms/seams.h"
#include "forms/twips.h"
#include "media/imgcatalogue.h"
#include "media/showpicture.h"
#include "advice/resultboard.h"

#include <QApplication>
#include <algorithm>
#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

using namespace forms;

namespace {

const QColor ScreenBack(224, 224, 224);
const QColor FrameBack(192, 192, 255);

struct Question {
    const char* frame;
    const char16_t* caption;
    int top;
    QColor face;
    const char16_t* answers[5];
};

const Question questions[4] = {
    {"Frame1(0)", u"１） あなたは、個性的だと、他人から注目されることを好みますか？", 1920, QColor(255, 224, 192),
     {u"何事も控えめが好き", u"あまり自己主張しない", u"どちらともいえない", u"やや目立ちたがり",
      u"大いに注目されたい"}},
    {"Frame2", u"２） あなたは、曖昧さより、明快さを求めるほうですか？", 3600, QColor(255, 255, 192),
     {u"捉えどころの無い柔軟さを好む", u"やや曖昧さを含むほうが  よい", u"どちらともいえない",
      u"どちらかと言うと明快さを   好む", u"白黒ハッキリさせないと気持ちが悪い"}},
    {"Frame3", u"３） あなたは流行の先端をいきたいほうですか？", 5280, QColor(192, 255, 192),
     {u"流行には関心がない", u"ある程度は流行を意識する", u"平均的である", u"流行にはワリと敏感である",
      u"できれば最先端をいきたい"}},
    {"Frame4", u"４） あなたは、新製品などへの、好奇心が旺盛なほうですか？", 6840, QColor(255, 192, 255),
     {u"一度決めたものを永く愛用する", u"やや保守的かもしれない", u"どちらともいえない",
      u"ワリと新しもの好きである", u"好奇心旺盛である"}},
};

const int answerLefts[5] = {240, 1440, 2640, 3840, 5040};

// Focus order: question 4's frame and its buttons right to left, then
// questions 3, 2 and 1 alike; the result boxes and buttons follow.
int frameTabIndex(int question) { return (4 - question) * 6; }
int answerTabIndex(int question, int index) { return frameTabIndex(question) + 5 - index; }

const QString label1Caption = QStringLiteral(
    "アンケートにお答え下さい。　　　　　　 あなたの性格を考慮した香水を       アドバイスいたします。   "
    "　　　　　　      該当する選択肢のボタンをクリックし、確認ボタンを押してください。");

QLineEdit* addBox(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                  int tabIndex)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    setTwipsGeometry(box, left, top, width, 375);
    setTabIndex(box, tabIndex);
    // Nothing may change the text: keys are discarded at the screen, and the
    // mouse's ways in (context menu, drop) are closed here.
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
    return box;
}

void setBoxColours(QLineEdit* box, QPalette::ColorRole back, QPalette::ColorRole text)
{
    const QPalette system = QApplication::palette();
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, system.color(QPalette::Active, back));
    pal.setColor(QPalette::Text, system.color(QPalette::Active, text));
    box->setPalette(pal);
}

// The questionnaire is worked with the pointer alone and nothing may be typed
// into its boxes: this filter sits on the screen and on every control of it,
// so that it sees a key before the control with the focus does, and discards
// every key-down and typed character (an input method's text included). It
// keeps to the screen's own controls: what hosts the screen, and watches the
// whole program's input, still sees every key first.
class KeySink : public QObject {
public:
    explicit KeySink(QWidget* screen) : QObject(screen) { watch(screen); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            event->accept();
            return true;
        case QEvent::ChildAdded:
            // A control added later is the screen's too.
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                watch(static_cast<QWidget*>(child));
            return QObject::eventFilter(watched, event);
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    void watch(QWidget* widget)
    {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
};

} // namespace

frmSeikaku::frmSeikaku(media::Installation& installation)
    : Form(QStringLiteral("frmSeikaku"), QStringLiteral("ミルフォーネ－性格とかおり"), 11400, 8595)
    , installation_(installation)
{
    setBackColor(ScreenBack);

    auto* image1 = addLabel(this, QStringLiteral("Image1"), QString(), 2040, 240, 5640, 1485);
    image1->setPixmap(character::art::title());
    setSpokenName(image1, character::art::titleWords());

    auto* label1 = addLabel(this, QStringLiteral("Label1"), label1Caption, 8160, 360, 2895, 975);
    forms::setBackColor(label1, ScreenBack);

    auto* picture3 = addLabel(this, QStringLiteral("Picture3"), QString(), 7800, 1440, 3855, 2520, 27);
    forms::setBackColor(picture3, FrameBack);
    picture3->setFocusPolicy(Qt::StrongFocus); // takes its turn in the tab order, ignores keys
    picture3->setPixmap(character::art::bubble());
    setSpokenName(picture3, character::art::bubbleWords());

    for (int q = 0; q < Questions; ++q) {
        const Question& question = questions[q];
        auto* frame = new QGroupBox(QString::fromUtf16(question.caption), this);
        frame->setObjectName(QString::fromLatin1(question.frame));
        setTwipsGeometry(frame, 240, question.top, 6255, 1455);
        forms::setBackColor(frame, FrameBack);
        frame->setFont(msPGothic(9.75, true));
        setTabIndex(frame, frameTabIndex(q + 1));

        groups_[q] = new QButtonGroup(frame);
        groups_[q]->setExclusive(true);
        for (int n = 0; n < Answers; ++n) {
            const QString name = QStringLiteral("Option%1(%2)").arg(q + 1).arg(n);
            auto* button = addButton(frame, name, QString::fromUtf16(question.answers[n]), answerLefts[n], 360,
                                     975, 855, question.face, answerTabIndex(q + 1, n));
            // Captions of up to seventeen characters must fit a 65 x 57 pixel
            // button: the icon's small image and a small plain font leave them
            // room for three lines.
            button->setFont(msPGothic(7.5));
            button->setCheckable(true);
            button->setIcon(character::art::smile());
            button->setIconSize(QSize(16, 16));
            groups_[q]->addButton(button, n);
            options_[q][n] = button;
        }
    }

    auto* kakunin = addButton(this, QStringLiteral("cmdKakunin"), QString(), 6600, 3960, 1095, 1095,
                              QColor(0, 255, 255), 28);
    kakunin->setIcon(QIcon(character::art::confirmFace()));
    kakunin->setIconSize(QSize(69, 68));
    setSpokenName(kakunin, character::art::confirmWords());
    connect(kakunin, &QToolButton::clicked, this, &frmSeikaku::cmdKakunin_Click);

    const QString placeholders[3] = {QStringLiteral("おすすめ　No.１"), QStringLiteral("おすすめ　No.2"),
                                     QStringLiteral("おすすめ　No.3")};
    for (int i = 0; i < 3; ++i) {
        Text1[i] = addBox(this, QStringLiteral("Text1(%1)").arg(i), placeholders[i], 8280, 4080 + 480 * i, 2655,
                          26 - i);
        setSpokenName(Text1[i], placeholders[i]);
        Text2[i] = addBox(this, QStringLiteral("Text2(%1)").arg(i), QString(), 8520, 5880 + 480 * i, 2415,
                          31 + i);
        setSpokenName(Text2[i], QStringLiteral("類似する香水 No.%1").arg(i + 1));
    }
    for (QLineEdit* box : Text1)
        box->installEventFilter(this);
    for (QLineEdit* box : Text2)
        box->installEventFilter(this);

    auto* label2 = addLabel(this, QStringLiteral("Label2"), QStringLiteral("類似する香水"), 9000, 5520, 1455, 255);
    forms::setBackColor(label2, ScreenBack);

    SelImage = addLabel(this, QStringLiteral("SelImage"), QString(), 6600, 5760, 1905, 1425);
    SelImage->setScaledContents(true);
    setSpokenName(SelImage, QStringLiteral("香水のイメージ画像"), QStringLiteral("Image of the perfume"));

    Label3 = addLabel(this, QStringLiteral("Label3"), QStringLiteral("名前をクリックするとイメージ画像が表示されます"),
                      6600, 7320, 2175, 375);
    forms::setBackColor(Label3, ScreenBack);
    forms::setForeColor(Label3, QApplication::palette().color(QPalette::Active, QPalette::Highlight));

    connect(addReturnButton(this, 9240, 7440, 30), &QToolButton::clicked, this, &frmSeikaku::Command10_Click);
    applyTabOrder(this);
}

// The key filter goes before the controls it watches.
frmSeikaku::~frmSeikaku() { delete keySink_; }

void frmSeikaku::Form_Load()
{
    if (!keySink_)
        keySink_ = new KeySink(this);
    Label3->hide();
    catalogue_ = character::LoadCatalogue(installation_);
    statistics_ = character::ComputeColumnStatistics(catalogue_);
    standardizedCatalogue_ = character::StandardizeCatalogue(catalogue_, statistics_);
    for (auto& question : options_)
        question[2]->setChecked(true);
}

// The result boxes' events: a click is a left press and release on the same box.
bool frmSeikaku::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    const int in1 = int(std::find(Text1.begin(), Text1.end(), box) - Text1.begin());
    const int in2 = int(std::find(Text2.begin(), Text2.end(), box) - Text2.begin());
    if (!box || (in1 == 3 && in2 == 3))
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusOut) {
        if (in1 < 3)
            Text1_LostFocus(in1);
        else
            Text2_LostFocus(in2);
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The middle button would paste the selection into the box.
    if (mouse->button() == Qt::MiddleButton)
        return true;
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (type == QEvent::MouseButtonPress) {
        pressedBox_ = box;
    } else if (type == QEvent::MouseButtonRelease) {
        const bool clicked = pressedBox_ == box && box->rect().contains(mouse->position().toPoint());
        pressedBox_ = nullptr;
        if (clicked) {
            if (in1 < 3)
                Text1_Click(in1);
            else
                Text2_Click(in2);
        }
    } else {
        // The second press of a double click is no new click.
        pressedBox_ = nullptr;
    }
    return false;
}

void frmSeikaku::DistanceCalculation(const character::ColumnVector& dcPlofile,
                                     const character::ScoreTable& dcDataTable, std::span<double> dcDistance) const
{
    character::DistanceCalculation(dcPlofile, dcDataTable, dcDistance, catalogue_.rowCount);
}

void frmSeikaku::Selectionsort(std::span<double> values, std::span<qint16> soNoSample, qint32 min, qint32 max)
{
    character::Selectionsort(values, soNoSample, min, max);
}

void frmSeikaku::cmdKakunin_Click()
{
    using namespace character;
    for (int q = 0; q < Questions; ++q) {
        for (int n = 0; n < Answers; ++n) {
            if (options_[q][n]->isChecked()) {
                answers_[FirstScoreColumn - 1 + q] = n + 1;
                break;
            }
        }
    }
    standardizedAnswers_ = StandardizeAnswers(answers_, statistics_);

    const Ranking ranking = Rank(standardizedAnswers_, standardizedCatalogue_, catalogue_.rowCount);
    const auto& baseNumber = ranking.baseNumber;

    // A position past the row count holds no base; its boxes stay empty.
    auto column = [&](int position, int k) {
        const int base = baseNumber[position];
        return base >= 1 ? catalogue_.cell(base, k) : QString();
    };
    for (int i = 0; i < 3; ++i)
        Text1[i]->setText(column(i, 1));
    for (int i = 0; i < 3; ++i)
        Text2[i]->setText(column(i, 2));

    advice::Result shown{advice::Method::Questionnaire, {}, {}};
    for (int i = 0; i < 3; ++i) {
        if (baseNumber[i] < 1)
            continue;
        shown.bases.append({baseNumber[i], advice::withoutLeadingNumber(Text1[i]->text())});
        if (!Text2[i]->text().isEmpty())
            shown.perfumes.append(Text2[i]->text());
    }
    showResult(shown);

    forms::Beep();
    Text1_Click(0);
    Label3->show();
}

void frmSeikaku::Command10_Click() { navigator().moveTo(ScreenId::IndexPage); }

void frmSeikaku::Text1_Click(int Index) { showAndHighlight(Text1[Index]); }

void frmSeikaku::Text2_Click(int Index) { showAndHighlight(Text2[Index]); }

void frmSeikaku::showAndHighlight(QLineEdit* box)
{
    const QString text = box->text();
    if (text.isEmpty())
        return;
    media::ShowPicture(installation_, SelImage, media::ImgFileByName(installation_, text));
    HighlightSelection(box);
}

void frmSeikaku::HighlightSelection(QLineEdit* box)
{
    for (QLineEdit* other : Text1)
        setBoxColours(other, QPalette::Base, QPalette::Text);
    for (QLineEdit* other : Text2)
        setBoxColours(other, QPalette::Base, QPalette::Text);
    // The box being answered takes the scheme's highlight colours, so it
    // stands out whatever colours the shop's desktop uses.
    setBoxColours(box, QPalette::Highlight, QPalette::Base);
}
