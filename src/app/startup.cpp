#include "app/startup.h"

#include "app/commandline.h"
#include "app/counter.h"
#include "app/kiosk.h"
#include "app/program.h"
#include "app/screentable.h"
#include "app/visits.h"
#include "forms/navigator.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSysInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <QProcess>
#endif

#ifdef MIRUFONE_HAVE_XCB
#include <xcb/xcb.h>
#endif

#ifdef MIRUFONE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace app {
namespace {

// Whether asking for the displays can work at all; without one the toolkit
// ends the process, which --help must not do.
bool displayReachable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// An X server that loses its last client resets itself and turns away the
// connections that arrive meanwhile. Between the probe and the real
// application the program has no connection of its own, so on a server that
// serves it alone (a bare kiosk session) the real application could fail to
// start. One extra connection, opened while the probe's is still there and
// held across that moment, keeps the server up. Only on X: on Wayland no X
// connection is opened at all.
std::shared_ptr<void> holdXConnection()
{
#ifdef MIRUFONE_HAVE_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        // xcb_disconnect also frees a connection that failed.
        return std::shared_ptr<void>(xcb_connect(nullptr, nullptr),
                                     [](void* connection) { xcb_disconnect(static_cast<xcb_connection_t*>(connection)); });
#endif
    return {};
}

// Closing an application frees the font configuration, and the toolkit loads
// it in full first where nothing has: the display probe, which draws no text,
// read every font's cache only to free it, several milliseconds of a kiosk's
// start. An empty configuration lent to the probe is freed in its place, and
// the application after it loads the fonts once.
class EmptyFontsToClose {
public:
    EmptyFontsToClose() = default;
    ~EmptyFontsToClose()
    {
#ifdef MIRUFONE_HAVE_FONTCONFIG
        // None is current any more, whether the toolkit freed the lent one or
        // not: the next application loads the real one.
        FcConfigSetCurrent(nullptr);
#endif
    }
    EmptyFontsToClose(const EmptyFontsToClose&) = delete;
    EmptyFontsToClose& operator=(const EmptyFontsToClose&) = delete;

    // Just before the application closes.
    void lendBeforeClose()
    {
#ifdef MIRUFONE_HAVE_FONTCONFIG
        // Once current, the configuration holds the only reference to itself.
        if (FcConfig* empty = FcConfigCreate()) {
            FcConfigSetCurrent(empty);
            FcConfigDestroy(empty);
        }
#endif
    }
};

// Set for the program that a display change starts again.
constexpr char StartedAgain[] = "MIRUFONE_STARTED_AGAIN";
// Beside it, "WxH": the device pixels of the display that the last run's
// window was left with, which the screens must fit.
constexpr char FitWithin[] = "MIRUFONE_FIT_WITHIN";

QSize takeFitWithin()
{
    const QList<QByteArray> sides = qgetenv(FitWithin).split('x');
    qunsetenv(FitWithin);
    return sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
}

// What the start sets in the environment for the toolkit, kept as it was so
// that a start again chooses afresh.
class StartEnvironment {
public:
    void restore() const
    {
        for (const Variable& v : variables_) {
            if (v.set)
                qputenv(v.name, v.value);
            else
                qunsetenv(v.name);
        }
    }

private:
    struct Variable {
        explicit Variable(const char* n) : name(n), set(qEnvironmentVariableIsSet(n)), value(qgetenv(n)) {}
        const char* name;
        bool set;
        QByteArray value;
    };
    const Variable variables_[2] = {Variable("QT_QPA_PLATFORM"), Variable("QT_SCALE_FACTOR")};
};

void print(std::FILE* to, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

} // namespace

DisplayProbe probeDisplays(char* programName, const QString& wanted, bool lendEmptyFonts)
{
    // The display's own pixels, before any scale of ours.
    qunsetenv("QT_SCALE_FACTOR");
    DisplayProbe result;
    EmptyFontsToClose fonts;
    int argc = 1;
    char* argv[] = {programName, nullptr};
    QGuiApplication probe(argc, argv);
    for (const QScreen* screen : QGuiApplication::screens())
        result.names << screen->name();
    if (const QScreen* chosen = displayNamed(wanted)) {
        result.found = true;
        result.pixels = devicePixels(chosen);
        result.ratio = chosen->devicePixelRatio();
        result.fit = fitToDisplay(result.pixels, result.ratio);
    }
    result.platform = QGuiApplication::platformName();
    result.heldDisplay = holdXConnection();
    if (lendEmptyFonts)
        fonts.lendBeforeClose();
    return result;
}

void useToolkitScale(double scale)
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale, 'g', 15));
}

