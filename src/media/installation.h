#pragma once

#include "media/filestatus.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace media {

// The image catalogue read from "ImgData.txt": column 0 holds picture file
// names, column 1 match keys. Row 0 exists and stays empty once loaded; no
// rows at all while unloaded.
struct ImageTable {
    QStringList column[2];
    bool isLoaded() const { return !column[0].isEmpty(); }
    qsizetype highestRow() const { return column[0].size() - 1; }
};

// Where the program and its data files are and what was read from them. The
// program keeps one for the whole run, so the data folder and the catalogue
// carry over from screen to screen and visit to visit; a test or a tool makes
// its own.
struct Installation {
    Installation() = default;
    explicit Installation(QString programFolder) : ProgramFolder(std::move(programFolder)) {}

    // The folder that holds the program file.
    QString ProgramFolder;
    // The folder where the last data file was found or searched; empty at start.
    QString DataFolder;
    // "ImgData.txt" once it has been read with a record in it.
    ImageTable ImgTable;

    // Logs why a data file was ignored or read in part, once for each file
    // and reason, however often a look-up retries the file.
    void report(const QString& fileName, FileProblem problem);

private:
    QHash<QString, FileProblem> reported_;
};

} // namespace media
