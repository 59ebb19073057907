// Drives the real program on a real display and compares what the display
// shows with the program's own offscreen rendering, screen by screen:
//   displaycheck [options] RENDERING REFERENCE
// RENDERING and REFERENCE are folders written by `mirufone-snapshot --layout`:
// the rendering at the display's ratio (or of the whole kiosk display) and
// the screens at ratio 1. First the rendering must show what the reference
// shows (so that two blank pictures cannot agree); then the program, already
// started on the display, is toured with clicks through every screen.
// Options:
//   --grab x11|wayland   X: the root window of $DISPLAY; Wayland: `grim`
//   --window CLASS       the program's window on X, found by its class: the
//                        rendering lies where it is; without it the rendering
//                        is the whole display
//   --idle-return        open the lucky draw, then wait for the menu
//   --open-lucky         open the lucky draw and leave it open
//   --menu-only          only wait for the menu: for a display that takes
//                        no input from the tests
//   --save FILE          only take the display's picture into FILE (PNG),
//                        for a test that reads it itself
//   --blank X,Y,W,H      with --save: that rectangle of the picture white,
//                        so that what the test reads must lie outside it
// Input goes to $DISPLAY through xdotool in either case.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRect>
#include <QThread>
#include <cstdio>
#include <optional>

#include <xcb/xcb.h>

namespace {

constexpr int Tolerance = 48;         // a channel may differ by this much
constexpr double WholeLimit = 0.002;  // share of a screen's pixels that may differ
constexpr double ControlLimit = 0.01; // share within a control that shows text or a picture
constexpr int InkTolerance = 16;      // a pixel of ink stands out from its ground by more
constexpr double InkLimit = 0.5;      // share of a control's ink at ratio 1 that its rendering keeps

struct Control {
    QString name;
    QRect area;
};

struct Screen {
    QString name;
    QImage picture;
    QRect form;                    // the screen within the picture
    QList<Control> shows;          // controls that show text or a picture
    QHash<QString, QPoint> buttons; // centres
};

std::optional<Screen> loadScreen(const QString& folder, const QString& name)
{
    Screen screen;
    screen.name = name;
    screen.picture = QImage(QDir(folder).filePath(name + QStringLiteral(".png"))).convertToFormat(QImage::Format_RGB32);
    QFile file(QDir(folder).filePath(name + QStringLiteral(".txt")));
    if (screen.picture.isNull() || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no rendering of %s in %s\n", qPrintable(name), qPrintable(folder));
        return std::nullopt;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f[0] == "screen" && f.size() == 5)
            screen.form = QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
        else if (f[0] == "shows" && f.size() == 6)
            screen.shows.append({QString::fromUtf8(f[5]), QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt())});
        else if (f[0] == "button" && f.size() == 4)
            screen.buttons.insert(QString::fromUtf8(f[1]), QPoint(f[2].toInt(), f[3].toInt()));
    }
    return screen;
}

bool differs(QRgb a, QRgb b, int tolerance = Tolerance)
{
    return qAbs(qRed(a) - qRed(b)) > tolerance || qAbs(qGreen(a) - qGreen(b)) > tolerance
        || qAbs(qBlue(a) - qBlue(b)) > tolerance;
}

// Which pixels of `expected` the display, shifted by `at`, shows otherwise.
struct Comparison {
    double whole = 1;
    QString worst;
    double worstShare = 0;
    QStringList failing;
    bool passes() const { return whole < WholeLimit && failing.isEmpty(); }
    QString summary() const
    {
        return QStringLiteral("%1 % of the screen differs; worst control %2 at %3 %")
            .arg(whole * 100, 0, 'f', 3)
            .arg(worst.isEmpty() ? QStringLiteral("-") : worst)
            .arg(worstShare * 100, 0, 'f', 2);
    }
};

