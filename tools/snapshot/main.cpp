// Renders every screen, as it looks right after opening, into one PNG file
// per screen, without a display: mirufone-snapshot [output folder]
#include "app/program.h"
#include "forms/form.h"
#include "forms/navigator.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app::RunState state;
    QApplication application(argc, argv);
    app::setUp(application, state);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("snapshots");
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
