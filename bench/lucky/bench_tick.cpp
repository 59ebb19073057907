// The cost of one animation tick: sixteen circles on the drawing area's
// canvas, and the same tick on the open screen including its repaint.
#include "app/program.h"
#include "forms/form.h"
#include "forms/navigator.h"
#include "lucky/drawingarea.h"
#include "lucky/luckydraw.h"
#include "lucky/randomsource.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "lucky_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static app::RunState state;
        static app::Program program;
        auto* a = new QApplication(argc, argv);
        app::setUp(*a, state);
        return a;
    }();
    return *app;
}

// The designed inner area: 400 x 340 pixels less a 2-pixel border.
void BM_TickOnCanvas(benchmark::State& state)
{
    const qreal ratio = state.range(2) / 100.0;
    QImage canvas((QSizeF(state.range(0), state.range(1)) * ratio).toSize(), QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::lightGray);
    lucky::RandomSource source;
    for (auto _ : state) {
        lucky::drawTick(canvas, lucky::nextTick(source));
        benchmark::ClobberMemory();
    }
}
// Width, height and the device pixel ratio in hundredths: the kiosk's on a
// 3840 x 2160 display is 3.77.
BENCHMARK(BM_TickOnCanvas)->Args({396, 336, 100})->Args({800, 600, 100})->Args({396, 336, 377});

void BM_TickOnScreen(benchmark::State& state)
{
    application();
    forms::navigator().moveTo(forms::ScreenId::Lucky);
    QWidget* form = forms::navigator().current();
    auto* area = form->findChild<lucky::DrawingArea*>(QStringLiteral("Picture2"));
    for (auto _ : state) {
        QMetaObject::invokeMethod(form, "Timer1_Timer");
        area->repaint();
    }
    forms::navigator().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_TickOnScreen)->Unit(benchmark::kMicrosecond);

} // namespace
