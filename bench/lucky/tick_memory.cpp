// Runs an hour of animation (36,000 ticks of 100 ms) on the lucky screen,
// each tick painted, and reports resident memory along the way. The canvas
// is drawn in place, so memory must stay flat once the screen is up.
#include "app/program.h"
#include "forms/form.h"
#include "forms/navigator.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

namespace {

// Resident set size in KiB, or -1 where the system does not tell.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app::RunState state;
    app::Program program;
    QApplication application(argc, argv);
    app::setUp(application, state);
    forms::navigator().moveTo(forms::ScreenId::Lucky);
    QWidget* form = forms::navigator().current();

    const int hour = 36000, warmUp = 1000;
    long atWarmUp = 0;
    std::printf("%8s %12s\n", "ticks", "RSS KiB");
    std::printf("%8d %12ld\n", 0, residentKiB());
    for (int tick = 1; tick <= hour; ++tick) {
        QMetaObject::invokeMethod(form, "Timer1_Timer");
        QCoreApplication::processEvents(); // paints the tick
        if (tick == warmUp)
            atWarmUp = residentKiB();
        if (tick % 6000 == 0 || tick == warmUp)
            std::printf("%8d %12ld\n", tick, residentKiB());
    }
    const long atEnd = residentKiB();
    forms::navigator().closeAll();
    if (atEnd < 0) {
        std::printf("resident memory is not available here\n");
        return 0;
    }
    const long growth = atEnd - atWarmUp;
    std::printf("growth from tick %d to %d: %ld KiB\n", warmUp, hour, growth);
    return growth > 1024 ? 1 : 0;
}
