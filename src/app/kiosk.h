#pragma once

#include "app/kioskplan.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;
class QScreen;
class QVariantAnimation;

namespace forms {
class Form;
}

namespace app {

struct RunState;
class TakeHomeCode;

// Input that shows someone is at the counter.
bool isCustomerInput(QEvent::Type type);

// The display of that name, the primary one for an empty name; null where
// none has that name.
QScreen* displayNamed(const QString& name);

// A display's size in its own pixels, whatever scale the toolkit draws at;
// empty for none.
QSize devicePixels(const QScreen* screen);

// Kiosk mode: one frameless full-screen window that shows every screen,
// centred on a calm colour (or against an edge, to leave room for the
// take-home code), returns to the menu when a customer walks away,
// and lets only staff end the program.
class KioskWindow : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        int idleSeconds = 90;                // 0: never return by itself
        std::function<qint64()> clock;       // milliseconds; a steady clock when empty
        std::function<void()> endProgram;    // the navigator's end when empty
        RunState* state = nullptr;           // what an idle return forgets of the last customer
        QString screenName;                  // the display to fill; empty: the primary one
        std::function<void()> startAgain;    // fits a changed display; empty: ends the run, asking for a new start
        bool takeHome = false;               // a QR code beside a result (needs state)
        QString takeHomeTemplate;            // empty: the code holds plain text
        QSize fittedWithin;                  // device pixels the screens were fitted to at this start; empty: the whole display
        ScreensAt screensAt = ScreensAt::Centre; // against an edge: room for the take-home code
    };

    // Takes over where the navigator shows screens, until destroyed.
    KioskWindow(Settings settings, QScreen* screen);
    ~KioskWindow() override;

    // The idle timer's work: counts down or returns to the menu when due.
    void checkIdle();

    // Whether input may be staff ending the kiosk rather than a customer: a
    // modifier key alone (how Ctrl+Alt+Q begins), or a press on the end
    // button that is held to end.
    bool mayBeStaffEnding(const QObject* watched, const QEvent* event) const;

    // How long the end button must be held.
    static constexpr int HoldMs = 3000;

    // Where the screens sit: centred, or against an edge for the take-home code.
    ScreensAt screensAt() const { return settings_.screensAt; }

    // Whether the run ended to start again on a display that changed.
    bool startAgainRequested() const { return startAgainRequested_; }

    // The part of this window on its display, in the window's own
    // coordinates: all of it, unless a window manager placed it partly off
    // the display.
    QRect shownPart() const;

    // Where a start again must fit the screens, in device pixels: the part of
    // the display this window was left with, where a window manager refused
    // it the whole display; empty: the whole display.
    QSize fitWithin() const { return fitWithin_; }

    // How long the displays must stay as they are before the kiosk fits them:
    // a monitor being plugged in or set up changes several times in a row.
    static constexpr int DisplaySettleMs = 2000;

    // The surrounding area's colour.
    static const QColor Surround;

signals:
    // For what watches the counter: a screen was placed (by its objectName),
    // the idle time brought the menu back, staff end the program this way.
    void screenOpened(const QString& name);
    void idleReturned();
    void endingBy(const QString& how);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void place(forms::Form* form);
    void layOut();
    void windowMoved();
    QPoint formPlace(QSize formSize) const;
    void startAgain();
    void startIdleCount();
    void showCountdown(int secondsLeft);
    void hideCountdown();
    void returnToMenu();
    void guardEndButton(QAbstractButton* button);
    void endHeld();
    void end();
    void prepareNextScreen();
    qint64 now() const;
    void watchDisplays();
    void checkDisplay();

    Settings settings_;
    QPointer<forms::Form> form_;
    qint64 lastInput_ = 0;
    QTimer idleTimer_;
    QWidget* countdown_ = nullptr;
    QLabel* countdownText_ = nullptr;
    QTimer holdTimer_;
    QPointer<QAbstractButton> endButton_;
    QPointer<QWidget> holdSign_;
    QVariantAnimation* holdProgress_ = nullptr;
    TakeHomeCode* takeHome_ = nullptr;
    bool sparesDue_ = true; // screens to build ahead once the open one is painted
    QTimer displaySettle_;
    QPointer<QScreen> filled_;
    QSize startedPixels_;
    double startedRatio_ = 0;
    bool displayGone_ = false;
    bool startAgainRequested_ = false;
    QSize fitWithin_;
};

} // namespace app
