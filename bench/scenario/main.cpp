// mirufone-scenario [RUNS]: measures, headless, what a customer waits for and
// prints medians beside their goals:
//   start-up to the menu's first paint, and peak memory then, against a
//   reference program of thirty plain controls in one window;
//   every move between screens, from the click to the target's first paint;
//   every reaction, from the click to the screen's next paint;
//   resident memory over 10,000 round trips and 36,000 animation ticks.
// mirufone-scenario kiosk [RUNS] measures kiosk mode as a shop's counter
// shows it: on an X display of 3840 x 2160 (an Xvfb of its own), against the
// reference shown full screen there at the kiosk's scale; start-up until the
// menu is on the display, peak memory over the first 10 s, the start-up
// with and without each setting that is there only to make it quicker,
// start-up under cage (Wayland), then the moves with two plain areas beside
// them, and the memory scenario with idle returns for the round trips.
// mirufone-scenario kiosk-offscreen [RUNS] measures the same on Qt's
// offscreen display of that size, without the display-only parts.
#include "app/kiosk.h"
#include "app/program.h"
#include "app/startup.h"
#include "forms/form.h"
#include "forms/navigator.h"
#include "forms/seams.h"
#include "displays.h"
#include "probes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using forms::navigator;
using forms::ScreenId;

