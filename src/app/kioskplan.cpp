#include "app/kioskplan.h"

#include "advice/takehome.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// The toolkit keeps a window's size in scaled pixels, rounded, and turns it
// back into the display's pixels, rounded again: at most factors a window the
// size of the display comes back a pixel larger or smaller, one pixel past the
// display's edge. The largest factor, up to upTo, at which both sides come
// back exact; upTo where none lies near.
double exactFactor(QSize pixels, double upTo)
{
    constexpr double Hair = 1e-9;
    const double w = pixels.width();
    const double h = pixels.height();
    const int firstWidth = int(std::ceil(w / upTo - 1e-9));
    for (int scaledWidth = firstWidth; scaledWidth < firstWidth + 64; ++scaledWidth) {
        // The factors at which a width of scaledWidth comes back as w; among
        // them, those at which some height comes back as h.
        const double low = (w - 0.5) / scaledWidth;
        const double high = std::min((w + 0.5) / scaledWidth, upTo);
        for (int scaledHeight = int(std::floor(h / high)); scaledHeight <= int(std::ceil(h / low)); ++scaledHeight) {
            const double from = std::max(low, (h - 0.5) / scaledHeight);
            const double to = std::min(high, (h + 0.5) / scaledHeight);
            // Just inside an edge where rounding turns (the toolkit's own
            // arithmetic may land a hair either side of it).
            if (to == upTo && to > from)
                return upTo;
            if (to - from > 2 * Hair * to)
                return to - Hair * to;
        }
    }
    return upTo;
}

} // namespace

KioskFit fitToDisplay(QSize displayPixels, double displayRatio, QSize largest)
{
    KioskFit fit;
    if (displayPixels.isEmpty() || largest.isEmpty() || !(displayRatio > 0)) {
        fit.area = displayPixels.isEmpty() ? largest : displayPixels;
        return fit;
    }
    fit.factor = exactFactor(displayPixels, std::min(double(displayPixels.width()) / largest.width(),
                                                     double(displayPixels.height()) / largest.height()));
    fit.toolkitScale = fit.factor / displayRatio;
    fit.area = QSize(int(std::lround(displayPixels.width() / fit.factor)),
                     int(std::lround(displayPixels.height() / fit.factor)));
    return fit;
}

KioskFit fitAtMost(QSize displayPixels, double displayRatio, double atMost, QSize largest)
{
    KioskFit fit = fitToDisplay(displayPixels, displayRatio, largest);
    if (displayPixels.isEmpty() || largest.isEmpty() || !(displayRatio > 0) || !(atMost > 0) || atMost >= fit.factor)
        return fit;
    fit.factor = exactFactor(displayPixels, atMost);
    fit.toolkitScale = fit.factor / displayRatio;
    fit.area = QSize(int(std::lround(displayPixels.width() / fit.factor)),
                     int(std::lround(displayPixels.height() / fit.factor)));
    return fit;
}

QPoint centredIn(QSize area, QSize formSize)
{
    return QPoint((area.width() - formSize.width()) / 2, (area.height() - formSize.height()) / 2);
}

QPoint placeIn(QSize area, QSize formSize, ScreensAt at)
{
    const QPoint centred = centredIn(area, formSize);
    switch (at) {
    case ScreensAt::Left:
        return QPoint(0, centred.y());
    case ScreensAt::Top:
        return QPoint(centred.x(), 0);
    case ScreensAt::Centre:
        break;
    }
    return centred;
}

int countdownSeconds(int idleSeconds) { return std::clamp(idleSeconds / 2, 0, CountdownSeconds); }