Comparison compare(const QImage& display, QPoint at, const Screen& expected)
{
    Comparison result;
    const QImage& picture = expected.picture;
    const QRect within = picture.rect();
    // A pixel outside the display counts as differing.
    QImage mask(picture.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    qint64 count = 0;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const int dy = y + at.y();
        const QRgb* want = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const QRgb* got = dy >= 0 && dy < display.height() ? reinterpret_cast<const QRgb*>(display.constScanLine(dy)) : nullptr;
        uchar* marks = mask.scanLine(y);
        for (int x = within.left(); x <= within.right(); ++x) {
            const int dx = x + at.x();
            if (!got || dx < 0 || dx >= display.width() || differs(want[x], got[dx])) {
                marks[x] = 1;
                ++count;
            }
        }
    }
    result.whole = double(count) / (qint64(within.width()) * within.height());
    for (const Control& control : expected.shows) {
        const QRect area = control.area.intersected(within);
        if (area.isEmpty())
            continue;
        qint64 inside = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const uchar* marks = mask.constScanLine(y);
            for (int x = area.left(); x <= area.right(); ++x)
                inside += marks[x];
        }
        const double share = double(inside) / (qint64(area.width()) * area.height());
        if (share > result.worstShare || result.worst.isEmpty()) {
            result.worstShare = share;
            result.worst = control.name;
        }
        if (share >= ControlLimit)
            result.failing << QStringLiteral("%1 %2 %").arg(control.name).arg(share * 100, 0, 'f', 2);
    }
    return result;
}

// Pixels within `area` that stand out from its most common colour: the ink
// of words and drawings.
qint64 inkWithin(const QImage& image, const QRect& area)
{
    QHash<QRgb, qint64> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[line[x]];
    }
    QRgb ground = 0;
    qint64 most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            std::tie(ground, most) = std::pair(it.key(), it.value());
    qint64 ink = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (differs(it.key(), ground, InkTolerance))
            ink += it.value();
    return ink;
}

// The rendering's screen brought down to ratio 1 carries about the ink of the
// screen drawn at ratio 1 in every control that shows text or a picture: a
// word or picture missing from the rendering takes most of a control's ink
// away.
bool showsWhatTheReferenceShows(const Screen& rendering, const Screen& reference)
{
    const QRect form = rendering.form.isValid() ? rendering.form : rendering.picture.rect();
    const QImage reduced = rendering.picture.copy(form)
                               .scaled(reference.picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
    QStringList missing;
    double least = 1e9;
    QString leastName;
    for (const Control& control : reference.shows) {
        const QRect area = control.area.intersected(reference.picture.rect());
        const qint64 expected = inkWithin(reference.picture, area);
        if (area.isEmpty() || expected == 0)
            continue;
        const double share = double(inkWithin(reduced, area)) / double(expected);
        if (share < least)
            std::tie(least, leastName) = std::pair(share, control.name);
        if (share < InkLimit)
            missing << QStringLiteral("%1 (%2 % of its ink)").arg(control.name).arg(share * 100, 0, 'f', 0);
    }
    if (!missing.isEmpty()) {
        std::printf("FAIL %s: the rendering lacks what the screen at ratio 1 shows: %s\n", qPrintable(rendering.name),
                    qPrintable(missing.join(QStringLiteral(", "))));
        return false;
    }
    std::printf("ok   %s: the rendering shows every word and picture (least: %s, %.0f %% of its ink)\n",
                qPrintable(rendering.name), qPrintable(leastName), least * 100);
    return true;
}

class Display {
public:
    explicit Display(bool wayland) : wayland_(wayland)
    {
        connection_ = xcb_connect(nullptr, nullptr);
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    QImage grab() const { return wayland_ ? grabWayland() : grabX(); }

private:
    QImage grabX() const
    {
        if (xcb_connection_has_error(connection_))
            return {};
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const auto cookie = xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                          screen->width_in_pixels, screen->height_in_pixels, ~0u);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(connection_, cookie, nullptr);
        if (!reply)
            return {};
        QImage image;
        if (reply->depth == 24 || reply->depth == 32)
            image = QImage(xcb_get_image_data(reply), screen->width_in_pixels, screen->height_in_pixels,
                           QImage::Format_RGB32)
                        .copy();
        free(reply);
        return image;
    }
    static QImage grabWayland()
    {
        QProcess grim;
        grim.start(QStringLiteral("grim"), {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-")});
        if (!grim.waitForFinished(20000) || grim.exitCode() != 0)
            return {};
        return QImage::fromData(grim.readAllStandardOutput(), "PPM").convertToFormat(QImage::Format_RGB32);
    }

    bool wayland_;
    xcb_connection_t* connection_;
};

bool xdotool(const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return false;
    if (output)
        *output = p.readAllStandardOutput();
    return true;
}

// Where the program's window shows its client area.
std::optional<QPoint> windowAt(const QString& windowClass, int waitMs = 0)
{
    QElapsedTimer t;
    t.start();
    do {
        QByteArray ids;
        if (xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), windowClass}, &ids)
            && !ids.trimmed().isEmpty()) {
            QByteArray shell;
            const QString id = QString::fromLatin1(ids.trimmed().split('\n').first());
            // Active, as a window a person uses is, and as the rendering shows
            // it: with its focus marks and caret. No window manager does it here.
            xdotool({QStringLiteral("windowfocus"), id});
            if (xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}, &shell)) {
                QPoint at;
                for (const QByteArray& line : shell.split('\n')) {
                    if (line.startsWith("X="))
                        at.setX(line.mid(2).toInt());
                    if (line.startsWith("Y="))
                        at.setY(line.mid(2).toInt());
                }
                return at;
            }
        }
        QThread::msleep(100);
    } while (t.elapsed() < waitMs);
    return std::nullopt;
}

