#pragma once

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

// Kiosk mode: one frameless full-screen window that shows every screen,
// centred on a calm colour, returns to the menu when a customer walks away,
// and lets only staff end the program.
class KioskWindow : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        int idleSeconds = 90;                // 0: never return by itself
        std::function<qint64()> clock;       // milliseconds; a steady clock when empty
        std::function<void()> endProgram;    // the navigator's end when empty
        RunState* state = nullptr;           // what an idle return forgets of the last customer
        bool takeHome = false;               // a QR code beside a result (needs state)
        QString takeHomeTemplate;            // empty: the code holds plain text
    };

    // Takes over where the navigator shows screens, until destroyed.
    KioskWindow(Settings settings, QScreen* screen);
    ~KioskWindow() override;

    // The idle timer's work: counts down or returns to the menu when due.
    void checkIdle();

    // How long the end button must be held.
    static constexpr int HoldMs = 3000;

    // The surrounding area's colour.
    static const QColor Surround;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(forms::Form* form);
    void layOut();
    void startIdleCount();
    void showCountdown(int secondsLeft);
    void hideCountdown();
    void returnToMenu();
    void guardEndButton(QAbstractButton* button);
    void endHeld();
    void end();
    void prepareNextScreen();
    qint64 now() const;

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
};

} // namespace app
