#include "app/kiosk.h"

#include "app/counterlog.h"
#include "app/kioskplan.h"
#include "app/program.h"
#include "app/screentable.h"
#include "app/takehomecode.h"
#include "forms/drawing.h"
#include "forms/form.h"
#include "forms/navigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>
#include <iterator>

namespace app {
namespace {

const QString MenuName = QStringLiteral("frmIndexPage");

// Staff end the kiosk from the keyboard with these.
const QKeyCombination StaffEndKeys(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Q);

bool isStaffEndKeys(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers held =
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    return key->key() == StaffEndKeys.key() && held == StaffEndKeys.keyboardModifiers();
}

bool startsATouch(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::TouchBegin
        || type == QEvent::TabletPress;
}

// Dims the open screen while the countdown runs.
class Shade : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 110));
    }
};

// A bar along the bottom of the end button that fills while it is held.
class HoldSign : public QWidget {
public:
    using QWidget::QWidget;
    double progress = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(60, 0, 60));
        p.fillRect(QRectF(0, 0, width() * progress, height()), QColor(255, 255, 255));
    }
};

} // namespace

const QColor KioskWindow::Surround(46, 52, 64);

// Input that shows someone is at the counter. Moving the pointer alone does
// not count: a nudged mouse must not keep the last customer's answers on show.
bool isCustomerInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

QScreen* displayNamed(const QString& name)
{
    if (name.isEmpty())
        return QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

QSize devicePixels(const QScreen* screen)
{
    if (!screen)
        return {};
    // The toolkit's scale divides the geometry by what it multiplies the ratio with.
    const double ratio = screen->devicePixelRatio();
    return QSize(qRound(screen->geometry().width() * ratio), qRound(screen->geometry().height() * ratio));
}

KioskWindow::KioskWindow(Settings settings, QScreen* screen)
    : settings_(std::move(settings))
{
    setObjectName(QStringLiteral("kioskWindow"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The surround is painted here, not set as this window's colour, which
    // every screen placed into it would take for its own.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (screen) {
        setScreen(screen);
        // Without a window manager the full-screen state is not honoured;
        // the geometry alone still covers the display.
        setGeometry(screen->geometry());
    }

    if (!settings_.clock) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        settings_.clock = [steady] { return steady->elapsed(); };
    }

    idleTimer_.setObjectName(QStringLiteral("idleTimer"));
    idleTimer_.setParent(this);
    idleTimer_.setSingleShot(true);
    idleTimer_.setTimerType(Qt::CoarseTimer);
    connect(&idleTimer_, &QTimer::timeout, this, &KioskWindow::checkIdle);

    countdown_ = new Shade(this);
    countdown_->setObjectName(QStringLiteral("kioskCountdown"));
    auto* layout = new QVBoxLayout(countdown_);
    countdownText_ = new QLabel(countdown_);
    countdownText_->setObjectName(QStringLiteral("kioskCountdownText"));
    countdownText_->setAlignment(Qt::AlignCenter);
    layout->addWidget(countdownText_, 0, Qt::AlignCenter);
    countdown_->hide();

    holdTimer_.setObjectName(QStringLiteral("holdTimer"));
    holdTimer_.setParent(this);
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(HoldMs);
    connect(&holdTimer_, &QTimer::timeout, this, &KioskWindow::endHeld);
    holdProgress_ = new QVariantAnimation(this);
    holdProgress_->setStartValue(0.0);
    holdProgress_->setEndValue(1.0);
    holdProgress_->setDuration(HoldMs);
    connect(holdProgress_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (auto* sign = static_cast<HoldSign*>(holdSign_.data())) {
            sign->progress = value.toDouble();
            sign->update();
        }
    });

    auto* staffEnd = new QShortcut(QKeySequence(StaffEndKeys), this);
    staffEnd->setContext(Qt::ApplicationShortcut);
    connect(staffEnd, &QShortcut::activated, this, [this] {
        emit endingBy(QStringLiteral("Ctrl+Alt+Q"));
        end();
    });

    if (settings_.takeHome && settings_.state)
        takeHome_ = new TakeHomeCode(this, settings_.state->results, settings_.takeHomeTemplate);

    qApp->installEventFilter(this);
    forms::navigator().setPlacement([this](forms::Form* form) { place(form); });

    filled_ = screen;
    startedPixels_ = devicePixels(screen);
    startedRatio_ = screen ? screen->devicePixelRatio() : 0;
    watchDisplays();
}

