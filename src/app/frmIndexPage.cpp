/*
 * Builds the program's menu screen on a Form placed in twips: title and slogan banners, four
 * buttons that each lead to an advice screen, a pond photo and an end button. Banners that
 * app::art reports as kept get their picture at once. Others are drawn in place by a BannerInPlace
 * filter on their first paint and get their picture just after, so the menu shows without waiting
 * for the large pixmaps. drawPicturesAhead prepares the pond at the photo box's pixel size. The
 * click handlers only pass a screen id, or the end, to the navigator.
 */
#include "app/frmIndexPage.h"

#include "app/menuart.h"
#include "forms/accessibility.h"
#include "forms/controls.h"
#include "forms/navigator.h"
#include "forms/pixels.h"
#include "forms/twips.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>

using namespace forms;

namespace {

// Windows' default colour for inactive window borders.
const QColor InactiveBorder(244, 247, 252);

// Where the pond is shown, in twips.
const QRect PhotoTwips(960, 3960, 4380, 3975);

// A label with no text that shows only a pixmap. The pixmap may be null here and be set later, as
// addBanner does for banners not yet kept.
QLabel* addPicture(QWidget* parent, const QString& name, const QPixmap& picture, int left, int top,
                   int width, int height, int tabIndex)
{
    QLabel* box = addLabel(parent, name, QString(), left, top, width, height, tabIndex);
    box->setWordWrap(false);
    box->setPixmap(picture);
    box->setFocusPolicy(Qt::StrongFocus); // takes its turn in the tab order, ignores keys
    return box;
}

// Draws a banner in its box until the box has its picture, which it gets
// right after its first paint. The menu is the first screen shown: at a
// display's scale its banners take megabytes, which the customer would wait
// for before seeing anything.
class BannerInPlace : public QObject {
public:
    // The filter is the box's child, so it goes with the box. The banner is held by reference and
    // must outlive the filter.
    BannerInPlace(QLabel* box, const app::art::Banner& banner)
        : QObject(box), box_(box), banner_(banner)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Every other event reaches the label unchanged.
        if (event->type() != QEvent::Paint)
            return false;
        // Where the box would show the picture.
        const QRect shown = QStyle::alignedRect(box_->layoutDirection(),
                                                QStyle::visualAlignment(box_->layoutDirection(), box_->alignment()),
                                                banner_.size, box_->contentsRect());
        // shown is the rectangle the label uses for a pixmap of the banner's size, with the box's
        // alignment, inside its contents.
        QPainter p(box_);
        p.setClipRect(box_->contentsRect());
        // On the whole device pixel where the box will copy the picture: the
        // banner drawn here has the picture's very pixels.
        p.translate(forms::onDevicePixel(p, QPointF(shown.topLeft())));
        app::art::drawBanner(p, banner_);
        // Several paints can come before the queued step runs; the flag schedules that step only
        // once.
        if (!keepDue_) {
            keepDue_ = true;
            QTimer::singleShot(0, this, [this] {
                // The box paints its picture from now on, whatever comes first.
                box_->removeEventFilter(this);
                // Making the picture is the costly step, and it runs only after the first paint
                // has put the banner on screen.
                box_->setPixmap(app::art::picture(banner_));
                // deleteLater, because this runs inside the filter's own queued call.
                deleteLater();
            });
        }
        // Returning true stops the label's own paint, which has no picture to show yet.
        return true;
    }

private:
    QLabel* box_;
    const app::art::Banner& banner_;
    bool keepDue_ = false;
};

QLabel* addBanner(QWidget* parent, const QString& name, const app::art::Banner& banner, int left, int top,
                  int width, int height, int tabIndex)
{
    // When isKept reports the banner, its picture is set at once. Otherwise the box starts empty
    // and BannerInPlace fills it.
    const bool kept = app::art::isKept(banner);
    QLabel* box = addPicture(parent, name, kept ? app::art::picture(banner) : QPixmap(), left, top, width, height,
                             tabIndex);
    setSpokenName(box, QString::fromUtf16(banner.words));
    if (!kept)
        new BannerInPlace(box, banner);
    return box;
}

} // namespace

