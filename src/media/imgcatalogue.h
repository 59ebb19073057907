#pragma once

#include "media/installation.h"

#include <QString>
#include <QStringList>

namespace media {

class FieldReader;

// The record count is a 16-bit number: records past this are ignored.
inline constexpr int kMaxImgRecords = 32767;

// Reads records of two fields, file name and key, at most kMaxImgRecords; a
// record cut short by the end of the stream is left out. Unloaded (no rows)
// when no whole record is read.
ImageTable ReadImgTable(FieldReader& reader);

// Reads "ImgData.txt" into the installation's ImgTable and answers the number
// of records; 0 with the reason when the file is missing, unreadable, no file
// or holds no record, and the table then stays unloaded. Logs nothing: the
// look-ups below log what they meet.
Loaded<short> LoadImgData(Installation& installation);

// Picture file of the first "ImgData.txt" record whose key occurs in the
// display text; an empty text when none does.
QString ImgFileByName(Installation& installation, const QString& name);

// Picture file of record n (1 = first record); an empty text when there is none.
QString ImgFileByNumber(Installation& installation, int n);

} // namespace media