KioskWindow::~KioskWindow()
{
    // Gone before the screens, so that none tells it of a result as it goes.
    delete takeHome_;
    forms::navigator().dropSpares();
    forms::navigator().setPlacement({});
    qApp->removeEventFilter(this);
}

qint64 KioskWindow::now() const { return settings_.clock(); }

void KioskWindow::place(forms::Form* form)
{
    form_ = form;
    sparesDue_ = true;
    form->setParent(this);
    // Its own background, as it has in a window of its own.
    form->setAutoFillBackground(true);
    setWindowTitle(form->windowTitle());
    hideCountdown();
    holdTimer_.stop();
    holdProgress_->stop();
    layOut();
    form->show();
    countdown_->raise();
    emit screenOpened(form->objectName());
    if (form->objectName() == MenuName) {
        // Nothing to forget on the menu: no timer runs there at all.
        idleTimer_.stop();
        if (auto* button = form->findChild<QAbstractButton*>(QStringLiteral("Command4")))
            guardEndButton(button);
    } else {
        startIdleCount();
    }
    if (!isVisible())
        showFullScreen();
}

QRect KioskWindow::shownPart() const
{
    const QScreen* display = screen();
    if (!display)
        return rect();
    const QRect shown = geometry().intersected(display->geometry()).translated(-geometry().topLeft());
    return shown.isEmpty() ? rect() : shown;
}

QPoint KioskWindow::formPlace(QSize formSize) const
{
    const QRect shown = shownPart();
    return shown.topLeft() + placeIn(shown.size(), formSize, settings_.screensAt);
}

void KioskWindow::layOut()
{
    if (form_)
        form_->move(formPlace(form_->size()));
    countdown_->setGeometry(rect());
    if (takeHome_)
        takeHome_->layOut();
}

void KioskWindow::paintEvent(QPaintEvent* event)
{
    // Only what the screen leaves uncovered reaches here.
    QPainter p(this);
    for (const QRect& r : event->region())
        p.fillRect(r, Surround);
}

void KioskWindow::prepareNextScreen()
{
    // Every screen is built ahead, out of sight, so that a move only loads and
    // shows it: at the display's scale building one takes about as long as
    // showing it, and the first showing of each draws its pictures and glyphs
    // for the first time, several times that. One screen a turn, so that a
    // touch is not kept waiting. The menu is open when this starts, so the
    // screens after it come first and the menu last.
    const std::span<const Screen> table = app::screens();
    for (std::size_t turn = 1; turn <= table.size(); ++turn) {
        const Screen& screen = table[turn % table.size()];
        if (screen.builtAhead
            && forms::navigator().prepare(screen.id,
                                          [this](QSize formSize) { return formPlace(formSize); })) {
            QTimer::singleShot(0, this, &KioskWindow::prepareNextScreen);
            return;
        }
    }
}

void KioskWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    windowMoved();
}

void KioskWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    windowMoved();
}

void KioskWindow::windowMoved()
{
    layOut();
    // A window manager may have left the window less of the display.
    if (isVisible())
        displaySettle_.start();
}

void KioskWindow::watchDisplays()
{
    displaySettle_.setObjectName(QStringLiteral("displaySettle"));
    displaySettle_.setParent(this);
    displaySettle_.setSingleShot(true);
    displaySettle_.setInterval(DisplaySettleMs);
    connect(&displaySettle_, &QTimer::timeout, this, &KioskWindow::checkDisplay);
    const auto settle = [this] { displaySettle_.start(); };
    const auto watch = [this, settle](QScreen* screen) { connect(screen, &QScreen::geometryChanged, this, settle); };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [watch, settle](QScreen* screen) {
        watch(screen);
        settle();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this, settle](QScreen* screen) {
        if (screen == filled_)
            displayGone_ = true;
        settle();
    });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, settle);
}

