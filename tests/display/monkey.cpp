// A crowd at the counter: drives the real kiosk, already running on $DISPLAY,
// with random presses, drags, long presses and keys for a while, opening
// every screen in turn and leaving it alone now and then until the idle
// return, which must land on the menu.
//   monkey [--pid PID] [--log FILE] SECONDS SEED LAYOUT
// LAYOUT is a folder written by `mirufone-snapshot --display WxH --layout`
// for the display's size: where the screens lie and where their buttons are.
// The keyboard's end (Ctrl+Alt+Q) and the menu's held end button are never
// touched. With --pid, the program's resident memory is printed every
// minute. The same seed gives the same actions.
// Touches must reach the screens: the crowd counts the screens it opened
// from the menu, and, with --log (the program's log, with the
// mirufone.results debug lines on), the results it brought up by touching a
// screen's result button after reading the screen for a moment; the pass
// rule asks for a least number of each.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRect>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

namespace {

struct Layout {
    QSize display;
    QRect screen;
    QHash<QString, QPoint> buttons;
    QHash<QString, QRect> shows;
};

Layout loadLayout(const QString& folder, const QString& name)
{
    Layout layout;
    QFile file(QDir(folder).filePath(name + QStringLiteral(".txt")));
    if (!file.open(QIODevice::ReadOnly))
        return layout;
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char(' '));
        if (f.size() == 3 && f[0] == QLatin1String("picture"))
            layout.display = QSize(f[1].toInt(), f[2].toInt());
        else if (f.size() == 5 && f[0] == QLatin1String("screen"))
            layout.screen = QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
        else if (f.size() == 4 && f[0] == QLatin1String("button"))
            layout.buttons.insert(f[1], QPoint(f[2].toInt(), f[3].toInt()));
        else if (f.size() == 6 && f[0] == QLatin1String("shows"))
            layout.shows.insert(f[5], QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()));
    }
    return layout;
}

bool xdotool(const QStringList& arguments, QString* output = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return true;
}

// The screens by their window titles.
const std::map<QString, QString> Titles = {
    {QStringLiteral("ミルフォーネFrontPage"), QStringLiteral("frmIndexPage")},
    {QStringLiteral("ミルフォーネ－ラッキーフレグランス"), QStringLiteral("frmLucky")},
    {QStringLiteral("ミルフォーネ－性格とかおり"), QStringLiteral("frmSeikaku")},
    {QStringLiteral("ミルフォーネ－キャラクターによる選択"), QStringLiteral("frmCharactor")},
    {QStringLiteral("ミルフォーネ－希望の香り"), QStringLiteral("BlendixPlofile")},
    {QStringLiteral("ミルフォーネ－おすすめの配合"), QStringLiteral("BlendixFormula")},
};
const QString Menu = QStringLiteral("frmIndexPage");

// Keys a customer may press; never the staff's end.
const QStringList Keys = {
    QStringLiteral("Tab"),    QStringLiteral("shift+Tab"), QStringLiteral("Return"),    QStringLiteral("space"),
    QStringLiteral("Escape"), QStringLiteral("BackSpace"), QStringLiteral("Delete"),    QStringLiteral("Left"),
    QStringLiteral("Right"),  QStringLiteral("Up"),        QStringLiteral("Down"),      QStringLiteral("Home"),
    QStringLiteral("End"),    QStringLiteral("a"),         QStringLiteral("Z"),         QStringLiteral("7"),
    QStringLiteral("F1"),     QStringLiteral("alt+F4"),    QStringLiteral("ctrl+w"),    QStringLiteral("ctrl+a"),
    QStringLiteral("ctrl+v"), QStringLiteral("alt+Tab"),   QStringLiteral("Page_Down"), QStringLiteral("minus"),
};

class Monkey {
public:
    Monkey(quint32 seed, QHash<QString, Layout> layouts, QString window)
        : random_(seed), layouts_(std::move(layouts)), window_(std::move(window))
    {
    }

    // The open screen, or empty when the window is gone.
    QString screen() const
    {
        QString title;
        if (!xdotool({QStringLiteral("getwindowname"), window_}, &title))
            return {};
        const auto it = Titles.find(title);
        return it == Titles.end() ? QStringLiteral("?") : it->second;
    }