void choosePlatform(bool kiosk)
{
    // Where both are reachable (a Wayland desktop that runs X programs too),
    // the kiosk fills the display through Wayland at its own pixels, and a
    // window that must stand centred goes through X, where a program places
    // its windows; each falls back to the other.
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    if (kiosk || qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "wayland;xcb");
    else
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

static std::unique_ptr<VisitRecorder> startVisitRecords(const Options& options, RunState& state, KioskWindow* kiosk)
{
    const usage::ParsedAddress parsed = usage::parseStoreAddress(options.usage);
    if (!parsed.address) {
        print(stderr, QStringLiteral("mirufone: visit records: --usage %1: %2; the counter runs on without records\n")
                          .arg(parsed.shown, parsed.error));
        return nullptr;
    }
    VisitRecorder::Settings settings;
    settings.address = *parsed.address;
    settings.counter = options.counter.isEmpty() ? QSysInfo::machineHostName() : options.counter;
    settings.idleSeconds = visitIdleSeconds(options.kiosk, options.idleSeconds);
    auto recorder = std::make_unique<VisitRecorder>(std::move(settings), state.results);
    if (kiosk)
        recorder->followKiosk(*kiosk);
    return recorder;
}

int run(int argc, char* argv[], StartTuning tuning)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = parseCommandLine(arguments);
    switch (line.outcome) {
    case CommandLine::Outcome::Error:
        print(stderr, line.message + QLatin1Char('\n'));
        return UsageErrorStatus;
    case CommandLine::Outcome::Version:
        print(stdout, versionText());
        return 0;
    case CommandLine::Outcome::Help:
        choosePlatform(true); // the displays that --screen takes
        print(stdout, helpText(displayReachable() ? probeDisplays(argv[0], {}).names : QStringList()));
        return 0;
    case CommandLine::Outcome::Run:
        break;
    }
    const Options& options = line.options;

    const StartEnvironment environment;
    const bool startedAgain = qEnvironmentVariableIsSet(StartedAgain);
    qunsetenv(StartedAgain);
    const QSize fitWithin = takeFitWithin();
    choosePlatform(options.kiosk);
    DisplayProbe displays;
    KioskPlan plan;
    if (options.kiosk) {
        displays = probeDisplays(argv[0], options.screen, tuning.lendEmptyFontsToProbe);
        if (!displays.found) {
            print(stderr, checkScreenName(options.screen, displays.names) + QLatin1Char('\n'));
            return UsageErrorStatus;
        }
        // With a take-home code, the screens make room for it where they must.
        const QSize filled = startedAgain && !fitWithin.isEmpty() ? displays.pixels.boundedTo(fitWithin) : displays.pixels;
        plan = planKiosk(filled, displays.ratio, takeHomeVersion(options));
        displays.fit = plan.fit;
        // Refused at the start only: a display changed later to one without
        // room just shows no code.
        const QString noRoom = startedAgain ? QString() : checkTakeHomeRoom(options, displays.pixels, plan);
        if (!noRoom.isEmpty()) {
            print(stderr, noRoom + QLatin1Char('\n'));
            return UsageErrorStatus;
        }
        // The application uses the platform that the probe found, not the
        // next one to answer.
        if (qgetenv("QT_QPA_PLATFORM").contains(';'))
            qputenv("QT_QPA_PLATFORM", displays.platform.toUtf8());
        useToolkitScale(displays.fit.toolkitScale);
    }

    bool again = false;
    QSize againWithin;
    QByteArray self;
    int status = 0;
    {
        // The toolkit sees the program's name only: none of its own options
        // (-reverse, -stylesheet, ...) can change the screens.
        int qtArgc = 1;
        char* qtArgv[] = {argv[0], nullptr};
        RunState state; // outlives the application, and so every screen
        Program program;
        QApplication application(qtArgc, qtArgv);
        displays.heldDisplay.reset();
        for (const Screen& screen : app::screens())
            if (screen.drawPicturesAhead)
                screen.drawPicturesAhead(); // beside the fonts' loading and the rest of the start
        setUp(application, state);

        std::unique_ptr<KioskWindow> kiosk;
        std::unique_ptr<CounterSupervision> counter;
        if (options.kiosk) {
            KioskWindow::Settings settings;
            settings.idleSeconds = options.idleSeconds;
            settings.state = &state;
            settings.screenName = options.screen;
            settings.takeHome = options.takeHome;
            settings.takeHomeTemplate = options.takeHomeTemplate;
            settings.screensAt = plan.at;
            if (startedAgain)
                settings.fittedWithin = fitWithin;
            kiosk = std::make_unique<KioskWindow>(std::move(settings), displayNamed(options.screen));
            counter = std::make_unique<CounterSupervision>(
                *kiosk, displayNamed(options.screen),
                CounterSupervision::Settings{displays.fit.factor, options.idleSeconds, std::chrono::hours(1)});
            if (options.hideCursor)
                QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        }
        std::unique_ptr<VisitRecorder> visits;
        if (!options.usage.isEmpty())
            visits = startVisitRecords(options, state, kiosk.get());
        program.navigator.moveTo(forms::ScreenId::IndexPage);
        status = application.exec();
        visits.reset(); // the visit under way ends with the program
        again = kiosk && kiosk->startAgainRequested();
        againWithin = kiosk ? kiosk->fitWithin() : QSize();
        self = QFile::encodeName(QCoreApplication::applicationFilePath());
        program.navigator.closeAll();
        counter.reset();
        kiosk.reset();
    }
    if (!again)
        return status;
    // The display changed: the same program from its start, with the same
    // options, fits the display it has now.
    environment.restore();
    qputenv(StartedAgain, "1");
    if (!againWithin.isEmpty())
        qputenv(FitWithin, QByteArray::number(againWithin.width()) + 'x' + QByteArray::number(againWithin.height()));
#ifdef Q_OS_UNIX
    // In place: the same process, so a service watching it sees no end.
    execv(self.constData(), argv);
    print(stderr, QStringLiteral("mirufone: could not start again: %1\n").arg(QString::fromLocal8Bit(std::strerror(errno))));
    return EXIT_FAILURE;
#else
    QStringList options;
    for (int i = 1; i < argc; ++i)
        options << QString::fromLocal8Bit(argv[i]);
    return QProcess::startDetached(QFile::decodeName(self), options) ? 0 : EXIT_FAILURE;
#endif
}

} // namespace app
