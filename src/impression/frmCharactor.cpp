#include "impression/frmCharactor.h"

#include "character/builtin.h"
#include "forms/accessibility.h"
#include "forms/controls.h"
#include "forms/navigator.h"
#include "forms/seams.h"
#include "forms/twips.h"
#include "impression/charactorart.h"
#include "impression/tilewidgets.h"
#include "media/imgcatalogue.h"
#include "media/showpicture.h"
#include "advice/resultboard.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QListWidget>

using namespace forms;
using impression::TileButton;
using impression::Tiles;

namespace {

QLabel* addPicture(QWidget* parent, const QString& name, const QPixmap& picture, int left, int top,
                   int width, int height)
{
    QLabel* box = addLabel(parent, name, QString(), left, top, width, height);
    box->setWordWrap(false);
    box->setPixmap(picture);
    return box;
}

QListWidget* addList(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSortingEnabled(false);
    // A press of another button must not take the focus either (taking it
    // from the perfume list clears its selection): the screen gives the
    // focus on a left press itself.
    list->setFocusPolicy(Qt::TabFocus);
    setTwipsGeometry(list, left, top, width, height);
    return list;
}

// The serif face that stands in runs wider than the one the titles were set
// in; condensed a little, each title stays on its one line.
QFont titleFont(double points)
{
    QFont font = msSerif(points);
    font.setStretch(93);
    return font;
}

// The list's text: its selected entry, or empty when none is selected.
QString listText(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// Changes made from code raise no click: the list is kept quiet meanwhile.
void clearListText(QListWidget* list)
{
    const QSignalBlocker quiet(list);
    list->clearSelection();
    list->setCurrentItem(nullptr);
}

void showEntryPicture(media::Installation& installation, QLabel* preview, const QString& text)
{
    media::ShowPicture(installation, preview, media::ImgFileByName(installation, text));
}

} // namespace

frmCharactor::frmCharactor(media::Installation& installation)
    : Form(QStringLiteral("frmCharactor"), QStringLiteral("ミルフォーネ－キャラクターによる選択"), 11400, 8595)
    , installation_(installation)
{
    QLabel* picture = addPicture(this, QStringLiteral("Image2"), impression::art::titlePicture(), 1080, 480, 4065, 2085);
    setSpokenName(picture, impression::art::titleWords(), QStringLiteral("Selection by Color, Word"));
    addLabel(this, QStringLiteral("Label27"), QStringLiteral("SELECTION"), 5520, 600, 2775, 495)->setFont(titleFont(24));
    addLabel(this, QStringLiteral("Label28"), QStringLiteral("by"), 6600, 1200, 255, 255);
    addLabel(this, QStringLiteral("Label29"), QStringLiteral("Color, Word"), 6000, 1440, 1935, 495)->setFont(titleFont(18));
    addLabel(this, QStringLiteral("Label12"), QStringLiteral("Press Suitable Tile"), 6000, 2160, 1695, 255);
    QLabel* hint = addLabel(this, QStringLiteral("Label14"),
                            QStringLiteral("希望の色、印象、香りの特徴の■ボタンを押してください。"), 1200, 2760, 7335, 375);
    hint->setFont(msPGothic(14.25, true));
    hint->setForegroundRole(QPalette::Highlight);

    using Handler = void (frmCharactor::*)();
    static constexpr Handler handlers[impression::TileCount] = {
        &frmCharactor::cmdCitrus_Click, &frmCharactor::Command1_Click, &frmCharactor::Command2_Click,
        &frmCharactor::Command3_Click,  &frmCharactor::Command4_Click, &frmCharactor::Command5_Click,
        &frmCharactor::Command6_Click,  &frmCharactor::Command7_Click, &frmCharactor::Command8_Click,
        &frmCharactor::Command9_Click,
    };
    for (int i = 0; i < impression::TileCount; ++i) {
        const impression::Tile& t = Tiles()[i];
        const impression::LabelDesign& k = t.keyword;
        addLabel(this, k.name, k.caption, k.left, k.top, k.width, k.height);
        auto* tile = new TileButton(this, t.button, t.caption, QColor(t.back.red, t.back.green, t.back.blue));
        setTwipsGeometry(tile, t.left(), t.top(), impression::TileSide, impression::TileSide);
        tile->setFont(msPGothic(9.75, true));
        tile->setIconSize(QSize(32, 32)); // the marker icon at its own size
        connect(tile, &QToolButton::clicked, this, handlers[i]);
        tiles_[i] = tile;
        const impression::LabelDesign& f = t.family;
        auto* family = new impression::FamilyLabel(this, f.name, f.caption);
        setTwipsGeometry(family, f.left, f.top, f.width, f.height);
    }

    SelImage = addLabel(this, QStringLiteral("SelImage"), QString(), 8880, 240, 2295, 1725);
    SelImage->setWordWrap(false);
    SelImage->setScaledContents(true);
    setSpokenName(SelImage, QStringLiteral("香水のイメージ画像"), QStringLiteral("Image of the perfume"));
    picture = addPicture(this, QStringLiteral("Image1"), impression::art::recommendLettering(), 8880, 1800, 2565, 1305);
    setSpokenName(picture, impression::art::recommendWords(), QStringLiteral("Recommendation"));
    addLabel(this, QStringLiteral("Label24"), QStringLiteral("Recommendation"), 9360, 3120, 1455, 255);
    picture = addPicture(this, QStringLiteral("Image3"), impression::art::bentArrow().pixmap(32, 32), 9840, 3360, 480, 480);
    setSpokenName(picture, QStringLiteral("下の一覧へ"), QStringLiteral("to the list below"));
    addLabel(this, QStringLiteral("Label30"), QStringLiteral("名前をクリックするとイメージ画像が表示されます"), 8880,
             3840, 2295, 375)
        ->setForegroundRole(QPalette::Highlight);
    List1 = addList(this, QStringLiteral("List1"), 8760, 4200, 2535, 1035);
    List1->setFont(msPGothic(9.75, true));
    setSpokenName(List1, QStringLiteral("おすすめの香り"), QStringLiteral("Recommendation"));
    addLabel(this, QStringLiteral("Label11"), QStringLiteral("類似する有名香水"), 9360, 5400, 1575, 255);
    addLabel(this, QStringLiteral("Label26"), QStringLiteral("Similar Successful Fragrance"), 8880, 5640, 2415, 255);
    List2 = addList(this, QStringLiteral("List2"), 8760, 5880, 2535, 960);
    setSpokenName(List2, QStringLiteral("類似する有名香水"), QStringLiteral("Similar Successful Fragrance"));
    connect(addReturnButton(this, 9600, 6960, 22), &QToolButton::clicked, this, &frmCharactor::Command10_Click);
    addLabel(this, QStringLiteral("Label25"), QStringLiteral("to Menu"), 9840, 8040, 735, 255);

    // The user's choice of an entry, by mouse or by keys, is the list's click;
    // selections changed from code are made with the list's signals blocked.
    for (QListWidget* list : {List1, List2}) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
            selectedByPress_ = true;
            userClick(list);
        });
        // Pressing the entry that is already selected changes no selection but
        // is a click all the same.
        connect(list, &QListWidget::pressed, this, [this, list] {
            if (!selectedByPress_)
                userClick(list);
        });
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }

    applyTabOrder(this);
}