    // One random action on whatever is open; false when the window is gone.
    bool act()
    {
        const QString open = screen();
        if (open.isEmpty())
            return false;
        ++actions_[open];
        const int kind = pick(100);
        bool done = true;
        if (kind < 25) {
            done = xdotool({QStringLiteral("key"), Keys[pick(int(Keys.size()))]});
        } else {
            const QPoint from = somewhere(open);
            const QString x = QString::number(from.x()), y = QString::number(from.y());
            if (kind < 70) {
                done = xdotool({QStringLiteral("mousemove"), x, y, QStringLiteral("click"), QStringLiteral("1")});
            } else if (kind < 85) {
                const QPoint to = somewhere(open);
                QStringList drag = {QStringLiteral("mousemove"), x, y, QStringLiteral("mousedown"), QStringLiteral("1")};
                for (int step = 1; step <= 5; ++step) {
                    const QPoint at = from + (to - from) * step / 5;
                    drag << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y())
                         << QStringLiteral("sleep") << QStringLiteral("0.03");
                }
                done = xdotool(drag << QStringLiteral("mouseup") << QStringLiteral("1"));
            } else {
                const QString hold = QString::number(0.5 + pick(1000) / 1000.0, 'f', 2);
                done = xdotool({QStringLiteral("mousemove"), x, y, QStringLiteral("mousedown"), QStringLiteral("1"),
                                QStringLiteral("sleep"), hold, QStringLiteral("mouseup"), QStringLiteral("1")});
            }
        }
        QThread::msleep(40 + pick(120));
        return done;
    }

    // From the menu, the screen that has had the fewest actions.
    bool openLeastTried()
    {
        static const std::pair<QString, QString> ways[] = {
            {QStringLiteral("frmLucky"), QStringLiteral("Command1")},
            {QStringLiteral("frmSeikaku"), QStringLiteral("Command2")},
            {QStringLiteral("frmCharactor"), QStringLiteral("Command3")},
            {QStringLiteral("BlendixPlofile"), QStringLiteral("Command5")},
            {QStringLiteral("BlendixFormula"), QStringLiteral("Command5")},
        };
        const auto* least = &ways[0];
        for (const auto& way : ways)
            if (count(way.first) < count(least->first))
                least = &way;
        asked_ = least->first;
        if (!click(Menu, least->second))
            return false;
        if (least->first == QLatin1String("BlendixFormula") && waitFor(QStringLiteral("BlendixPlofile"), 10000))
            return click(QStringLiteral("BlendixPlofile"), QStringLiteral("cmdNext"));
        return true;
    }

    bool waitFor(const QString& name, int ms) const
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            const QString open = screen();
            if (open == name)
                return true;
            if (open.isEmpty())
                return false;
            QThread::msleep(200);
        }
        return false;
    }

    int count(const QString& name) const { return actions_.count(name) ? actions_.at(name) : 0; }

    // The screen that openLeastTried last asked for.
    const QString& asked() const { return asked_; }

    // A click on the centre of a button of a screen.
    bool click(const QString& on, const QString& button)
    {
        const QPoint p = layouts_[on].buttons.value(button);
        return !p.isNull()
            && xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                        QStringLiteral("click"), QStringLiteral("1")});
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // A point on the screen mostly, on the surround now and then; on the
    // menu, never on the held end button.
    QPoint somewhere(const QString& open)
    {
        const Layout& layout = layouts_[layouts_.contains(open) ? open : Menu];
        const QRect display(QPoint(0, 0), layout.display);
        for (;;) {
            const QRect area = pick(10) == 0 ? display : layout.screen;
            const QPoint p(area.left() + pick(area.width()), area.top() + pick(area.height()));
            if (!layouts_[Menu].shows.value(QStringLiteral("Command4")).adjusted(-8, -8, 8, 8).contains(p))
                return p;
        }
    }

    std::mt19937 random_;
    QHash<QString, Layout> layouts_;
    QString window_;
    std::map<QString, int> actions_;
    QString asked_;
};

// The results the program has put on show so far, by its log.
int resultsShown(const QString& log)
{
    QFile file(log);
    if (log.isEmpty() || !file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count("result on show: "));
}

// The button that brings up a result on each screen that has one.
const std::map<QString, QString> ResultButtons = {
    {QStringLiteral("frmSeikaku"), QStringLiteral("cmdKakunin")},
    {QStringLiteral("frmCharactor"), QStringLiteral("Command4")},
    {QStringLiteral("frmLucky"), QStringLiteral("cmdStop")},
};