frmIndexPage::frmIndexPage()
    : Form(QStringLiteral("frmIndexPage"), QStringLiteral("ミルフォーネFrontPage"), 11880, 8595)
{
    setBackColor(InactiveBorder);

    // Tab indices 0 and 5 place the banners among the buttons in tab order.
    addBanner(this, QStringLiteral("Picture1"), app::art::title(), 5280, 480, 6180, 2415, 0);
    addBanner(this, QStringLiteral("Picture2"), app::art::slogan(), 600, 1080, 4215, 1575, 5);
    addLabel(this, QStringLiteral("Label1"), QStringLiteral("Advisor for Fragrance Coordination"),
             7200, 2880, 2775, 255, 7);

    // words picks the button's picture and spoken text from app::art; click is the member function
    // that clicked is connected to.
    struct Advice { const char* name; const char16_t* caption; int words; int top; QColor face; int tab; void (frmIndexPage::*click)(); };
    const Advice advice[] = {
        {"Command3", u"Selection by Color, adjective", 3, 3360, QColor(255, 255, 128), 3, &frmIndexPage::Command3_Click},
        {"Command2", u"Selection by One's Character", 2, 4320, QColor(128, 255, 128), 2, &frmIndexPage::Command2_Click},
        {"Command1", u"Lucky Fragrance", 1, 5280, QColor(255, 192, 128), 1, &frmIndexPage::Command1_Click},
        {"Command5", u"Perfuming the Original Fragrance", 5, 6240, QColor(192, 255, 255), 6, &frmIndexPage::Command5_Click},
    };
    // All four buttons share left 5760 and size 5175 x 855 twips and stand 960 twips apart, from
    // 3360 down to 6240.
    for (const Advice& a : advice) {
        GraphicalButton* button = addButton(this, QString::fromLatin1(a.name), QString::fromUtf16(a.caption),
                                            5760, a.top, 5175, 855, a.face, a.tab);
        const QPixmap words = app::art::buttonWords(a.words);
        button->setIcon(QIcon(words));
        // deviceIndependentSize shows a pixmap made at a display's scale at its logical size, not
        // at its device pixels.
        button->setIconSize(words.deviceIndependentSize().toSize());
        setSpokenName(button, app::art::buttonText(a.words), button->text());
        connect(button, &QToolButton::clicked, this, a.click);
    }

    QLabel* photo = addLabel(this, QStringLiteral("Image1"), QString(), PhotoTwips.left(), PhotoTwips.top(),
                             PhotoTwips.width(), PhotoTwips.height());
    // The pond is made at the box's own size and scaled only if the box changes size.
    photo->setScaledContents(true);
    photo->setPixmap(app::art::waterLilies(photo->size()));
    setSpokenName(photo, QStringLiteral("睡蓮の池"), QStringLiteral("A pond with water lilies"));

    QLabel* close = addLabel(this, QStringLiteral("Label3"), QStringLiteral("Close"), 8760, 7560, 495, 255, 9);
    GraphicalButton* end = addButton(this, QStringLiteral("Command4"), QStringLiteral("おわり"), 9360,
                                     7320, 855, 735, QColor(255, 0, 255), 4);
    // The "Close" label beside the button gives its second spoken name.
    setSpokenName(end, end->text(), close->text());
    end->setFont(msPGothic(9.75, true));
    connect(end, &QToolButton::clicked, this, &frmIndexPage::Command4_Click);

    // Called last, once every control and its tab index exists.
    applyTabOrder(this);
}

void frmIndexPage::drawPicturesAhead()
{
    // The size is the photo's twips rectangle converted by px, the same rectangle the constructor
    // places the photo box in.
    app::art::drawPondAhead(QSize(px(PhotoTwips.width()), px(PhotoTwips.height())));
}

// Command1 leads to Lucky, Command2 to Seikaku, Command3 to Charactor and Command5 to Plofile;
// Command4 ends the program through the navigator.
void frmIndexPage::Command1_Click() { navigator().moveTo(ScreenId::Lucky); }
void frmIndexPage::Command2_Click() { navigator().moveTo(ScreenId::Seikaku); }
void frmIndexPage::Command3_Click() { navigator().moveTo(ScreenId::Charactor); }
void frmIndexPage::Command4_Click() { navigator().endProgram(); }
void frmIndexPage::Command5_Click() { navigator().moveTo(ScreenId::Plofile); }
