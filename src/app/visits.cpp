/*
 * VisitRecorder feeds a visit tracker from three sources: an application-wide event filter for
 * customer input and for the navigator's screen being shown, the result board's signals, and a
 * single-shot idle timer. Each visit the tracker finishes goes to the writer. Times come from the
 * given clock or from a steady timer started in the constructor.
 */
#include "app/visits.h"

#include "advice/resultboard.h"
#include "app/kiosk.h"
#include "forms/form.h"
#include "forms/navigator.h"

#include <QCoreApplication>

namespace app {

// settings_ is declared before writer_ and tracker_, so both can read it here. Idle seconds become
// milliseconds in 64 bits.
VisitRecorder::VisitRecorder(Settings settings, advice::ResultBoard& board)
    : settings_(std::move(settings)), writer_(settings_.address, settings_.writer),
      tracker_({settings_.counter, qint64(settings_.idleSeconds) * 1000, settings_.wallClock, {}},
               [this](usage::Visit visit) { writer_.record(std::move(visit)); })
{
    steady_.start();
    idle_.setSingleShot(true);
    idle_.setTimerType(Qt::CoarseTimer);
    connect(&idle_, &QTimer::timeout, this, &VisitRecorder::checkIdle);
    connect(&board, &advice::ResultBoard::shown, this, [this](const advice::Result& result) { tracker_.resultShown(result); });
    connect(&board, &advice::ResultBoard::chosen, this,
            [this](advice::Method method, const QString& choice) { tracker_.chosen(method, choice); });
    // The screen already on show, if any: a visit that starts there uses it.
    if (forms::Form* open = forms::navigator().current())
        tracker_.screenOpened(open->objectName(), now());
    QCoreApplication::instance()->installEventFilter(this);
}

VisitRecorder::~VisitRecorder()
{
    QCoreApplication::instance()->removeEventFilter(this);
    tracker_.end(usage::Ending::End, now());
}

void VisitRecorder::staffEnded() { tracker_.end(usage::Ending::Staff, now()); }

void VisitRecorder::followKiosk(KioskWindow& kiosk)
{
    kiosk_ = &kiosk;
    connect(&kiosk, &QObject::destroyed, this, [this] { kiosk_ = nullptr; });
    connect(&kiosk, &KioskWindow::endingBy, this, &VisitRecorder::staffEnded);
}

void VisitRecorder::checkIdle()
{
    tracker_.checkIdle(now());
    armIdle();
}

qint64 VisitRecorder::now() const
{
    if (settings_.clock)
        return settings_.clock();
    return steady_.elapsed();
}

void VisitRecorder::armIdle()
{
    // A pending timer is left as it is, since a touch does not restart it. checkIdle() re-arms it
    // from the tracker's deadline: with a deadline of 90000 and now at 30000, it fires in 60000
    // ms.
    if (tracker_.inVisit() && !idle_.isActive())
        idle_.start(int(std::max<qint64>(0, tracker_.idleDeadline() - now())));
}

bool VisitRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (isCustomerInput(event->type())) {
        if (kiosk_ && kiosk_->mayBeStaffEnding(watched, event))
            tracker_.tentativeTouch(now());
        else
            tracker_.touch(now());
        armIdle();
    } else if (event->type() == QEvent::Show && watched->isWidgetType()) {
        // Only the screen the navigator opened; not one built or drawn ahead.
        forms::Form* open = forms::navigator().current();
        if (open && watched == open)
            tracker_.screenOpened(open->objectName(), now());
    }
    // Nothing is filtered out; every event goes on to its receiver.
    return QObject::eventFilter(watched, event);
}

// An idle time of 30 in kiosk mode gives 30. Outside kiosk mode, or with 0, it gives 90.
int visitIdleSeconds(bool kiosk, int kioskIdleSeconds) { return kiosk && kioskIdleSeconds > 0 ? kioskIdleSeconds : 90; }

} // namespace app
