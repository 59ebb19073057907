#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The report's command line:
//   mirufone-report STORE [--from DATE] [--to DATE] [--counter NAME] [--out FILE.html|FILE.pdf]
namespace report {

enum class PageKind { None, Html, Pdf };

struct Options {
    QString store;
    QDate from; // null: from the first record
    QDate to;   // null: to the last record
    QString counter; // empty: every counter
    QString out;
    PageKind page = PageKind::None;
};

struct ParsedOptions {
    std::optional<Options> options;
    QString problem; // why the line was refused, when options is empty
    bool help = false;
};

// The arguments after the program's name.
ParsedOptions parseArguments(const QStringList& args);

// The one line a refused command line gets, with the reason in front.
QString usageLine();

// The page a file name asks for by its ending (.html, .htm or .pdf, any case).
PageKind pageKindOf(const QString& fileName);

} // namespace report
