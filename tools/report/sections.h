#pragma once

#include "chart.h"
#include "summary.h"

#include <QStringList>
#include <optional>
#include <vector>

// The report's parts, each a heading, a table of numbers and the chart of
// them: the same for the terminal, the page and the PDF.
namespace report {

struct Section {
    QString id;      // the page's anchor: "methods", "days", ...
    QString heading; // Japanese / English
    QString note;    // a line above the table, such as the median
    QStringList columns;
    std::vector<QStringList> rows;
    std::optional<Chart> chart;
};

// What the report is about, for its first lines.
struct Heading {
    QString store;   // as given, without a password (there is none)
    Filter filter;
    QString generated; // local date and time the report was made
};

std::vector<Section> sectionsOf(const Summary& summary);

// "no visits from 2026-12-01 to 2026-12-31", with the counter where one is chosen.
QString noVisitsLine(const Filter& filter);

// "2026-12-01 – 2026-12-31"; an open end is the first or last day with
// visits where `counted` has any, else said as such.
QString periodText(const Filter& filter, const Summary* counted = nullptr);

// 83 -> "83 s", 83.5 -> "83.5 s".
QString secondsText(double seconds);

// The width a terminal gives a text: CJK characters take two cells.
int terminalWidth(const QString& text);

// The summary for the terminal: plain text, columns aligned.
QString terminalText(const Summary& summary, const Heading& heading);

} // namespace report
