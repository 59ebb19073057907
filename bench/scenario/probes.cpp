#include "probes.h"

#include "app/frmIndexPage.h"
#include "app/kiosk.h"
#include "app/program.h"
#include "app/startup.h"
#include "forms/navigator.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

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

// Ends the process once the first paint of the window, children included, is done.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !painted) {
            painted = true;
            QTimer::singleShot(0, [] {
                std::printf("%ld\n", peakResidentKiB());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool painted = false;
};

} // namespace

long residentKiB() { return statusField("VmRSS:"); }
long peakResidentKiB() { return statusField("VmHWM:"); }

int runMenuProbe(int argc, char* argv[])
{
    // The same start as main(): set-up, then the menu.
    app::RunState state;
    QApplication application(argc, argv);
    FirstPaint watcher;
    application.installEventFilter(&watcher);
    frmIndexPage::drawPicturesAhead();
    app::setUp(application, state);
    forms::Navigator::moveTo(forms::ScreenId::IndexPage);
    return application.exec();
}

int runKioskMenuProbe(int argc, char* argv[])
{
    // The same start as main() with --kiosk: the display's scale first.
    const app::DisplayProbe display = app::probeDisplays(argv[0], QString());
    app::useToolkitScale(display.fit.toolkitScale);
    app::RunState state;
    QApplication application(argc, argv);
    FirstPaint watcher;
    application.installEventFilter(&watcher);
    frmIndexPage::drawPicturesAhead();
    app::setUp(application, state);
    app::KioskWindow::Settings settings;
    settings.state = &state;
    app::KioskWindow kiosk(std::move(settings), QGuiApplication::primaryScreen());
    forms::Navigator::moveTo(forms::ScreenId::IndexPage);
    return application.exec();
}

namespace {

int showReference(int argc, char* argv[], bool fullScreen)
{
    // The least a Qt program with a window like the menu's can cost: one empty
    // 792 x 573 window with thirty plain buttons and labels.
    QApplication application(argc, argv);
    FirstPaint watcher;
    application.installEventFilter(&watcher);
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
