/*
 * Runs the report from its arguments to its exit status. The options are parsed and checked first,
 * and the store address is read from them. Then the store is counted under the filter, its table
 * is printed to standard output and, when --out was given, an HTML or PDF page is written as well.
 * A refused command line returns 2 with the usage line. A store that cannot be counted, or a page
 * that cannot be written, returns 1. The application object is made only after the options are
 * known, because its kind depends on the page asked for.
 */
#include "app.h"

#include "options.h"
#include "page.h"
#include "reading.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace report {

namespace {

int refuseLine(const QString& problem)
{
    QTextStream(stderr) << "mirufone-report: " << problem << ". " << usageLine() << '\n';
    return 2;
}

int failLine(const QString& problem)
{
    QTextStream(stderr) << "mirufone-report: " << problem << '\n';
    return 1;
}

} // namespace

int runReport(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    SetConsoleOutputCP(CP_UTF8); // the table is UTF-8, Japanese included
#endif
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const ParsedOptions parsed = parseArguments(args);
    if (parsed.help) {
        QTextStream(stdout) << usageLine() << '\n';
        return 0;
    }
    if (!parsed.options)
        return refuseLine(parsed.problem);
    const Options& options = *parsed.options;
    const ParsedAddress address = parseStoreAddress(options.store);
    if (!address.address)
        return refuseLine(address.error);
    // Writing the page over a store file would replace the records being read; both paths are made
    // absolute, so store.db and ./store.db count as one.
    if (address.address->kind == StoreAddress::Kind::File && !options.out.isEmpty()
        && QFileInfo(options.out).absoluteFilePath() == QFileInfo(options.store).absoluteFilePath())
        return refuseLine(QStringLiteral("--out names the store itself"));

    // The PDF is drawn, which needs the fonts of a GUI application; this is
    // a terminal program, so no display is ever asked for.
    std::unique_ptr<QCoreApplication> app;
    if (options.page == PageKind::Pdf) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    const Filter filter{options.from, options.to, options.counter};
    const Counted counted = countStore(*address.address, filter);
    if (!counted.problem.isEmpty())
        return failLine(counted.problem);
    const Summary& summary = counted.summary;

    const Heading heading{address.address->shown, filter, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))};
    QTextStream(stdout) << terminalText(summary, heading);

    // The table is already on standard output, so it is shown even when writing the page fails and
    // the status is 1.
    QString problem;
    if (options.page == PageKind::Html && !writeTextFile(options.out, htmlPage(summary, heading), problem))
        return failLine(problem);
    if (options.page == PageKind::Pdf && !writePdf(options.out, summary, heading, problem))
        return failLine(problem);
    return 0;
}

} // namespace report
