#include "character/catalogue.h"
#include "character/ranking.h"
#include "media/cp932.h"
#include "media/locator.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include "support/installation.h"

#include <gtest/gtest.h>

#include <functional>

using namespace character;

namespace {

// A shop's program folder with the catalogue file in a subfolder, written as
// the real code page 932 bytes with CR LF.
class CatalogueFile : public testutil::ProgramFolderTest {
protected:
    void write(const QString& text) { put(QStringLiteral("Data/") + CatalogueFileName, cp932::encode(text)); }
};

QString line(const CatalogueRow& row, bool quoted = false)
{
    QStringList fields;
    for (const QString& cell : row)
        fields << (quoted ? QLatin1Char('"') + cell + QLatin1Char('"') : cell);
    return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

// Built-in rows first to last, as lines of the file.
QString lines(int first, int last)
{
    QString text;
    for (int r = first; r <= last; ++r)
        text += line(BuiltInCatalogue()[r - 1]);
    return text;
}

void expectRows(const Catalogue& c, const std::vector<CatalogueRow>& rows)
{
    ASSERT_EQ(c.rowCount, qint16(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(c.rows[r], rows[r]) << "row " << r + 1;
    for (size_t r = rows.size(); r < BaseCount; ++r)
        EXPECT_EQ(c.rows[r], CatalogueRow{}) << "row " << r + 1;
}

std::vector<CatalogueRow> builtIn(int first, int last)
{
    return {BuiltInCatalogue().begin() + first - 1, BuiltInCatalogue().begin() + last};
}

} // namespace

TEST_F(CatalogueFile, MissingFileGivesTheBuiltInTable)
{
    const Catalogue c = LoadCatalogue(installation());
    expectRows(c, builtIn(1, 24));
    EXPECT_EQ(c.cell(3, 2), QStringLiteral("E.D.Issey \""));
    EXPECT_EQ(c.cell(3, 2).size(), 11);
}

TEST_F(CatalogueFile, TwentyFourRecordsInFileOrder)
{
    // Reversed, so that file order and base order differ.
    QString text;
    std::vector<CatalogueRow> expected;
    for (int r = 24; r >= 1; --r) {
        text += line(BuiltInCatalogue()[r - 1]);
        expected.push_back(BuiltInCatalogue()[r - 1]);
    }
    expected[0][1] = QStringLiteral("ソフィエル～ＮＥＣ①"); // code page 932's own characters
    text.replace(QStringLiteral("Coco"), expected[0][1]);
    write(text);
    expectRows(LoadCatalogue(installation()), expected);
}

TEST_F(CatalogueFile, QuotedFieldsAndAFieldWithAComma)
{
    std::vector<CatalogueRow> expected = builtIn(1, 24);
    expected[3][1] = QStringLiteral("Les Belles, de Ricci");
    QString text;
    for (const CatalogueRow& row : expected)
        text += line(row, true);
    write(text);
    // Row 3's own double quote closes its quoted field: what follows is dropped.
    expected[2][1] = QStringLiteral("E.D.Issey ");
    expectRows(LoadCatalogue(installation()), expected);
}

TEST_F(CatalogueFile, RecordBrokenOverTwoLines)
{
    QString text = lines(1, 24);
    // Row 5 breaks after its third field.
    text.replace(QStringLiteral("05 カモリエ,E.D. Bulgari,3,"), QStringLiteral("05 カモリエ,E.D. Bulgari,3\r\n"));
    write(text);
    expectRows(LoadCatalogue(installation()), builtIn(1, 24));
}

TEST_F(CatalogueFile, TwentyRecordsLeaveTheLastRowsEmptyEvenAfterAFullLoad)
{
    write(lines(1, 24));
    ASSERT_EQ(LoadCatalogue(installation()).rowCount, 24);
    write(lines(1, 20));
    const Catalogue c = LoadCatalogue(installation());
    // The file ends with one line end: no 21st record.
    expectRows(c, builtIn(1, 20));
    const ColumnStatistics s = ComputeColumnStatistics(c);
    EXPECT_EQ(s.sum[2], 80 - (5 + 4 + 4 + 4));
}

TEST_F(CatalogueFile, MoreThanTwentyFourRecordsKeepTheFirst)
{
    const struct {
        const char* label;
        QString tail;
    } cases[] = {
        {"two more records", lines(1, 2)},
        // An empty line after the 24th record already starts a 25th.
        {"an empty line", QStringLiteral("\r\n")},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.label);
        write(lines(1, 24) + tc.tail);
        expectRows(LoadCatalogue(installation()), builtIn(1, 24));
    }
}

TEST_F(CatalogueFile, FewerThanThreeRecordsFallBackToTheBuiltInTable)
{
    for (const QString& text : {QString(), lines(24, 24), lines(23, 24)}) {
        SCOPED_TRACE(text.size());
        write(text);
        expectRows(LoadCatalogue(installation()), builtIn(1, 24));
    }
    // Three are enough.
    write(lines(22, 24));
    expectRows(LoadCatalogue(installation()), builtIn(22, 24));
}

TEST_F(CatalogueFile, ShortLastRecordHasEmptyCells)
{
    write(lines(1, 3) + QStringLiteral("04 ロゼッタナ,Les Belles de Ricci,4\r\n"));
    std::vector<CatalogueRow> expected = builtIn(1, 4);
    expected[3][3] = expected[3][4] = expected[3][5] = QString();
    expectRows(LoadCatalogue(installation()), expected);
}

TEST_F(CatalogueFile, ColumnWithoutSpreadIsLoadedAndLeftOut)
{
    QString text;
    for (CatalogueRow row : BuiltInCatalogue()) {
        row[5] = QStringLiteral("3");
        text += line(row);
    }
    write(text);
    const Catalogue c = LoadCatalogue(installation());
    ASSERT_EQ(c.rowCount, 24);
    const ColumnStatistics s = ComputeColumnStatistics(c);
    EXPECT_FALSE(s.spread[5]);
    // The answer to question 4 no longer matters; the first three still do.
    const ScoreTable z = StandardizeCatalogue(c, s);
    const Ranking low = Rank(StandardizeAnswers({0, 0, 1, 1, 1, 1}, s), z, 24);
    const Ranking high = Rank(StandardizeAnswers({0, 0, 1, 1, 1, 5}, s), z, 24);
    EXPECT_EQ(low.baseNumber, high.baseNumber);
    EXPECT_EQ(low.distance, high.distance);
    EXPECT_EQ(low.baseNumber[0], 7);
    EXPECT_EQ(low.distance[0], 0.0);
}

// The questionnaire always gets a table; the reason it is not the file's
// stays with it.
TEST_F(CatalogueFile, ReadingAnswersWhyTheFileWasNotUsed)
{
    const struct {
        const char* name;
        std::function<void()> make;
        media::FileProblem problem;
        int firstRow; // of the built-in table that the rows equal
        int lastRow;
    } cases[] = {
        {"missing", [] {}, media::FileProblem::Missing, 1, 24},
        {"two records", [this] { write(lines(23, 24)); }, media::FileProblem::Empty, 1, 24},
        {"a folder", [this] { mkdir(CatalogueFileName); }, media::FileProblem::NotAFile, 1, 24},
        {"three records", [this] { write(lines(22, 24)); }, media::FileProblem::None, 22, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        emptyProgramFolder();
        installation() = media::Installation(programFolder());
        c.make();
        const media::Loaded<Catalogue> loaded = ReadCatalogueFile(installation());
        EXPECT_EQ(loaded.problem, c.problem);
        expectRows(loaded.value, builtIn(c.firstRow, c.lastRow));
    }
}