void KioskWindow::checkDisplay()
{
    QScreen* screen = displayNamed(settings_.screenName);
    const QSize pixels = devicePixels(screen);
    switch (displayChange(startedPixels_, startedRatio_, pixels, screen ? screen->devicePixelRatio() : 0, displayGone_)) {
    case DisplayChange::Keep:
        break;
    case DisplayChange::Wait:
        if (!displayGone_)
            qCInfo(lcCounter, "no display to fill; waiting for one");
        displayGone_ = true;
        return;
    case DisplayChange::StartAgain:
        qCInfo(lcCounter, "the display is now %d x %d: starting again to fit it", pixels.width(), pixels.height());
        fitWithin_ = {};
        startAgain();
        return;
    }
    // The display is as it was, but a window manager that ignores the
    // full-screen request (or the position) may have left the window less of
    // it than the screens were scaled for: they would be cut. Starting again
    // fits them to what is shown, unless that is the whole display, which
    // they were fitted to already; after such a start they fit, unless the
    // window is left less again. Fitted to less, they fill the whole display
    // again once it is granted.
    const QRect shown = shownPart();
    const double ratio = devicePixelRatioF();
    const QSize shownPixels(qRound(shown.width() * ratio), qRound(shown.height() * ratio));
    if (shownPixels.width() >= pixels.width() - 1 && shownPixels.height() >= pixels.height() - 1) {
        if (settings_.fittedWithin.isEmpty())
            return;
        qCInfo(lcCounter, "the window shows the whole display now: starting again to fit it");
        fitWithin_ = {};
        startAgain();
        return;
    }
    if (shown.width() >= LargestScreen.width() && shown.height() >= LargestScreen.height())
        return;
    fitWithin_ = shownPixels;
    qCInfo(lcCounter, "the window shows %d x %d of the display: starting again to fit that", fitWithin_.width(),
           fitWithin_.height());
    startAgain();
}

void KioskWindow::startAgain()
{
    if (settings_.startAgain) {
        settings_.startAgain();
    } else {
        startAgainRequested_ = true;
        QCoreApplication::exit(0);
    }
}

void KioskWindow::closeEvent(QCloseEvent* event)
{
    // A customer must not end the program: only staff, by the held end
    // button or the keyboard.
    event->ignore();
}

void KioskWindow::startIdleCount()
{
    lastInput_ = now();
    if (settings_.idleSeconds <= 0)
        return;
    idleTimer_.start(int(idleStep(settings_.idleSeconds, 0).nextCheckMs));
}

void KioskWindow::checkIdle()
{
    if (!form_ || form_->objectName() == MenuName || settings_.idleSeconds <= 0) {
        idleTimer_.stop();
        hideCountdown();
        return;
    }
    const IdleStep step = idleStep(settings_.idleSeconds, now() - lastInput_);
    switch (step.phase) {
    case IdleStep::Phase::Quiet:
        hideCountdown();
        idleTimer_.start(int(step.nextCheckMs));
        break;
    case IdleStep::Phase::Countdown:
        showCountdown(step.secondsLeft);
        idleTimer_.start(int(step.nextCheckMs));
        break;
    case IdleStep::Phase::Return:
        hideCountdown();
        returnToMenu();
        break;
    }
}

void KioskWindow::showCountdown(int secondsLeft)
{
    // Words read from a step away, whatever the display: a twentieth of its
    // height. Styled when first needed: a style sheet costs the start-up half
    // a megabyte, and many runs never count down at all.
    const int pixels = countdownTextPixels(height());
    const QString style = QStringLiteral(
        "background: rgb(255, 255, 240); color: rgb(40, 40, 40); border: 3px solid rgb(128, 128, 255);"
        "border-radius: 8px; padding: 16px 28px; font-size: %1px; font-weight: bold;")
        .arg(pixels);
    if (countdownText_->styleSheet() != style)
        countdownText_->setStyleSheet(style);
    const QString text = QStringLiteral("メニューに戻ります %1\nReturning to the menu in %1 s\n"
                                        "画面に触れると続けられます\nTouch the screen to continue")
                             .arg(secondsLeft);
    // A narrow (portrait) display wraps the lines rather than make them smaller.
    QFont font = countdownText_->font();
    font.setPixelSize(pixels);
    font.setBold(true);
    const int room = width() * 9 / 10;
    const bool wrap = QFontMetrics(font).boundingRect(QRect(), 0, text).width() + 2 * 28 > room;
    countdownText_->setWordWrap(wrap);
    countdownText_->setMaximumWidth(wrap ? room : QWIDGETSIZE_MAX);
    countdownText_->setText(text);
    if (!countdown_->isVisible()) {
        countdown_->setGeometry(rect());
        countdown_->raise();
        countdown_->show();
    }
}

