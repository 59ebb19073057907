#pragma once

#include <QString>
#include <QStringList>

namespace media {
class FieldReader;
}

namespace modBlendix {

// The image catalogue read from "ImgData.txt": column 0 holds picture file
// names, column 1 match keys. Row 0 exists and stays empty once loaded; no
// rows at all while unloaded.
struct ImageTable {
    QStringList column[2];
    bool isLoaded() const { return !column[0].isEmpty(); }
    qsizetype highestRow() const { return column[0].size() - 1; }
};
extern ImageTable ImgTable;

// The record count is a 16-bit number: records past this are ignored.
inline constexpr int kMaxImgRecords = 32767;

// Reads records of two fields, file name and key, at most kMaxImgRecords; a
// record cut short by the end of the stream is left out. Unloaded (no rows)
// when no whole record is read.
ImageTable ReadImgTable(media::FieldReader& reader);

// Reads "ImgData.txt" into ImgTable and returns the number of records; 0 when
// the file is missing or empty, and the table then stays unloaded.
short LoadImgData();

// Back to the state at program start, for tests.
void ResetImgTable();

// Picture file of the first "ImgData.txt" record whose key occurs in the
// display text; an empty text when none does.
QString ImgFileByName(const QString& name);

// Picture file of record n (1 = first record); an empty text when there is none.
QString ImgFileByNumber(int n);

} // namespace modBlendix