class Tour {
public:
    // windowClass: the program's windows on X (the desk program's screens
    // each one of their own, centred anew); empty: the rendering is of the
    // whole display as it is.
    Tour(const Display& display, const QString& windowClass) : display_(display), windowClass_(windowClass) {}

    bool found() const { return windowClass_.isEmpty() || windowAt(windowClass_, 30000).has_value(); }

    // Waits until the display shows `screen` as its rendering does, twice in
    // a row (it has settled), or gives up after 30 s with what it last saw.
    bool shows(const Screen& screen)
    {
        QElapsedTimer t;
        t.start();
        Comparison last;
        int matches = 0;
        while (t.elapsed() < 30000) {
            if (!windowClass_.isEmpty())
                at_ = windowAt(windowClass_).value_or(QPoint());
            const QImage picture = display_.grab();
            last = compare(picture, at_, screen);
            if (last.passes() && ++matches == 2) {
                std::printf("ok   %s on the display: %s\n", qPrintable(screen.name), qPrintable(last.summary()));
                return true;
            }
            if (!last.passes())
                matches = 0;
            QThread::msleep(150);
        }
        std::printf("FAIL %s on the display: %s%s%s\n", qPrintable(screen.name), qPrintable(last.summary()),
                    last.failing.isEmpty() ? "" : "; over 1 %: ", qPrintable(last.failing.join(QStringLiteral(", "))));
        if (qEnvironmentVariableIsSet("DISPLAYCHECK_KEEP"))
            display_.grab().save(QDir(qEnvironmentVariable("DISPLAYCHECK_KEEP")).filePath(screen.name + QStringLiteral(".png")));
        return false;
    }

    // Waits until the display no longer shows `screen`.
    bool leaves(const Screen& screen)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            if (!compare(display_.grab(), at_, screen).passes())
                return true;
            QThread::msleep(100);
        }
        std::printf("FAIL the display still shows %s\n", qPrintable(screen.name));
        return false;
    }

    bool click(const Screen& on, const QString& button)
    {
        if (!on.buttons.contains(button)) {
            std::printf("FAIL %s has no button %s\n", qPrintable(on.name), qPrintable(button));
            return false;
        }
        const QPoint p = on.buttons.value(button) + at_;
        return xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                        QStringLiteral("click"), QStringLiteral("1")});
    }

private:
    const Display& display_;
    QString windowClass_;
    QPoint at_;
};

} // namespace