qint64 residentKiB(const QString& pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    QString pid;
    QString log;
    while (args.size() > 1 && (args.first() == QLatin1String("--pid") || args.first() == QLatin1String("--log"))) {
        const QString option = args.takeFirst();
        (option == QLatin1String("--pid") ? pid : log) = args.takeFirst();
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: monkey [--pid PID] [--log FILE] SECONDS SEED LAYOUT\n");
        return 2;
    }
    const qint64 seconds = args[0].toLongLong();
    const quint32 seed = args[1].toUInt();
    QHash<QString, Layout> layouts;
    for (const auto& [title, name] : Titles) {
        layouts.insert(name, loadLayout(args[2], name));
        if (layouts[name].screen.isEmpty()) {
            std::fprintf(stderr, "no layout of %s in %s\n", qPrintable(name), qPrintable(args[2]));
            return 2;
        }
    }
    QString window;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000 && !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--classname"), QStringLiteral("mirufone")},
                                                 &window))
        QThread::msleep(200);
    window = window.section(QLatin1Char('\n'), 0, 0);
    if (window.isEmpty()) {
        std::printf("FAIL no kiosk window\n");
        return 1;
    }

    Monkey monkey(seed, layouts, window);
    if (!monkey.waitFor(Menu, 30000)) {
        std::printf("FAIL the kiosk does not show its menu\n");
        return 1;
    }
    std::mt19937 rounds(seed ^ 0x9e3779b9u);
    QElapsedTimer run;
    run.start();
    qint64 nextMemory = 0;
    int idleReturns = 0;
    int screensOpened = 0;
    int resultsByTouch = 0;
    while (run.elapsed() < seconds * 1000) {
        if (!pid.isEmpty() && run.elapsed() >= nextMemory) {
            std::printf("memory at %lld s: %lld KiB\n", run.elapsed() / 1000, residentKiB(pid));
            nextMemory += 60000;
        }
        // Now and then the menu itself first, whatever its touches open.
        const bool menuBehind = std::all_of(Titles.begin(), Titles.end(), [&](const auto& screen) {
            return monkey.count(Menu) <= monkey.count(screen.second);
        });
        const int onMenu = menuBehind || rounds() % 3 == 0 ? 3 + int(rounds() % 8) : 0;
        const int actions = 5 + int(rounds() % 25);
        for (int i = 0; i < onMenu + actions; ++i) {
            if (i == onMenu && monkey.screen() == Menu) {
                if (!monkey.openLeastTried()) {
                    std::printf("FAIL the menu's buttons do not answer\n");
                    return 1;
                }
                if (!monkey.waitFor(monkey.asked(), 10000))
                    continue;
                ++screensOpened;
                // A customer reads the screen for a moment, not yet long
                // enough for the countdown, then asks for a result.
                const auto button = ResultButtons.find(monkey.asked());
                if (!log.isEmpty() && button != ResultButtons.end()) {
                    const int before = resultsShown(log);
                    QThread::msleep(1500);
                    monkey.click(button->first, button->second);
                    QElapsedTimer shown;
                    shown.start();
                    while (resultsShown(log) == before && shown.elapsed() < 5000)
                        QThread::msleep(100);
                    if (resultsShown(log) > before)
                        ++resultsByTouch;
                }
            }
            if (!monkey.act()) {
                std::printf("FAIL the kiosk window is gone after %lld s\n", run.elapsed() / 1000);
                return 1;
            }
        }
        // Left alone: back to the menu by itself, whatever was open.
        if (monkey.screen() != Menu) {
            if (!monkey.waitFor(Menu, 60000)) {
                std::printf("FAIL an idle return did not land on the menu (%s open)\n", qPrintable(monkey.screen()));
                return 1;
            }
            ++idleReturns;
        }
    }
    bool passed = idleReturns > 0;
    // Touches reach the screens: each round opens one, and most of those with
    // a result button bring one up.
    const int leastOpened = int(std::max<qint64>(3, seconds / 30));
    std::printf("%s %d screens opened from the menu (at least %d)\n", screensOpened >= leastOpened ? "ok  " : "FAIL",
                screensOpened, leastOpened);
    passed = passed && screensOpened >= leastOpened;
    if (!log.isEmpty()) {
        const int leastResults = int(std::max<qint64>(2, seconds / 60));
        std::printf("%s %d results brought up by a touch on their button (at least %d); %d results in all\n",
                    resultsByTouch >= leastResults ? "ok  " : "FAIL", resultsByTouch, leastResults, resultsShown(log));
        passed = passed && resultsByTouch >= leastResults;
    }
    const int least = int(std::max<qint64>(5, seconds / 12));
    for (const auto& [title, name] : Titles) {
        const int n = monkey.count(name);
        std::printf("%s %d actions on %s\n", n >= least ? "ok  " : "FAIL", n, qPrintable(name));
        passed = passed && n >= least;
    }
    if (!pid.isEmpty())
        std::printf("memory at the end: %lld KiB\n", residentKiB(pid));
    std::printf("%s %d idle returns, each landing on the menu\n", idleReturns > 0 ? "ok  " : "FAIL", idleReturns);
    return passed ? 0 : 1;
}
