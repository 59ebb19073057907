#include "app/counter.h"

#include "app/counterlog.h"
#include "app/inhibitor.h"
#include "app/kiosk.h"
#include "app/service.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace app {

CounterSupervision::CounterSupervision(KioskWindow& kiosk, QScreen* screen, Settings settings)
{
    // First: a stop while the rest is set up still ends in order.
    new EndOnSignals(
        [](const QString& name) {
            qCInfo(lcCounter).noquote() << exitLine(name);
            QCoreApplication::exit(0);
        },
        this);

    KioskStartFacts facts;
    facts.platform = QGuiApplication::platformName();
    if (screen) {
        facts.displayName = screen->name();
        facts.displayPixels = devicePixels(screen);
    }
    facts.factor = settings.factor;
    facts.idleSeconds = settings.idleSeconds;
    qCInfo(lcCounter).noquote() << startLine(facts);

    notifier_ = new ServiceNotifier(this);
    inhibitor_ = new IdleInhibitor(this);
    count_ = new HourlyCount(settings.countPeriod, this);

    connect(&kiosk, &KioskWindow::screenOpened, this, [this](const QString& name) {
        notifier_->status(QStringLiteral("showing %1").arg(name));
        count_->tally().screenOpened(name == QLatin1String("frmIndexPage"));
    });
    connect(&kiosk, &KioskWindow::idleReturned, this, [this] { count_->tally().idleReturned(); });
    connect(&kiosk, &KioskWindow::endingBy, this, [](const QString& how) { qCInfo(lcCounter).noquote() << exitLine(how); });
    // Runs once the event loop does, after the first screen was shown.
    QTimer::singleShot(0, this, [this] { notifier_->ready(); });
}

CounterSupervision::~CounterSupervision()
{
    // The desktop may blank again; said before the connection closes.
    delete inhibitor_;
}

} // namespace app