int main(int argc, char* argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each finding as it comes
    QCoreApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    bool wayland = false;
    bool idleReturn = false;
    bool openLucky = false;
    bool menuOnly = false;
    QString windowClass;
    QString saveTo;
    QRect blank;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--grab") && !args.isEmpty())
            wayland = args.takeFirst() == QLatin1String("wayland");
        else if (option == QLatin1String("--window") && !args.isEmpty())
            windowClass = args.takeFirst();
        else if (option == QLatin1String("--idle-return"))
            idleReturn = true;
        else if (option == QLatin1String("--open-lucky"))
            openLucky = true;
        else if (option == QLatin1String("--menu-only"))
            menuOnly = true;
        else if (option == QLatin1String("--save") && !args.isEmpty())
            saveTo = args.takeFirst();
        else if (option == QLatin1String("--blank") && !args.isEmpty()) {
            const QStringList sides = args.takeFirst().split(QLatin1Char(','));
            if (sides.size() == 4)
                blank = QRect(sides[0].toInt(), sides[1].toInt(), sides[2].toInt(), sides[3].toInt());
        }
        else
            args.clear();
    }
    if (!saveTo.isEmpty()) {
        QImage picture = Display(wayland).grab();
        if (!picture.isNull() && !blank.isEmpty()) {
            picture = picture.convertToFormat(QImage::Format_RGB32);
            QPainter(&picture).fillRect(blank, Qt::white);
        }
        return !picture.isNull() && picture.save(saveTo, "PNG") ? 0 : 1;
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: displaycheck [--grab x11|wayland] [--window CLASS] [--idle-return] [--open-lucky] [--menu-only]\n"
                             "                    RENDERING REFERENCE\n"
                             "       displaycheck [--grab x11|wayland] --save FILE [--blank X,Y,W,H]\n");
        return 2;
    }
    const QStringList names = {QStringLiteral("frmIndexPage"),   QStringLiteral("frmLucky"),
                               QStringLiteral("frmSeikaku"),     QStringLiteral("frmCharactor"),
                               QStringLiteral("BlendixPlofile"), QStringLiteral("BlendixFormula")};
    QHash<QString, Screen> screens;
    bool passed = true;
    for (const QString& name : names) {
        const std::optional<Screen> rendering = loadScreen(args[0], name);
        const std::optional<Screen> reference = loadScreen(args[1], name);
        if (!rendering || !reference)
            return 1;
        passed = showsWhatTheReferenceShows(*rendering, *reference) && passed;
        screens.insert(name, *rendering);
    }
    if (!passed)
        return 1;

    const Display display(wayland);
    Tour tour(display, windowClass);
    if (!tour.found()) {
        std::printf("FAIL no window of class %s\n", qPrintable(windowClass));
        return 1;
    }
    const Screen& menu = screens[names[0]];
    passed = tour.shows(menu);
    if (menuOnly)
        return passed ? 0 : 1;
    if (idleReturn) {
        // Opened, then left alone: the kiosk comes back to the menu by itself
        // (counting down meanwhile, over the lucky draw).
        const bool returned =
            passed && tour.click(menu, QStringLiteral("Command1")) && tour.leaves(menu) && tour.shows(menu);
        std::printf("%s the lucky draw left alone returns to the menu\n", returned ? "ok  " : "FAIL");
        return returned ? 0 : 1;
    }
    if (openLucky)
        return passed && tour.click(menu, QStringLiteral("Command1")) && tour.shows(screens[names[1]]) ? 0 : 1;
    // From the menu to each screen and back; the recipe screen from the profile.
    struct Step { QString from, button, to; };
    const Step steps[] = {
        {names[0], QStringLiteral("Command1"), names[1]},  {names[1], QStringLiteral("Command10"), names[0]},
        {names[0], QStringLiteral("Command2"), names[2]},  {names[2], QStringLiteral("Command10"), names[0]},
        {names[0], QStringLiteral("Command3"), names[3]},  {names[3], QStringLiteral("Command10"), names[0]},
        {names[0], QStringLiteral("Command5"), names[4]},  {names[4], QStringLiteral("cmdNext"), names[5]},
        {names[5], QStringLiteral("Command10"), names[0]},
    };
    for (const Step& step : steps) {
        if (!tour.click(screens[step.from], step.button))
            return 1;
        passed = tour.shows(screens[step.to]) && passed;
    }
    std::printf("%s\n", passed ? "every screen on the display is as its rendering" : "some screens differ");
    return passed ? 0 : 1;
}