void frmCharactor::Form_Load()
{
    // Nothing else to set up: the lists, the preview and the tiles start empty.
    if (LastTile)
        LastTile->setIcon(QIcon());
}

void frmCharactor::userClick(QListWidget* list)
{
    if (list == List1)
        List1_Click();
    else
        List2_Click();
}

bool frmCharactor::eventFilter(QObject* watched, QEvent* event)
{
    for (QListWidget* list : {List1, List2}) {
        if (watched != list->viewport())
            continue;
        if (auto* mouse = dynamic_cast<QMouseEvent*>(event)) {
            // The lists answer the left button alone, and a click with a
            // modifier key is a plain click: no other button selects, and
            // Ctrl cannot take the selection away.
            if (mouse->button() != Qt::NoButton && mouse->button() != Qt::LeftButton)
                return true;
            if (event->type() == QEvent::MouseMove && mouse->buttons() != Qt::NoButton
                && !(mouse->buttons() & Qt::LeftButton))
                return true;
            mouse->setModifiers(Qt::NoModifier);
        }
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            selectedByPress_ = false;
            list->setFocus(Qt::MouseFocusReason);
            // A press below the entries takes the focus but keeps the selection.
            if (!list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
                return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // Focus that leaves with the whole window or for a popup stays the list's.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == List1)
                List1_LostFocus();
            else if (watched == List2)
                List2_LostFocus();
        }
    }
    return Form::eventFilter(watched, event);
}

