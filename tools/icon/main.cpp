// mirufone-icon FOLDER: writes FOLDER/<n>x<n>/apps/mirufone.png for the icon theme.
#include "forms/art.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

// Without a display, drawing falls back to the offscreen platform; a platform already set in the
// environment is kept.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirufone-icon FOLDER\n");
        return 2;
    }
    // One folder per side, e.g. 48 gives FOLDER/48x48/apps/mirufone.png; the first folder or file
    // that cannot be written stops the run with status 1.
    for (int side : {16, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(side);
        if (!QDir().mkpath(dir) || !forms::art::bottle(side).save(dir + QStringLiteral("/mirufone.png"))) {
            std::fprintf(stderr, "cannot write the %d pixel icon\n", side);
            return 1;
        }
    }
    return 0;
}
