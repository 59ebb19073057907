// mirufone-art FOLDER: draws every embedded picture the screens use, writes
// them as PNG files below FOLDER and lists them in FOLDER/art.qrc, so that the
// program carries them ready-made instead of drawing them at start-up.
#include "app/program.h"
#include "app/screentable.h"
#include "forms/art.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app::RunState state;
    app::Program program;
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirufone-art FOLDER\n");
        return 2;
    }
    app::setUp(application, state);
    program.seams.setWarningHook([](QWidget*, const QString&, const QString&) {});
    // Opening every screen draws every picture it shows, at the ratio the
    // resources stand for.
    const forms::art::RatioScope one(1);
    for (const app::Screen& screen : app::screens())
        program.navigator.moveTo(screen.id);
    program.navigator.closeAll();

    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QStringList files = forms::art::exportCache(folder);
    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/art\">\n";
    for (const QString& file : files)
        qrc += "    <file>" + file.toUtf8() + "</file>\n";
    qrc += "  </qresource>\n</RCC>\n";
    QFile out(QDir(folder).filePath(QStringLiteral("art.qrc")));
    if (files.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(qrc) != qrc.size()) {
        std::fprintf(stderr, "mirufone-art: cannot write the pictures to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