void frmCharactor::cmdCitrus_Click() { PressTile(0); }
void frmCharactor::Command1_Click() { PressTile(1); }
void frmCharactor::Command2_Click() { PressTile(2); }
void frmCharactor::Command3_Click() { PressTile(3); }
void frmCharactor::Command4_Click() { PressTile(4); }
void frmCharactor::Command5_Click() { PressTile(5); }
void frmCharactor::Command6_Click() { PressTile(6); }
void frmCharactor::Command7_Click() { PressTile(7); }
void frmCharactor::Command8_Click() { PressTile(8); }
void frmCharactor::Command9_Click() { PressTile(9); }

void frmCharactor::PressTile(int row)
{
    const impression::Tile& tile = Tiles()[row];
    pressedRow_ = row;
    noteChoice(advice::Method::Impression, tile.keyword.caption);
    {
        const QSignalBlocker quiet(List1);
        List1->clear();
        List1->addItems(tile.bases());
    }
    Beep();
    {
        const QSignalBlocker quiet(List2);
        List2->clear();
        List2->addItems(tile.perfumes);
    }
    Beep();
    MarkPressedTile(tiles_[row]);
}

void frmCharactor::MarkPressedTile(QAbstractButton* tile)
{
    // Each step runs whatever became of the one before; none raises a message.
    if (LastTile)
        LastTile->setIcon(QIcon());
    LastTile = tile;
    if (LastTile)
        media::ShowPicture(installation_, LastTile, QStringLiteral("mirufone.ico"));
    if (List1->count() > 0) {
        const QSignalBlocker quiet(List1);
        List1->setCurrentRow(0);
    }
    List1_Click(); // the one click for the selection just made
}

void frmCharactor::List1_Click()
{
    const QString text = listText(List1);
    if (text.isEmpty())
        return;
    showEntryPicture(installation_, SelImage, text);
    const int entry = List1->currentRow();
    if (pressedRow_ >= 0 && entry >= 0 && entry < int(Tiles()[pressedRow_].baseNumbers.size())) {
        const int base = Tiles()[pressedRow_].baseNumbers[entry];
        showResult({advice::Method::Impression, {{base, character::BaseName(base)}}, {}});
    }
}

void frmCharactor::List2_Click()
{
    const QString text = listText(List2);
    if (text.isEmpty())
        return;
    showEntryPicture(installation_, SelImage, text);
    clearListText(List1);
    showResult({advice::Method::Impression, {}, {text}});
}

void frmCharactor::List1_LostFocus()
{
    // The base stays selected: it is the one whose picture the preview shows.
}

void frmCharactor::List2_LostFocus()
{
    if (!listText(List2).isEmpty())
        clearListText(List2);
}

void frmCharactor::Command10_Click()
{
    if (LastTile)
        LastTile->setIcon(QIcon());
    LastTile = nullptr;
    navigator().moveTo(ScreenId::IndexPage);
}
