// Renders every screen, as it looks right after opening, into one PNG file
// per screen, without a display:
//   mirufone-snapshot [--scale RATIO | --display WxH [--take-home]] [--layout] [output folder]
// RATIO is the device pixel ratio to render at (1.5, 2, ...), as a screen of
// finer pixels shows the program; the files then have that many more pixels.
// --display renders what kiosk mode shows on a display of W x H pixels, once
// it has built every screen ahead: each file is the whole display.
// --take-home places and scales the screens as the kiosk does with its
// --take-home option, to leave room for the code.
// --layout also writes, beside each picture, <screen>.txt: the picture's size,
// where the screen lies in it, the rectangle of every control that shows text
// or a picture, and the centre of every button, in the picture's pixels.
#include "advice/takehome.h"
#include "app/kiosk.h"
#include "app/kioskplan.h"
#include "app/program.h"
#include "app/screentable.h"
#include "app/startup.h"
#include "forms/form.h"
#include "forms/navigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: mirufone-snapshot [--scale RATIO | --display WxH [--take-home]] [--layout] [output folder]\n");
}

// Lets the screen paint and take what it keeps after its first paint.
void settle()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Whether a control shows text or a picture.
bool showsSomething(const QWidget* w)
{
    QString words;
    bool picture = false;
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        words = label->text();
        picture = !label->pixmap().isNull();
    } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        words = button->text();
        picture = !button->icon().isNull();
    } else if (auto* group = qobject_cast<const QGroupBox*>(w)) {
        words = group->title();
    } else if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        words = edit->text();
    } else if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        words = combo->currentText();
    } else if (auto* list = qobject_cast<const QListWidget*>(w)) {
        picture = list->count() > 0;
    }
    return picture || !words.trimmed().isEmpty();
}

// Writes <screen>.txt beside the picture. `host` is the widget the picture is of.
bool writeLayout(const QImage& picture, const QWidget* host, const forms::Form* form, const QString& file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    QTextStream text(&out);
    text << "picture " << picture.width() << ' ' << picture.height() << '\n';
    const double ratio = host->devicePixelRatioF();
    const QRect screen = QRectF(QPointF(form->mapTo(host, QPoint(0, 0))) * ratio, QSizeF(form->size()) * ratio).toRect();
    text << "screen " << screen.x() << ' ' << screen.y() << ' ' << screen.width() << ' ' << screen.height() << '\n';
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(host) || w->objectName().isEmpty())
            continue;
        const QRectF logical(QPointF(w->mapTo(host, QPoint(0, 0))), QSizeF(w->size()));
        const QRect area =
            QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect().intersected(picture.rect());
        if (area.isEmpty())
            continue;
        if (qobject_cast<const QAbstractButton*>(w))
            text << "button " << w->objectName() << ' ' << area.center().x() << ' ' << area.center().y() << '\n';
        if (showsSomething(w))
            text << "shows " << area.x() << ' ' << area.y() << ' ' << area.width() << ' ' << area.height() << ' '
                 << w->objectName() << '\n';
    }
    text.flush();
    return out.error() == QFileDevice::NoError;
}

// The display's own buffer, as the offscreen platform keeps it.
QImage displayed(QWidget* window)
{
    QBackingStore* store = window->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return window->grab().toImage();
    return static_cast<QImage*>(device)->copy();
}

} // namespace

int main(int argc, char* argv[])
{
    // The ratio must be known before the application starts.
    QString out = QStringLiteral("snapshots");
    bool outGiven = false;
    bool layout = false;
    bool takeHome = false;
    QSize display;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--scale" && i + 1 < argc) {
            bool ok = false;
            const double ratio = QByteArray(argv[++i]).toDouble(&ok);
            if (!ok || !(ratio >= 0.25 && ratio <= 8)) {
                std::fprintf(stderr, "mirufone-snapshot: --scale wants a ratio from 0.25 to 8, not %s\n", argv[i]);
                return 2;
            }
            qputenv("QT_SCALE_FACTOR", QByteArray::number(ratio, 'g', 6));
        } else if (arg == "--display" && i + 1 < argc) {
            const QList<QByteArray> sides = QByteArray(argv[++i]).split('x');
            display = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
            if (display.width() < 320 || display.height() < 240 || display.width() > 16384 || display.height() > 16384) {
                std::fprintf(stderr, "mirufone-snapshot: --display wants WIDTHxHEIGHT in pixels, not %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--layout") {
            layout = true;
        } else if (arg == "--take-home") {
            takeHome = true;
        } else if (!arg.startsWith("--") && !outGiven) {
            out = QString::fromLocal8Bit(arg);
            outGiven = true;
        } else {
            usage();
            return 2;
        }
    }
    if (takeHome && !display.isValid()) {
        usage();
        return 2;
    }
    QTemporaryDir displayFolder;
    app::ScreensAt screensAt = app::ScreensAt::Centre;
    if (display.isValid()) {
        // A display of that size, scaled as the kiosk scales it.
        const QString config = displayFolder.filePath(QStringLiteral("display.json"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QStringLiteral(R"({"screens": [{"name": "kiosk", "x": 0, "y": 0, "width": %1, "height": %2,
                                       "logicalDpi": 96, "dpr": 1}]})")
                       .arg(display.width())
                       .arg(display.height())
                       .toUtf8());
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
        const app::DisplayProbe probe = app::probeDisplays(argv[0], QString());
        const app::KioskPlan plan =
            app::planKiosk(probe.pixels, probe.ratio, takeHome ? advice::versionNeeded(QString()) : 0);
        if (!plan.fits) {
            std::fprintf(stderr, "mirufone-snapshot: a display of %dx%d has no room for a take-home code\n",
                         display.width(), display.height());
            return 2;
        }
        screensAt = plan.at;
        app::useToolkitScale(plan.fit.toolkitScale);
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    app::RunState state;
    app::Program program;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    app::setUp(application, state);
    std::unique_ptr<app::KioskWindow> kiosk;
    if (display.isValid()) {
        app::KioskWindow::Settings settings;
        settings.idleSeconds = 0;
        settings.state = &state;
        settings.takeHome = takeHome;
        settings.screensAt = screensAt;
        kiosk = std::make_unique<app::KioskWindow>(std::move(settings), QGuiApplication::primaryScreen());
    }
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out));
        return 1;
    }
    if (kiosk) {
        // As the kiosk has them once it has waited a moment at the menu:
        // every screen built and drawn ahead.
        program.navigator.moveTo(forms::ScreenId::IndexPage);
        settle();
        for (const app::Screen& screen : app::screens())
            if (screen.builtAhead)
                program.navigator.prepare(screen.id,
                                          [&kiosk, screensAt](QSize form) {
                                              return app::placeIn(kiosk->size(), form, screensAt);
                                          });
    }
    int status = 0;
    for (const app::Screen& screen : app::screens()) {
        program.navigator.moveTo(screen.id);
        QApplication::processEvents();
        forms::Form* form = program.navigator.current();
        const QString name = QDir(out).filePath(form->objectName());
        QImage picture;
        QWidget* host = form;
        if (kiosk) {
            settle();
            host = kiosk.get();
            picture = displayed(kiosk.get());
        } else if (layout) {
            settle();
            picture = displayed(form);
        } else {
            picture = form->grab().toImage();
        }
        if (!picture.save(name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "cannot write %s.png\n", qPrintable(name));
            status = 1;
            continue;
        }
        std::printf("%s.png\n", qPrintable(name));
        if (layout && !writeLayout(picture, host, form, name + QStringLiteral(".txt")))
            status = 1;
    }
    program.navigator.closeAll();
    kiosk.reset();
    return status;
}
