#pragma once

#include "sections.h"

#include <QString>
#include <functional>

// The page a manager opens: every part with its chart beside its table.
namespace report {

// How a chart goes into the page: inline SVG for a browser, a picture for
// the PDF's text document.
using ChartEmbed = std::function<QString(const Section&, const Chart&)>;

// The whole page as HTML (UTF-8 when written). `forPrint` keeps to the HTML
// that Qt's text document lays out (tables, no style sheet classes).
QString pageHtml(const Summary& summary, const Heading& heading, const ChartEmbed& embed, bool forPrint = false);

// The self-contained page with its charts as inline SVG.
QString htmlPage(const Summary& summary, const Heading& heading);

// Writes `text` as UTF-8 through a temporary file, so a failed write leaves
// no half page; false with the reason otherwise.
bool writeTextFile(const QString& path, const QString& text, QString& problem);

// The same page as a PDF, its charts painted with QPainter. Needs a
// QGuiApplication (for the fonts).
bool writePdf(const QString& path, const Summary& summary, const Heading& heading, QString& problem);

// The families the report's text is set in: the IPA faces, which carry the
// Japanese of the headings and the names.
QStringList fontFamilies();

} // namespace report
