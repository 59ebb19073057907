#include "app/kioskplan.h"

#include <algorithm>
#include <cmath>

namespace app {

KioskFit fitToDisplay(QSize displayPixels, double displayRatio, QSize largest)
{
    KioskFit fit;
    if (displayPixels.isEmpty() || largest.isEmpty() || !(displayRatio > 0)) {
        fit.area = displayPixels.isEmpty() ? largest : displayPixels;
        return fit;
    }
    fit.factor = std::min(double(displayPixels.width()) / largest.width(),
                          double(displayPixels.height()) / largest.height());
    fit.toolkitScale = fit.factor / displayRatio;
    fit.area = QSize(int(std::lround(displayPixels.width() / fit.factor)),
                     int(std::lround(displayPixels.height() / fit.factor)));
    return fit;
}

QPoint centredIn(QSize area, QSize formSize)
{
    return QPoint((area.width() - formSize.width()) / 2, (area.height() - formSize.height()) / 2);
}

IdleStep idleStep(int idleSeconds, qint64 idleMs)
{
    IdleStep step;
    const qint64 total = qint64(idleSeconds) * 1000;
    const qint64 countdown = qint64(std::min(idleSeconds, CountdownSeconds)) * 1000;
    const qint64 left = total - std::max<qint64>(idleMs, 0);
    if (left <= 0) {
        step.phase = IdleStep::Phase::Return;
        return step;
    }
    if (left <= countdown) {
        step.phase = IdleStep::Phase::Countdown;
        step.secondsLeft = int((left + 999) / 1000);
        step.nextCheckMs = std::max(ShortestCheckMs, left - qint64(step.secondsLeft - 1) * 1000);
        return step;
    }
    step.nextCheckMs = std::max(ShortestCheckMs, left - countdown);
    return step;
}

} // namespace app