IdleStep idleStep(int idleSeconds, qint64 idleMs)
{
    IdleStep step;
    const qint64 total = qint64(idleSeconds) * 1000;
    const qint64 countdown = qint64(countdownSeconds(idleSeconds)) * 1000;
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

DisplayChange displayChange(QSize startedPixels, double startedRatio, QSize nowPixels, double nowRatio, bool goneMeanwhile)
{
    if (nowPixels.isEmpty() || !(nowRatio > 0))
        return DisplayChange::Wait;
    // Back after it was gone: whatever its size, the window that stayed lost
    // its place on it.
    if (goneMeanwhile || nowPixels != startedPixels || !qFuzzyCompare(nowRatio, startedRatio))
        return DisplayChange::StartAgain;
    return DisplayChange::Keep;
}

int countdownTextPixels(int windowHeight) { return std::max(22, windowHeight / 20); }

TakeHomeRoom takeHomeRoom(QSize displayPixels, const KioskFit& fit, ScreensAt screensAt, QSize largest)
{
    TakeHomeRoom room;
    if (displayPixels.isEmpty() || !(fit.factor > 0))
        return room;
    const QPoint at = placeIn(fit.area, largest, screensAt);
    const int right = int(std::ceil((at.x() + largest.width()) * fit.factor - 1e-6));
    const int bottom = int(std::ceil((at.y() + largest.height()) * fit.factor - 1e-6));
    const int roomRight = screensAt == ScreensAt::Top ? 0 : displayPixels.width() - right;
    const int roomBelow = screensAt == ScreensAt::Left ? 0 : displayPixels.height() - bottom;
    if (roomRight >= roomBelow && roomRight > 0)
        room.area = QRect(right, 0, roomRight, displayPixels.height());
    else if (roomBelow > 0)
        room.area = QRect(0, bottom, displayPixels.width(), roomBelow);
    room.captionHeight = int(std::lround(TakeHomeCaptionHeight * fit.factor));
    room.smallestModule = std::max(SmallestModulePixels, int(std::floor(2 * fit.factor)));
    const int side = std::min(room.area.width(), room.area.height() - room.captionHeight);
    for (int version = advice::QrLargestVersion; version >= 1; --version) {
        if (advice::qrModulesWithQuietZone(version) * room.smallestModule <= side) {
            room.largestVersion = version;
            break;
        }
    }
    return room;
}

KioskPlan planKiosk(QSize displayPixels, double displayRatio, int codeVersion, QSize largest)
{
    KioskPlan plan;
    plan.fit = fitToDisplay(displayPixels, displayRatio, largest);
    if (codeVersion <= 0)
        return plan;
    plan.room = takeHomeRoom(displayPixels, plan.fit, ScreensAt::Centre, largest);
    if (plan.room.largestVersion >= codeVersion)
        return plan;
    plan.fits = false;
    if (displayPixels.isEmpty() || largest.isEmpty() || !(displayRatio > 0))
        return plan;
    const bool wide = qint64(displayPixels.width()) * largest.height() >= qint64(displayPixels.height()) * largest.width();
    const ScreensAt edges[] = {wide ? ScreensAt::Left : ScreensAt::Top, wide ? ScreensAt::Top : ScreensAt::Left};
    // Smaller screens leave more room beside them: from the full fit down, in
    // small steps, the first factor at which either edge leaves enough.
    // Under 1 the screens' pictures and letters would lose their pixels.
    constexpr double Step = 1.0 / 1024;
    for (double atMost = plan.fit.factor; atMost > 1 - Step; atMost -= Step) {
        const KioskFit fit = fitAtMost(displayPixels, displayRatio, std::max(atMost, 1.0), largest);
        if (fit.factor < 1 - 1e-9)
            break;
        for (const ScreensAt edge : edges) {
            const TakeHomeRoom room = takeHomeRoom(displayPixels, fit, edge, largest);
            if (room.largestVersion >= codeVersion)
                return KioskPlan{fit, edge, room, true};
        }
    }
    return plan;
}

QSize takeHomeNeeds(int version)
{
    // Modules of two screen pixels at factor 1, or the smallest module.
    const int side = advice::qrModulesWithQuietZone(std::clamp(version, 1, advice::QrLargestVersion))
                     * std::max(SmallestModulePixels, 2);
    return QSize(side, side + TakeHomeCaptionHeight);
}

TakeHomePlace placeTakeHome(const TakeHomeRoom& room, int version)
{
    TakeHomePlace place;
    if (version < 1 || version > room.largestVersion)
        return place;
    const int modules = advice::qrModulesWithQuietZone(version);
    const int side = std::min(room.area.width(), room.area.height() - room.captionHeight);
    place.module = std::max(room.smallestModule, side / modules);
    const int width = modules * place.module;
    const int height = width + room.captionHeight;
    const QPoint corner = room.area.topLeft()
                          + QPoint((room.area.width() - width) / 2, (room.area.height() - height) / 2);
    place.code = QRect(corner, QSize(width, width));
    place.caption = QRect(room.area.left(), corner.y() + width, room.area.width(), room.captionHeight);
    return place;
}

} // namespace app