void KioskWindow::hideCountdown() { countdown_->hide(); }

void KioskWindow::returnToMenu()
{
    // A warning box runs its own event loop inside a handler of the open
    // screen: close it and leave once that handler has finished.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        QTimer::singleShot(0, this, &KioskWindow::returnToMenu);
        return;
    }
    forms::Form* form = forms::navigator().current();
    if (!form || form->objectName() == MenuName)
        return;
    // The screen's own return button, so the screen forgets what it forgets
    // when a customer presses it.
    if (auto* back = form->findChild<QAbstractButton*>(QStringLiteral("Command10")))
        back->click();
    if (forms::navigator().current() == form)
        forms::navigator().moveTo(forms::ScreenId::IndexPage);
    emit idleReturned();
    // The next customer starts from nothing: not even the last profile.
    if (settings_.state)
        settings_.state->blend = blend::BlendState{};
    // Nor the looks and pictures kept of what they did, nor the toolkit's
    // copies of their pictures and controls, which at the display's scale
    // are large: without this, every return would leave some behind until
    // the cache is full.
    if (forms::Drawing* drawing = forms::drawing())
        drawing->clearVisit();
    QPixmapCache::clear();
}

bool KioskWindow::eventFilter(QObject* watched, QEvent* event)
{
    // No screen may keep the staff's keys for itself, whatever has the focus:
    // a control that asked for them would stop the shortcut.
    if (event->type() == QEvent::ShortcutOverride && isStaffEndKeys(static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    if (sparesDue_ && event->type() == QEvent::Paint && watched == form_) {
        // Once the screen is on the display: the customer sees it first.
        sparesDue_ = false;
        QTimer::singleShot(0, this, &KioskWindow::prepareNextScreen);
    }
    if (!isCustomerInput(event->type()))
        return QWidget::eventFilter(watched, event);
    lastInput_ = now();
    if (countdown_->isVisible()) {
        hideCountdown();
        startIdleCount();
        // The touch that stops the countdown does nothing else.
        if (startsATouch(event->type()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void KioskWindow::guardEndButton(QAbstractButton* button)
{
    endButton_ = button;
    // A click no longer ends the program; holding the button does.
    QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    auto* sign = new HoldSign(button);
    sign->setObjectName(QStringLiteral("holdSign"));
    sign->setGeometry(4, button->height() - 10, button->width() - 8, 6);
    sign->hide();
    holdSign_ = sign;
    connect(button, &QAbstractButton::pressed, this, [this] {
        holdTimer_.start();
        if (holdSign_) {
            holdSign_->show();
            holdSign_->raise();
        }
        holdProgress_->start();
    });
    connect(button, &QAbstractButton::released, this, [this] {
        holdTimer_.stop();
        holdProgress_->stop();
        if (holdSign_)
            holdSign_->hide();
    });
}

bool KioskWindow::mayBeStaffEnding(const QObject* watched, const QEvent* event) const
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<const QKeyEvent*>(event)->key()) {
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Shift:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
            return true;
        default:
            return false;
        }
    }
    if (!startsATouch(event->type()) || !endButton_ || !endButton_->isVisible())
        return false;
    // The window sees a press before the control under it does.
    const QWidget* receiver = watched == windowHandle() ? this
                            : watched->isWidgetType() ? static_cast<const QWidget*>(watched)
                                                      : nullptr;
    if (!receiver)
        return false;
    const QList<QEventPoint>& points = static_cast<const QPointerEvent*>(event)->points();
    const QWidget* under = points.isEmpty() ? nullptr : receiver->childAt(points.first().position().toPoint());
    const QWidget* target = under ? under : receiver;
    return target == endButton_ || endButton_->isAncestorOf(target);
}

void KioskWindow::endHeld()
{
    holdProgress_->stop();
    if (holdSign_)
        holdSign_->hide();
    // Slid off the button before the time was up: not held.
    if (endButton_ && endButton_->isDown()) {
        emit endingBy(QStringLiteral("the held おわり button"));
        end();
    }
}

void KioskWindow::end()
{
    if (settings_.endProgram)
        settings_.endProgram();
    else
        forms::navigator().endProgram();
}

} // namespace app
