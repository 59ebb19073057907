#pragma once

#include "character/builtin.h"
#include "media/filestatus.h"
#include "media/installation.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace media {
class FieldReader;
}

// The fragrance catalogue the questionnaire ranks against: the built-in table
// or the shop's "KosuiDataJN.txt".
namespace character {

inline constexpr int ColumnCount = 6;
inline constexpr int FirstScoreColumn = 3;
inline constexpr int LastScoreColumn = 6;
// Three recommendations need three rows.
inline constexpr int MinimumRows = 3;

inline const QString CatalogueFileName = QStringLiteral("KosuiDataJN.txt");

struct Catalogue {
    // Row r (1 to 24) is rows[r - 1]; column k (1 to 6) is rows[r - 1][k - 1].
    std::array<CatalogueRow, BaseCount> rows{};
    // Rows the load filled: 24 for the built-in table, else the records read.
    qint16 rowCount = 0;

    const QString& cell(int row, int column) const { return rows[row - 1][column - 1]; }
};

// All 24 rows of the built-in table.
Catalogue BuiltInTable();

// Reads records of six fields from the stream into an empty table, at most 24;
// whatever follows the 24th record is left unread. A record cut short by the
// end of the stream keeps empty texts in its missing cells.
Catalogue ReadCatalogue(media::FieldReader& reader);

// The file found by FindDataFile, or the built-in table with the reason when
// there is no file, it cannot be read, or it holds fewer than three records
// (Empty).
media::Loaded<Catalogue> ReadCatalogueFile(media::Installation& installation);

// The screen's load: ReadCatalogueFile, with the reason logged once.
Catalogue LoadCatalogue(media::Installation& installation);

// The value of a score text: the decimal number at its start, 0 when there is
// none. Accepted: leading blanks (space, tab), a sign, ASCII digits with at
// most one decimal point (".5" and "5." count), and an exponent such as "e-2"
// when digits follow it. Anything after the number is ignored ("3 points" is
// 3); full-width digits are not numbers; a value beyond the range of a double
// counts as 0.
double LeadingNumber(QStringView text);

} // namespace character