namespace {

struct Samples {
    std::vector<double> values;
    double median() const
    {
        if (values.empty())
            return 0;
        std::vector<double> v = values;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    }
    double worst() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

// Notes the first paint of anything on the open screen after reset().
class PaintWatch : public QObject {
public:
    bool seen = false;
    // A move is over when the target paints: the source's pressed button
    // repaints first and does not count.
    const QWidget* source = nullptr;
    void reset(const QWidget* notThis = nullptr)
    {
        seen = false;
        source = notThis;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            // The open screen or one of its controls; in kiosk mode the
            // screen is not a window of its own.
            const QWidget* widget = static_cast<QWidget*>(watched);
            const QWidget* screen = navigator().current();
            if (screen && screen != source && (widget == screen || screen->isAncestorOf(widget)))
                seen = true;
        }
        return false;
    }
};

PaintWatch* watch = nullptr;

// Kiosk runs: the display the probes and this process use, and the kiosk
// window with a clock that the memory scenario moves on by hand.
QString platform = QStringLiteral("offscreen");
app::KioskWindow* kiosk = nullptr;
qint64 kioskNow = 0;
// Kiosk runs on an X display, and the scale the kiosk draws at there.
bool onX = false;
bool kioskRun = false;
double toolkitScale = 1;

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Milliseconds from the action to the next paint of the open screen, or for
// a move to the first paint of the screen it opens.
double toFirstPaint(const std::function<void()>& action, bool move = false)
{
    watch->reset(move ? navigator().current() : nullptr);
    QElapsedTimer t;
    t.start();
    action();
    // A reaction that changes nothing on the screen paints nothing: then the
    // time is that of the handler and the events it posted. A move always
    // paints its target, however late the toolkit gets to it.
    for (int i = 0; i < 50 && !watch->seen; ++i)
        QCoreApplication::processEvents();
    if (move) {
        QTimer giveUp;
        giveUp.setSingleShot(true);
        giveUp.start(2000);
        while (!watch->seen && giveUp.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double ms = t.nsecsElapsed() / 1e6;
    flushDeletes();
    return ms;
}

template <class T = QWidget>
T* control(const char* name)
{
    forms::Form* form = navigator().current();
    return form ? form->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

void click(QWidget* w)
{
    if (w)
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void clickRow(QListWidget* list, int row)
{
    if (list && row < list->count())
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
}

void tick()
{
    if (auto* timer = control<QTimer>("Timer1"))
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

// Opens a screen; `settled`: waits until it is on the display and nothing
// more is painted, as a customer sees it before touching it. Otherwise a
// paint still due is made by the next click's pressed button and counted in
// that click's time.
void open(ScreenId id, bool settled = false)
{
    watch->reset();
    navigator().moveTo(id);
    flushDeletes();
    QCoreApplication::processEvents();
    if (!settled)
        return;
    (void)QTest::qWaitFor([] { return watch->seen; }, 1000); // a screen that never paints is timed as it is
    for (int i = 0; i < 20 && watch->seen; ++i) {
        watch->reset();
        QTest::qWait(30);
    }
}

void printRow(const char* what, const Samples& s, const char* goal)
{
    std::printf("  %-34s median %8.3f ms   worst %8.3f ms   goal %s\n", what, s.median(), s.worst(), goal);
}

// --- start-up ------------------------------------------------------------

struct ProbeResult {
    double ms = 0;
    long kib = 0;
    bool shown = true; // confirmed on the display, where that is checked
    QSize size;        // the window in device pixels, where told
};

// Reads a probe's line (see probes.h); ms stays as given where the probe
// did not time itself.
void readProbeLine(const QByteArray& text, ProbeResult* result)
{
    const QList<QByteArray> fields = text.trimmed().split(' ');
    result->kib = fields.value(0).toLong();
    if (fields.size() > 1)
        result->ms = fields[1].toDouble();
    if (fields.size() > 2)
        result->shown = fields[2] == "1";
    if (fields.size() > 4)
        result->size = QSize(fields[3].toInt(), fields[4].toInt());
}

constexpr int HoldMs = 10000;

// until: empty for the first paint timed from here, or "display" / "hold"
// (see probes.h), timed by the probe from the start passed to it.
// without: settings the program's run leaves out (see probes.h).
bool probe(const QString& mode, const QByteArray& until, ProbeResult* result, const QString& without = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    for (const char* name : {ProbeStartVariable, ProbeUntilVariable, ProbeHoldVariable, WithoutVariable})
        env.remove(QString::fromLatin1(name));
    if (!without.isEmpty())
        env.insert(QString::fromLatin1(WithoutVariable), without);
    if (kioskRun) {
        // The program finds its own scale; the reference is told the same.
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        if (mode.contains(QLatin1String("reference")))
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(toolkitScale, 'g', 15));
    }
    if (!until.isEmpty())
        env.insert(QString::fromLatin1(ProbeUntilVariable), QString::fromLatin1(until));
    if (until == "hold")
        env.insert(QString::fromLatin1(ProbeHoldVariable), QString::number(HoldMs));
    const qint64 start = steadyNs();
    if (!until.isEmpty())
        env.insert(QString::fromLatin1(ProbeStartVariable), QString::number(start));
    process.setProcessEnvironment(env);
    if (qEnvironmentVariableIsSet("MIRUFONE_SCENARIO_TRACE"))
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    process.start(QCoreApplication::applicationFilePath(), {mode});
    while (!process.canReadLine())
        if (!process.waitForReadyRead(HoldMs + 20000))
            return false;
    result->ms = t.nsecsElapsed() / 1e6;
    readProbeLine(process.readLine(), result);
    process.waitForFinished(5000);
    return true;
}

enum { Program, Reference };

// Figures of probes run in pairs.
struct Pairs {
    Samples ms[2], kib[2], timeRatio, memoryRatio;
    int shown[2] = {};
    int pairs = 0;
    QSize size[2];
};

Pairs inPairs(int runs, const std::function<bool(int which, ProbeResult*)>& run)
{
    Pairs figures;
    for (int i = 0; i < runs; ++i) {
        // Each pair runs back to back, in turns which goes first: the
        // machine's speed drifts over seconds, and a ratio of one pair sees
        // one speed.
        ProbeResult result[2];
        const int first = i % 2 == 0 ? Program : Reference;
        bool ok = true;
        for (const int which : {first, 1 - first})
            ok = run(which, &result[which]) && ok;
        if (!ok)
            continue;
        ++figures.pairs;
        for (const int which : {Program, Reference}) {
            figures.ms[which].values.push_back(result[which].ms);
            figures.kib[which].values.push_back(double(result[which].kib));
            figures.shown[which] += result[which].shown ? 1 : 0;
            figures.size[which] = result[which].size;
        }
        if (result[Reference].ms > 0)
            figures.timeRatio.values.push_back(result[Program].ms / result[Reference].ms);
        if (result[Reference].kib > 0)
            figures.memoryRatio.values.push_back(double(result[Program].kib) / double(result[Reference].kib));
    }
    return figures;
}

const char* const ProgramName[] = {"mirufone --kiosk", "reference window"};

void startUp(int runs)
{
    const QString menuProbe = kiosk || kioskRun ? QStringLiteral("--probe=kiosk-menu") : QStringLiteral("--probe=menu");
    const QString referenceProbe =
        kiosk || kioskRun ? QStringLiteral("--probe=reference-full") : QStringLiteral("--probe=reference");
    const QByteArray until = onX ? QByteArrayLiteral("display") : QByteArray();
    const Pairs f = inPairs(runs, [&](int which, ProbeResult* result) {
        return probe(which == Reference ? referenceProbe : menuProbe, until, result);
    });
    if (!onX) {
        std::printf("Start-up to the first paint (%d runs each)\n", runs);
        std::printf("  %-34s median %8.1f ms   peak memory %7.0f KiB\n", "mirufone menu", f.ms[Program].median(),
                    f.kib[Program].median());
        std::printf("  %-34s median %8.1f ms   peak memory %7.0f KiB\n", "reference window", f.ms[Reference].median(),
                    f.kib[Reference].median());
        if (!f.timeRatio.values.empty())
            std::printf("  %-34s time %.3f   memory %.3f   goal <= 1.2 each\n", "ratio (median of the pairs)",
                        f.timeRatio.median(), f.memoryRatio.median());
        return;
    }
    std::printf("Start-up until the whole first drawing is on the X display (%d pairs)\n", f.pairs);
    std::printf("  (process start to the server's answer after the flushed paint; each confirmed\n"
                "  by reading the window back against its own rendering, else a later paint's)\n");
    for (const int which : {Program, Reference})
        std::printf("  %-34s median %8.1f ms   peak memory then %7.0f KiB   confirmed %d of %d\n",
                    ProgramName[which], f.ms[which].median(), f.kib[which].median(), f.shown[which], f.pairs);
    if (!f.timeRatio.values.empty())
        std::printf("  %-34s time %.3f   goal <= 1.2\n", "ratio (median of the pairs)", f.timeRatio.median());
}

// Peak memory over the first seconds, in which the kiosk builds every screen
// ahead: each probe lives HoldMs from its start and reads its peak then.
void peakMemory(int runs)
{
    const Pairs f = inPairs(runs, [](int which, ProbeResult* result) {
        return probe(which == Reference ? QStringLiteral("--probe=reference-full") : QStringLiteral("--probe=kiosk-menu"),
                     "hold", result);
    });
    std::printf("Peak memory over the first %d s after the start (%d pairs; fewer, as each probe lives %d s)\n",
                HoldMs / 1000, f.pairs, HoldMs / 1000);
    for (const int which : {Program, Reference})
        std::printf("  %-34s median %8.0f KiB\n", ProgramName[which], f.kib[which].median());
    if (!f.memoryRatio.values.empty())
        std::printf("  %-34s memory %.3f   goal <= 2\n", "ratio (median of the pairs)", f.memoryRatio.median());
}

// What each setting that the start makes only to be quicker gains: the kiosk's
// start-up on the display with it and without it, in alternating pairs.
void settingGains(int runs)
{
    struct Setting { const char* name; const char* what; };
    const Setting settings[] = {
        {"fonts", "empty fonts lent to the display probe"},
    };
    std::printf("Each setting's gain: start-up until the menu is on the display, with and without it (%d pairs)\n",
                runs);
    for (const Setting& setting : settings) {
        const Pairs f = inPairs(runs, [&setting](int which, ProbeResult* result) {
            return probe(QStringLiteral("--probe=kiosk-menu"), "display", result,
                         which == Reference ? QString::fromLatin1(setting.name) : QString());
        });
        std::printf("  %-34s median %8.1f ms with, %8.1f ms without; ratio %.3f (median of the pairs)\n",
                    setting.what, f.ms[Program].median(), f.ms[Reference].median(), f.timeRatio.median());
    }
}

// Start-up under a Wayland kiosk compositor, to the first paint.
void underCage(int runs)
{
    std::printf("Start-up under cage (Wayland, nested on an Xvfb of its own), process start to the first paint\n");
    CageProbes cage;
    const QString why = cage.prepare(QCoreApplication::applicationFilePath(), QSize(3840, 2160));
    if (!why.isEmpty()) {
        std::printf("  skipped: %s\n", qPrintable(why));
        return;
    }
    QString failure;
    const Pairs f = inPairs(runs, [&](int which, ProbeResult* result) {
        QProcessEnvironment extra;
        if (which == Reference)
            extra.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(toolkitScale, 'g', 15));
        QByteArray line;
        if (!cage.run(which == Reference ? QStringLiteral("--probe=reference-full") : QStringLiteral("--probe=kiosk-menu"),
                      extra, &line, &failure))
            return false;
        readProbeLine(line, result);
        return true;
    });
    if (f.pairs == 0) {
        std::printf("  skipped: %s\n", qPrintable(failure));
        return;
    }
    for (const int which : {Program, Reference})
        std::printf("  %-34s median %8.1f ms   window %d x %d\n", ProgramName[which], f.ms[which].median(),
                    f.size[which].width(), f.size[which].height());
    std::printf("  %-34s time %.3f   goal <= 1.2   (%d pairs)\n", "ratio (median of the pairs)", f.timeRatio.median(),
                f.pairs);
}

// --- moves ----------------------------------------------------------------

// What a move costs the toolkit alone at the kiosk's scale: two plain areas
// the size of a screen, each shown in place of the other. No move can be
// faster: this is how fast the machine fills the screen's pixels.
void plainMoves(int runs)
{
    open(ScreenId::IndexPage, true);
    forms::Form* form = navigator().current();
    if (!form)
        return;
    QWidget areas[2];
    bool painted = false;
    struct Watch : QObject {
        bool* painted;
        explicit Watch(bool* flag) : painted(flag) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                *painted = true;
            return false;
        }
    } paints(&painted);
    for (int i = 0; i < 2; ++i) {
        QWidget& area = areas[i];
        area.setParent(kiosk);
        area.setGeometry(form->geometry());
        QPalette palette = area.palette();
        palette.setColor(QPalette::Window, i ? QColor(244, 247, 252) : QColor(255, 255, 192));
        area.setPalette(palette);
        area.setAutoFillBackground(true);
        area.installEventFilter(&paints);
    }
    form->hide();
    areas[0].show();
    QTest::qWait(50);
    Samples s;
    for (int i = 0; i < runs; ++i) {
        QWidget& from = areas[i % 2];
        QWidget& to = areas[1 - i % 2];
        painted = false;
        QElapsedTimer t;
        t.start();
        from.hide();
        to.show();
        for (int k = 0; k < 50 && !painted; ++k)
            QCoreApplication::processEvents();
        s.values.push_back(t.nsecsElapsed() / 1e6);
        QTest::qWait(30);
    }
    std::printf("  %-34s median %8.3f ms   worst %8.3f ms   (the toolkit's floor)\n", "plain area -> plain area",
                s.median(), s.worst());
    for (QWidget& area : areas)
        area.hide();
    form->show();
    QTest::qWait(50);
}

void moves(int runs)
{
    struct Move { const char* what; ScreenId from; const char* button; };
    const Move table[] = {
        {"menu -> frmLucky", ScreenId::IndexPage, "Command1"},
        {"frmLucky -> menu", ScreenId::Lucky, "Command10"},
        {"menu -> frmSeikaku", ScreenId::IndexPage, "Command2"},
        {"frmSeikaku -> menu", ScreenId::Seikaku, "Command10"},
        {"menu -> frmCharactor", ScreenId::IndexPage, "Command3"},
        {"frmCharactor -> menu", ScreenId::Charactor, "Command10"},
        {"menu -> BlendixPlofile", ScreenId::IndexPage, "Command5"},
        {"BlendixPlofile -> menu", ScreenId::Plofile, "Command10"},
        {"BlendixPlofile -> BlendixFormula", ScreenId::Plofile, "cmdNext"},
        {"BlendixFormula -> BlendixPlofile", ScreenId::Formula, "Command1"},
        {"BlendixFormula -> menu", ScreenId::Formula, "Command10"},
    };
    std::printf("Moves, click to the target's first paint (%d runs each)\n", runs);
    // The toolkit hands a paint to the X server before it returns to the
    // loop: on X a move's time includes that, as the floor's does.
    if (onX)
        std::printf("  (on X: the paint handed to the server included)\n");
    for (const Move& m : table) {
        Samples s;
        for (int i = 0; i < runs; ++i) {
            open(m.from, true);
            auto* button = control<QAbstractButton>(m.button);
            if (!button)
                break;
            s.values.push_back(toFirstPaint([button] { click(button); }, true));
        }
        printRow(m.what, s, "median < 4 ms, worst < 16 ms");
    }
    if (kiosk)
        plainMoves(runs);
}

// --- reactions ------------------------------------------------------------

void reactions(int runs)
{
    std::printf("Reactions, click to the next paint (%d runs each)\n", runs);
    auto measure = [runs](const char* what, ScreenId screen, const std::function<void()>& prepare,
                          const std::function<void(int)>& action, const char* goal) {
        open(screen, true);
        Samples s;
        for (int i = 0; i < runs; ++i) {
            if (prepare)
                prepare();
            QCoreApplication::processEvents();
            s.values.push_back(toFirstPaint([&action, i] { action(i); }));
        }
        printRow(what, s, goal);
    };
    const char* tiles[] = {"cmdCitrus", "Command1", "Command2", "Command3", "Command4",
                           "Command5",  "Command6", "Command7", "Command8", "Command9"};
    measure("questionnaire confirmation", ScreenId::Seikaku, nullptr,
            [](int) { click(control("cmdKakunin")); }, "median < 4 ms");
    measure("impression tile press", ScreenId::Charactor, nullptr,
            [&tiles](int i) { click(control(tiles[i % 10])); }, "median < 4 ms");
    measure("impression list click", ScreenId::Charactor, [] {
        if (auto* list = control<QListWidget>("List2"); list && list->count() == 0)
            click(control("cmdCitrus"));
    }, [](int i) { clickRow(control<QListWidget>(i % 2 ? "List1" : "List2"), 1); }, "median < 4 ms");
    measure("lucky START", ScreenId::Lucky, [] { click(control("cmdStop")); },
            [](int) { click(control("cmdStart")); }, "median < 4 ms");
    measure("lucky animation tick", ScreenId::Lucky, nullptr, [](int) { tick(); }, "median < 1 ms");
    measure("lucky STOP", ScreenId::Lucky, [] { click(control("cmdStart")); tick(); },
            [](int) { click(control("cmdStop")); }, "median < 4 ms");
    measure("recipe screen load (cmdNext)", ScreenId::Plofile, [] { open(ScreenId::Plofile, true); },
            [](int) { click(control("cmdNext")); }, "median < 4 ms");
    measure("recipe pick in cboBase", ScreenId::Formula, nullptr, [](int i) {
        if (auto* combo = control<QComboBox>("cboBase")) {
            combo->setCurrentIndex(i % 24);
            emit combo->activated(i % 24);
        }
    }, "median < 4 ms");
}

// --- memory over time ---------------------------------------------------------

constexpr int SettledAfter = 1000;

// What the allocator holds: in use, and freed but kept (resident or not).
QByteArray heapFigures()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    const struct mallinfo2 info = mallinfo2();
    return QByteArray(", heap in use ") + QByteArray::number(qulonglong(info.uordblks / 1024))
        + " KiB, free " + QByteArray::number(qulonglong(info.fordblks / 1024)) + " KiB, mapped "
        + QByteArray::number(qulonglong(info.hblkhd / 1024)) + " KiB";
#else
    return {};
#endif
}

// Back to the menu: by the menu itself, or in kiosk mode by an idle return.
void backToMenu()
{
    if (!kiosk) {
        open(ScreenId::IndexPage);
        return;
    }
    kioskNow += 3600 * 1000;
    kiosk->checkIdle();
    flushDeletes();
    QCoreApplication::processEvents();
}

void memory(int roundTrips, int ticks)
{
    const ScreenId screens[] = {ScreenId::Lucky, ScreenId::Seikaku, ScreenId::Charactor, ScreenId::Plofile,
                                ScreenId::Formula};
    // One pass first, so that one-time costs (fonts, pictures drawn once, the
    // canvas of the first animation) are in.
    for (ScreenId id : screens) {
        open(id);
        if (id == ScreenId::Lucky) {
            click(control("cmdStart"));
            tick();
            click(control("cmdStop"));
        }
        backToMenu();
    }
    const long start = residentKiB();
    long settled = 0;
    for (int i = 0; i < roundTrips; ++i) {
        open(screens[i % 5]);
        backToMenu();
        if (i == SettledAfter - 1)
            settled = residentKiB();
        if (qEnvironmentVariableIsSet("MIRUFONE_SCENARIO_TRACE") && i % 1000 == 999)
            std::printf("  %d round trips: %ld KiB, %d widgets%s\n", i + 1, residentKiB(),
                        int(QApplication::allWidgets().size()), heapFigures().constData());
    }
    const long afterTrips = residentKiB();
    open(ScreenId::Lucky);
    click(control("cmdStart"));
    for (int i = 0; i < ticks; ++i) {
        tick();
        if (i % 100 == 0)
            QCoreApplication::processEvents();
    }
    click(control("cmdStop"));
    backToMenu();
    const long end = residentKiB();
    if (qEnvironmentVariableIsSet("MIRUFONE_SCENARIO_TRACE"))
        std::printf("  after the ticks: %ld KiB%s\n", end, heapFigures().constData());
    std::printf("Memory over time\n");
    std::printf("  resident at start %ld KiB, after %d %s %ld KiB, after %d ticks %ld KiB\n", start,
                roundTrips, kiosk ? "idle returns" : "round trips", afterTrips, ticks, end);
    if (start > 0)
        std::printf("  growth %.2f %%   goal < 2 %%\n", 100.0 * (end - start) / start);
    // At the display's scale the toolkit's own picture cache (10 MB at most)
    // takes many returns to fill; what comes after shows whether anything leaks.
    if (kiosk && settled > 0)
        std::printf("  after the first %d idle returns %ld KiB; growth from there %.2f %%\n", SettledAfter, settled,
                    100.0 * (end - settled) / settled);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "--probe=after-go") == 0)
        return runAfterGo(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], "--probe=menu") == 0)
        return runMenuProbe(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--probe=reference") == 0)
        return runReferenceProbe(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--probe=kiosk-menu") == 0)
        return runKioskMenuProbe(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--probe=reference-full") == 0)
        return runFullScreenReferenceProbe(argc, argv);

    // "kiosk [RUNS]" measures kiosk mode on a 3840 x 2160 X display,
    // "kiosk-offscreen [RUNS]" on an offscreen one.
    const QSize counterSize(3840, 2160);
    constexpr int CounterDepth = 24;
    const bool offscreenKiosk = argc > 1 && qstrcmp(argv[1], "kiosk-offscreen") == 0;
    kioskRun = offscreenKiosk || (argc > 1 && qstrcmp(argv[1], "kiosk") == 0);
    onX = kioskRun && !offscreenKiosk;
    if (kioskRun) {
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    // Outlives the application, whose connection ends before the server.
    VirtualDisplay counter;
    QTemporaryDir displayFolder;
    if (offscreenKiosk) {
        const QString config = displayFolder.filePath(QStringLiteral("display.json"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(R"({"screens": [{"name": "counter", "x": 0, "y": 0, "width": 3840, "height": 2160,
                       "logicalDpi": 96, "dpr": 1}]})");
        file.close();
        platform = QStringLiteral("offscreen:configfile=") + config;
    } else if (onX) {
        if (const QString why = counter.start(counterSize, CounterDepth); !why.isEmpty()) {
            std::fprintf(stderr, "kiosk: %s (kiosk-offscreen measures without an X server)\n", qPrintable(why));
            return 1;
        }
        qputenv("DISPLAY", counter.name());
        qunsetenv("WAYLAND_DISPLAY");
        platform = QStringLiteral("xcb");
    }
    if (kioskRun) {
        qputenv("QT_QPA_PLATFORM", platform.toLocal8Bit());
        toolkitScale = app::probeDisplays(argv[0], QString()).fit.toolkitScale;
        app::useToolkitScale(toolkitScale);
    }

    // "memory TRIPS TICKS" runs the memory scenario alone.
    const bool memoryOnly = argc > 1 && qstrcmp(argv[1], "memory") == 0;
    const int runs = argc > 1 && !memoryOnly ? std::max(1, atoi(argv[1])) : 25;
    app::RunState state;
    app::Program program;
    QApplication application(argc, argv);
    app::setUp(application, state);
    if (kioskRun) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
        std::printf("Kiosk mode on %s, %d x %d pixels, depth %d (platform %s), toolkit scale %.4f\n",
                    onX ? qPrintable(QStringLiteral("an X display (Xvfb %1)").arg(QString::fromLatin1(counter.name())))
                        : "an offscreen display",
                    pixels.width(), pixels.height(), screen->depth(), qPrintable(QGuiApplication::platformName()),
                    toolkitScale);
        std::fflush(stdout);
    }
    // MIRUFONE_SCENARIO_PARTS (e.g. "moves,reactions") runs some parts only.
    const QByteArray parts = qgetenv("MIRUFONE_SCENARIO_PARTS");
    auto wanted = [&parts, memoryOnly](const char* part) {
        return !memoryOnly && (parts.isEmpty() || parts.split(',').contains(part));
    };
    // Start-up first, while this process shows nothing on the display.
    if (wanted("startup")) {
        startUp(runs);
        std::fflush(stdout);
    }
    if (kioskRun && wanted("peak")) {
        peakMemory(std::min(runs, 5));
        std::fflush(stdout);
    }
    if (onX && wanted("settings")) {
        settingGains(runs);
        std::fflush(stdout);
    }
    if (onX && wanted("cage")) {
        underCage(std::min(runs, 5));
        std::fflush(stdout);
    }

    std::unique_ptr<app::KioskWindow> kioskWindow;
    if (kioskRun) {
        app::KioskWindow::Settings settings;
        settings.clock = [] { return kioskNow; };
        settings.state = &state;
        kioskWindow = std::make_unique<app::KioskWindow>(std::move(settings), QGuiApplication::primaryScreen());
        kiosk = kioskWindow.get();
        // The counter as the first customer finds it: the menu shown, and
        // what the kiosk does while it waits done.
        navigator().moveTo(ScreenId::IndexPage);
        QTest::qWait(1000);
    }
    // Nothing may block: no beep, no warning box.
    program.seams.setBeepHook([] {});
    program.seams.setWarningHook([](QWidget*, const QString&, const QString&) {});
    PaintWatch paints;
    watch = &paints;
    application.installEventFilter(&paints);

    if (memoryOnly)
        memory(argc > 2 ? atoi(argv[2]) : 10000, argc > 3 ? atoi(argv[3]) : 36000);
    if (wanted("moves")) {
        moves(runs);
        std::fflush(stdout);
    }
    if (wanted("reactions")) {
        reactions(runs);
        std::fflush(stdout);
    }
    if (wanted("memory"))
        memory(10000, 36000);
    navigator().closeAll();
    flushDeletes();
    kiosk = nullptr;
    kioskWindow.reset();
    return 0;
}
