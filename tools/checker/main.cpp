// mirufone-check [folder]: checks the data files of a program folder (by
// default the folder this program lies in) and prints one line per finding.
// Exit status: 0 nothing needs attention, 1 something does, 2 usage error.

#include "datacheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextStream>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const char kUsage[] =
    "使い方 / usage: mirufone-check [フォルダー / folder]\n"
    "  KosuiDataJN.txt と ImgData.txt を、プログラムと同じように読んで確認します。\n"
    "  Checks KosuiDataJN.txt and ImgData.txt as the program reads them.\n"
    "  フォルダーを省くと、このプログラムのフォルダーを確認します。\n"
    "  Without a folder, checks the folder this program lies in.\n"
    "  終了コード / exit status: 0 問題なし / nothing needs attention, 1 要確認 / something does, 2 使い方の誤り / usage error\n";

} // namespace

int main(int argc, char* argv[])
{
    // Picture plug-ins are found through the application object; no window
    // and no display are needed.
    QCoreApplication app(argc, argv);
#ifdef Q_OS_WIN
    SetConsoleOutputCP(CP_UTF8); // the lines are UTF-8, Japanese included
#endif
    // The report gives every reason a file is not used; the program's log
    // lines would only repeat them.
    QLoggingCategory::setFilterRules(QStringLiteral("mirufone.datafiles.warning=false"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("--")) {
        args.removeFirst();
    } else if (!args.isEmpty() && args.first().startsWith(u'-')) {
        const bool help = args.size() == 1
            && (args.first() == QLatin1String("-h") || args.first() == QLatin1String("--help"));
        (help ? out : err) << QString::fromUtf8(kUsage);
        return help ? 0 : 2;
    }
    if (args.size() > 1) {
        err << QString::fromUtf8(kUsage);
        return 2;
    }
    const QString folder = args.isEmpty() ? QCoreApplication::applicationDirPath() : args.first();
    if (!QFileInfo(folder).isDir()) {
        err << QString::fromUtf8("フォルダーがありません / no such folder: ") << folder << '\n';
        return 2;
    }

    const datacheck::Report report = datacheck::Check(folder);
    for (const QString& line : datacheck::FormatReport(report))
        out << line << '\n';
    out.flush();
    return report.exitCode();
}
