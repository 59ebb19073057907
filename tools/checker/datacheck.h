#pragma once

#include <QList>
#include <QString>

// Checks a shop's data files the way the program will read them, and says in
// Japanese and English what the screens will make of them. No widget needed;
// reading pictures needs Qt Gui linked, not a GUI application.
namespace datacheck {

enum class Severity {
    Info,    // how things stand; nothing to do
    Warning, // the program runs, but likely not as the shop meant
    Error,   // something the customer will see go wrong, or data thrown away
};

enum class Section {
    Catalogue, // the questionnaire's fragrance catalogue
    Pictures,  // the picture of every display text and lucky number
    Records,   // the image catalogue's records and picture files
};

enum class Kind {
    // Catalogue
    CatalogueFile,     // the questionnaire reads this file
    CatalogueBuiltIn,  // the built-in table is used (missing file: info)
    CatalogueUnreadable,
    CatalogueTooFew,   // fewer than three records: built-in used
    CatalogueRecords,  // how many records were read
    CatalogueShort,    // fewer than 24 records
    MissingFields,     // a record cut short by the end of the file
    IgnoredRecords,    // records past the 24th
    ScoreNotNumber,    // counts as 0
    ScoreTrailingText, // a number followed by other text
    ScoreOutOfRange,   // a number outside 1 to 5
    NoSpread,          // a score column that cannot tell bases apart
    // Image catalogue file
    ImgDataFile,
    ImgDataMissing,
    ImgDataUnreadable,
    ImgDataEmpty,
    ImgDataRecords,
    HalfRecord,        // a file name without its key at the end: dropped
    BlankLineAtEnd,    // an empty half record at the end: dropped, harmless
    TooManyRecords,    // past the 16-bit record count
    // Pictures of display texts and lucky numbers
    Picture,           // the text or number gets this file
    NoPicture,         // it gets none
    PictureNotShown,   // it gets a file that cannot be shown
    FixedPicture,      // Wall.jpg, mirufone.ico found and readable
    FixedPictureBad,   // missing or unreadable
    // Records
    Shadowed,          // a display text matched by several records
    NeverMatches,      // key with parentheses
    EmptyKey,          // matches every display text
    UnusedKey,         // matches no display text
    NoFileName,        // record names no file
    PictureMissing,
    NotAPicture,
    UnsafeName,        // refused by the locator: leaves the data folders
    OutsideProgramFolder, // lies in the program folder, missed once a subfolder is searched
    // Either data file
    FileTooLong,       // past the reader's cap: only its start is read
};

struct Finding {
    Section section;
    Severity severity;
    Kind kind;
    QString text;    // "日本語 / English: details", one line
    QString subject; // the display text, file or column concerned; may be empty
    int record = 0;  // the record concerned (of either file), 0 when none
};

struct Report {
    QString folder; // absolute
    QList<Finding> findings;

    bool needsAttention() const;
    // 0 when nothing needs attention, 1 otherwise.
    int exitCode() const;
};

// Checks the data files of a program folder, with an installation of its own
// as the program has it at start.
Report Check(const QString& programFolder);

// A finding as one line of output, led by its severity.
QString FormatLine(const Finding& finding);

// The whole report as the program prints it, one finding a line, with a
// heading for each section and a closing summary.
QStringList FormatReport(const Report& report);

} // namespace datacheck
