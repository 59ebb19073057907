// mirufone-scenario [RUNS]: measures, headless, what a customer waits for and
// prints medians beside their goals:
//   start-up to the menu's first paint, and peak memory then, against a
//   reference program of thirty plain controls in one window;
//   every move between screens, from the click to the target's first paint;
//   every reaction, from the click to the screen's next paint;
//   resident memory over 10,000 round trips and 36,000 animation ticks.
#include "app/program.h"
#include "forms/form.h"
#include "forms/navigator.h"
#include "forms/seams.h"
#include "probes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using forms::Navigator;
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
    void reset() { seen = false; }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QWidget* window = static_cast<QWidget*>(watched)->window();
            if (window && window == Navigator::current())
                seen = true;
        }
        return false;
    }
};

PaintWatch* watch = nullptr;

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Milliseconds from the action to the next paint of the open screen.
double toFirstPaint(const std::function<void()>& action)
{
    watch->reset();
    QElapsedTimer t;
    t.start();
    action();
    // A reaction that changes nothing on the screen paints nothing: then the
    // time is that of the handler and the events it posted.
    for (int i = 0; i < 50 && !watch->seen; ++i)
        QCoreApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    flushDeletes();
    return ms;
}

template <class T = QWidget>
T* control(const char* name)
{
    forms::Form* form = Navigator::current();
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

void open(ScreenId id)
{
    Navigator::moveTo(id);
    flushDeletes();
    QCoreApplication::processEvents();
}

void printRow(const char* what, const Samples& s, const char* goal)
{
    std::printf("  %-34s median %8.3f ms   worst %8.3f ms   goal %s\n", what, s.median(), s.worst(), goal);
}

// --- start-up ------------------------------------------------------------

bool probe(const QString& mode, double* ms, long* kib)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    process.start(QCoreApplication::applicationFilePath(), {mode});
    if (!process.waitForReadyRead(20000))
        return false;
    *ms = t.nsecsElapsed() / 1e6;
    *kib = process.readLine().trimmed().toLong();
    process.waitForFinished(5000);
    return true;
}

void startUp(int runs)
{
    Samples menuMs, refMs, menuKib, refKib;
    for (int i = 0; i < runs; ++i) {
        double ms = 0;
        long kib = 0;
        if (probe(QStringLiteral("--probe=menu"), &ms, &kib)) {
            menuMs.values.push_back(ms);
            menuKib.values.push_back(kib);
        }
        if (probe(QStringLiteral("--probe=reference"), &ms, &kib)) {
            refMs.values.push_back(ms);
            refKib.values.push_back(kib);
        }
    }
    std::printf("Start-up to the first paint (%d runs each)\n", runs);
    std::printf("  %-34s median %8.1f ms   peak memory %7.0f KiB\n", "mirufone menu", menuMs.median(), menuKib.median());
    std::printf("  %-34s median %8.1f ms   peak memory %7.0f KiB\n", "reference window", refMs.median(), refKib.median());
    if (refMs.median() > 0 && refKib.median() > 0)
        std::printf("  %-34s time %.3f   memory %.3f   goal <= 1.2 each\n", "ratio", menuMs.median() / refMs.median(),
                    menuKib.median() / refKib.median());
}

// --- moves ----------------------------------------------------------------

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
    for (const Move& m : table) {
        Samples s;
        for (int i = 0; i < runs; ++i) {
            open(m.from);
            auto* button = control<QAbstractButton>(m.button);
            if (!button)
                break;
            s.values.push_back(toFirstPaint([button] { click(button); }));
        }
        printRow(m.what, s, "median < 4 ms, worst < 16 ms");
    }
}

// --- reactions ------------------------------------------------------------

void reactions(int runs)
{
    std::printf("Reactions, click to the next paint (%d runs each)\n", runs);
    auto measure = [runs](const char* what, ScreenId screen, const std::function<void()>& prepare,
                          const std::function<void(int)>& action, const char* goal) {
        open(screen);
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
    measure("recipe screen load (cmdNext)", ScreenId::Plofile, [] { open(ScreenId::Plofile); },
            [](int) { click(control("cmdNext")); }, "median < 4 ms");
    measure("recipe pick in cboBase", ScreenId::Formula, nullptr, [](int i) {
        if (auto* combo = control<QComboBox>("cboBase")) {
            combo->setCurrentIndex(i % 24);
            emit combo->activated(i % 24);
        }
    }, "median < 4 ms");
}

// --- memory over time ---------------------------------------------------------

void memory(int roundTrips, int ticks)
{
    const ScreenId screens[] = {ScreenId::Lucky, ScreenId::Seikaku, ScreenId::Charactor, ScreenId::Plofile,
                                ScreenId::Formula};
    // One pass first, so that one-time costs (fonts, pictures drawn once) are in.
    for (ScreenId id : screens)
        open(id);
    open(ScreenId::IndexPage);
    const long start = residentKiB();
    for (int i = 0; i < roundTrips; ++i) {
        open(screens[i % 5]);
        open(ScreenId::IndexPage);
        if (qEnvironmentVariableIsSet("MIRUFONE_SCENARIO_TRACE") && i % 1000 == 999)
            std::printf("  %d round trips: %ld KiB, %d widgets\n", i + 1, residentKiB(), int(QApplication::allWidgets().size()));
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
    open(ScreenId::IndexPage);
    const long end = residentKiB();
    std::printf("Memory over time\n");
    std::printf("  resident at start %ld KiB, after %d round trips %ld KiB, after %d ticks %ld KiB\n", start,
                roundTrips, afterTrips, ticks, end);
    if (start > 0)
        std::printf("  growth %.2f %%   goal < 2 %%\n", 100.0 * (end - start) / start);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], "--probe=menu") == 0)
        return runMenuProbe(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--probe=reference") == 0)
        return runReferenceProbe(argc, argv);

    // "memory TRIPS TICKS" runs the memory scenario alone.
    const bool memoryOnly = argc > 1 && qstrcmp(argv[1], "memory") == 0;
    const int runs = argc > 1 && !memoryOnly ? std::max(1, atoi(argv[1])) : 25;
    app::RunState state;
    QApplication application(argc, argv);
    app::setUp(application, state);
    // Nothing may block: no beep, no warning box.
    forms::setBeepHook([] {});
    forms::setWarningHook([](QWidget*, const QString&, const QString&) {});
    PaintWatch paints;
    watch = &paints;
    application.installEventFilter(&paints);

    if (memoryOnly) {
        memory(argc > 2 ? atoi(argv[2]) : 10000, argc > 3 ? atoi(argv[3]) : 36000);
    } else {
        startUp(runs);
        moves(runs);
        reactions(runs);
        memory(10000, 36000);
    }
    Navigator::closeAll();
    flushDeletes();
    return 0;
}
