#include "probes.h"

#include "app/screentable.h"
#include "app/program.h"
#include "app/startup.h"
#include "forms/navigator.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

long statusField(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key(field);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

[[noreturn]] void report(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
    std::_Exit(0);
}

// Share of the 16 x 16 blocks that differ between what the X server holds for
// a window and what the window renders now (1 where the sizes are far
// apart). By blocks, as the window renders itself for a picture with
// greyscale antialiasing, and on the display with the display's: text edges
// differ pixel by pixel, a missing or blank part in whole blocks.
double differingShare(QImage onServer, QImage rendered)
{
    onServer = onServer.convertToFormat(QImage::Format_RGB32);
    rendered = rendered.convertToFormat(QImage::Format_RGB32);
    // The two may round the window's size differently by a pixel.
    constexpr int Block = 16;
    const int width = std::min(onServer.width(), rendered.width());
    const int height = std::min(onServer.height(), rendered.height());
    if (width < rendered.width() - 2 || height < rendered.height() - 2 || width < Block || height < Block)
        return 1;
    const int columns = width / Block;
    qint64 differing = 0;
    std::vector<int> sums(size_t(columns) * 3 * 2);
    for (int row = 0; row < height / Block; ++row) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = row * Block; y < (row + 1) * Block; ++y) {
            const QImage* images[] = {&onServer, &rendered};
            for (int image = 0; image < 2; ++image) {
                const auto* line = reinterpret_cast<const QRgb*>(images[image]->constScanLine(y));
                for (int x = 0; x < columns * Block; ++x) {
                    int* sum = &sums[(size_t(x / Block) * 2 + image) * 3];
                    sum[0] += qRed(line[x]);
                    sum[1] += qGreen(line[x]);
                    sum[2] += qBlue(line[x]);
                }
            }
        }
        for (int column = 0; column < columns; ++column) {
            const int* a = &sums[size_t(column) * 6];
            const int* b = a + 3;
            // Means 24 levels apart in a channel: well past what the edges
            // of text make, well short of a part drawn or not.
            constexpr int Apart = 24 * Block * Block;
            if (qAbs(a[0] - b[0]) > Apart || qAbs(a[1] - b[1]) > Apart || qAbs(a[2] - b[2]) > Apart)
                ++differing;
        }
    }
    return double(differing) / (double(columns) * (height / Block));
}

// Ends the probe when its window counts as shown (see probes.h).
class ShownWatch : public QObject {
public:
    ShownWatch()
    {
        if (qEnvironmentVariableIsSet(ProbeStartVariable))
            start_ = qgetenv(ProbeStartVariable).toLongLong();
        const QByteArray until = qgetenv(ProbeUntilVariable);
        onDisplay_ = until == "display";
        if (until == "hold") {
            // A thread of its own: the time is up whatever the event loop does.
            const qint64 holdNs = qEnvironmentVariableIntValue(ProbeHoldVariable) * qint64(1000000);
            const qint64 start = start_ ? start_ : steadyNs();
            std::thread([start, holdNs] {
                std::this_thread::sleep_for(std::chrono::nanoseconds(start + holdNs - steadyNs()));
                report(QByteArray::number(qlonglong(peakResidentKiB())));
            }).detach();
            holding_ = true;
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || holding_ || reading_ || checkDue_)
            return false;
        // The window on the display, not one drawn out of sight (the kiosk
        // draws its next screens ahead); once found, that window only.
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!window->isVisible() || (window_ && window != window_))
            return false;
        checkDue_ = true;
        window_ = window;
        // After the paint: the window's whole first drawing is done and handed
        // to the display by then.
        QTimer::singleShot(0, this, [this] { check(); });
        return false;
    }

