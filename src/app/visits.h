#pragma once

#include "usage/store.h"
#include "usage/tracker.h"
#include "usage/writer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace advice {
class ResultBoard;
}

namespace app {

class KioskWindow;

// The counter's visit records (--usage): watches the customer's input, the
// screens on show and the results they tell of, and hands each finished
// visit to the writer's thread. Writes nothing of its own.
class VisitRecorder : public QObject {
public:
    struct Settings {
        usage::StoreAddress address;
        QString counter;
        int idleSeconds = 90;
        std::function<qint64()> clock;          // milliseconds; a steady clock when empty
        std::function<QDateTime()> wallClock;   // now when empty
        usage::VisitWriter::Settings writer;
    };

    VisitRecorder(Settings settings, advice::ResultBoard& board);
    // Ends the visit under way as the program's end and writes it.
    ~VisitRecorder() override;

    // Staff end the program: the visit under way ends so.
    void staffEnded();

    // In kiosk mode: staff ending the kiosk ends the visit under way so, and
    // what may be their way of ending it starts no visit by itself.
    void followKiosk(KioskWindow& kiosk);

    // The idle timer's work: ends the visit when the idle time has passed.
    void checkIdle();

    usage::VisitWriter& writer() { return writer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 now() const;
    void armIdle();

    Settings settings_;
    usage::VisitWriter writer_;
    usage::VisitTracker tracker_;
    QTimer idle_;
    QElapsedTimer steady_;
    KioskWindow* kiosk_ = nullptr;
};

// The idle time that ends a visit: the kiosk's, or 90 s where it has none.
int visitIdleSeconds(bool kiosk, int kioskIdleSeconds);

} // namespace app
