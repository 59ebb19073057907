// Renders every screen, as it looks right after opening, into one PNG file
// per screen, without a display:
//   mirufone-snapshot [--scale RATIO] [output folder]
// RATIO is the device pixel ratio to render at (1.5, 2, ...), as a screen of
// finer pixels shows the program; the files then have that many more pixels.
#include "app/program.h"
#include "forms/form.h"
#include "forms/navigator.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    // The ratio must be known before the application starts.
    QString out = QStringLiteral("snapshots");
    bool outGiven = false;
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
        } else if (!arg.startsWith("--") && !outGiven) {
            out = QString::fromLocal8Bit(arg);
            outGiven = true;
        } else {
            std::fprintf(stderr, "usage: mirufone-snapshot [--scale RATIO] [output folder]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app::RunState state;
    QApplication application(argc, argv);
    app::setUp(application, state);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out));
        return 1;
    }
    using forms::ScreenId;
    const ScreenId screens[] = {ScreenId::IndexPage, ScreenId::Lucky, ScreenId::Seikaku,
                                ScreenId::Charactor, ScreenId::Plofile, ScreenId::Formula};
    int status = 0;
    for (ScreenId id : screens) {
        forms::Navigator::moveTo(id);
        QApplication::processEvents();
        forms::Form* form = forms::Navigator::current();
        const QString file = QDir(out).filePath(form->objectName() + QStringLiteral(".png"));
        if (!form->grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            status = 1;
        } else {
            std::printf("%s\n", qPrintable(file));
        }
    }
    forms::Navigator::closeAll();
    return status;
}