private:
    void check()
    {
        checkDue_ = false;
        if (!onDisplay_) {
            // At the first paint, as the toolkit delivers it.
            const double ms = (steadyNs() - start_) / 1e6;
            const long kib = peakResidentKiB();
            if (!start_)
                report(QByteArray::number(qlonglong(kib)));
            report(line(kib, ms, true));
        }
        QWidget* window = window_;
        if (!window)
            return;
        QScreen* screen = window->screen();
        // What is measured on an X display: the time at which the server has
        // the window's drawing. The paint has been flushed to the server by
        // now, but only as requests that it may not have carried out yet.
        // Reading a pixel of the window back is answered only after every
        // earlier request of this connection, the drawing included: once the
        // answer is here, the drawing is on the display.
        reading_ = true;
        (void)screen->grabWindow(window->winId(), 0, 0, 1, 1);
        const double ms = (steadyNs() - start_) / 1e6;
        const long kib = peakResidentKiB();
        // Untimed: that drawing was the whole window, as the window renders
        // itself now, and not the blank of a window just mapped or part of it.
        // Otherwise a later paint completes it, and its time counts.
        const QImage onServer = screen->grabWindow(window->winId()).toImage();
        const QImage rendered = window->grab().toImage();
        const double share = differingShare(onServer, rendered);
        if (qEnvironmentVariableIsSet("MIRUFONE_SCENARIO_DUMP")) {
            const QString base = QString::fromLocal8Bit(qgetenv("MIRUFONE_SCENARIO_DUMP"))
                + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') + QString::number(checks_);
            onServer.save(base + QStringLiteral("-server.png"));
            rendered.save(base + QStringLiteral("-rendered.png"));
        }
        reading_ = false;
        ++checks_;
        if (qEnvironmentVariableIsSet("MIRUFONE_SCENARIO_TRACE"))
            std::fprintf(stderr, "probe check %d at %.1f ms: %.4f of the blocks differ\n", checks_, ms, share);
        if (share <= MostDiffering || checks_ >= MostChecks)
            report(line(kib, ms, share <= MostDiffering));
        // Should no paint come, the display may still catch up.
        QTimer::singleShot(100, this, [this] {
            if (!checkDue_)
                check();
        });
    }

    QByteArray line(long kib, double ms, bool shown) const
    {
        const QSize size = window_ ? window_->size() * window_->devicePixelRatioF() : QSize();
        return QByteArray::number(qlonglong(kib)) + ' ' + QByteArray::number(ms, 'f', 3) + ' '
            + (shown ? "1" : "0") + ' ' + QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height());
    }

    // A few blocks of a blinking caret or an animation's next step may differ.
    static constexpr double MostDiffering = 0.002;
    static constexpr int MostChecks = 20;

    qint64 start_ = 0;
    bool onDisplay_ = false;
    bool holding_ = false;
    bool reading_ = false;
    bool checkDue_ = false;
    int checks_ = 0;
    QPointer<QWidget> window_;
};

ShownWatch* watch()
{
    static ShownWatch* watch = new ShownWatch;
    return watch;
}

} // namespace

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool without(const char* setting) { return qgetenv(WithoutVariable).split(',').contains(setting); }

long residentKiB() { return statusField("VmRSS:"); }
long peakResidentKiB() { return statusField("VmHWM:"); }

int runMenuProbe(int argc, char* argv[])
{
    // The same start as main(): set-up, then the menu.
    app::RunState state;
    app::Program program;
    QApplication application(argc, argv);
    application.installEventFilter(watch());
    for (const app::Screen& screen : app::screens())
        if (screen.drawPicturesAhead)
            screen.drawPicturesAhead();
    app::setUp(application, state);
    forms::navigator().moveTo(forms::ScreenId::IndexPage);
    return application.exec();
}

int runKioskMenuProbe(int, char* argv[])
{
    // The program's own start, whatever it does before its application: every
    // application it makes (the display probe's too) is watched from its birth.
    watch();
    qAddPreRoutine([] { qApp->installEventFilter(watch()); });
    char kioskOption[] = "--kiosk";
    char* arguments[] = {argv[0], kioskOption, nullptr};
    app::StartTuning tuning;
    tuning.lendEmptyFontsToProbe = !without("fonts");
    return app::run(2, arguments, tuning);
}

namespace {

int showReference(int argc, char* argv[], bool fullScreen)
{
    // The least a Qt program with a window like the menu's can cost: one empty
    // 792 x 573 window with thirty plain buttons and labels.
    QApplication application(argc, argv);
    application.installEventFilter(watch());
    QWidget window;
    if (fullScreen)
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    else
        window.setFixedSize(792, 573);
    for (int i = 0; i < 15; ++i) {
        auto* button = new QPushButton(QStringLiteral("Button %1").arg(i), &window);
        button->setGeometry(20 + (i % 3) * 250, 20 + (i / 3) * 100, 200, 40);
        auto* label = new QLabel(QStringLiteral("Label %1").arg(i), &window);
        label->setGeometry(20 + (i % 3) * 250, 65 + (i / 3) * 100, 200, 20);
    }
    if (fullScreen)
        window.showFullScreen();
    else
        window.show();
    return application.exec();
}

} // namespace

int runReferenceProbe(int argc, char* argv[]) { return showReference(argc, argv, false); }
int runFullScreenReferenceProbe(int argc, char* argv[]) { return showReference(argc, argv, true); }

int runAfterGo(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 2;
    qputenv(ProbeStartVariable, QByteArray::number(steadyNs()));
    qputenv("QT_QPA_PLATFORM", "wayland");
    qunsetenv("DISPLAY");
    char* arguments[] = {argv[0], argv[2], nullptr};
    execv(argv[0], arguments);
    return 127;
}
