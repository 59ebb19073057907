// The sample installation committed in data/: every text a screen shows for a
// fragrance finds its own picture there, and the catalogue file equals the
// built-in table.
#include "character/builtin.h"
#include "media/fieldreader.h"
#include "media/imgcatalogue.h"
#include "media/locator.h"
#include "support/installation.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>

#include <span>

using media::FieldReader;
using namespace Qt::StringLiterals;

namespace {

// The folder path comes from the MIRUFONE_SAMPLE_DATA compile definition. It serves both as the
// program folder and for direct file reads.
const QString kDataDir = QStringLiteral(MIRUFONE_SAMPLE_DATA);

// The expected picture of each base, written out here rather than taken from
// the generator, so that a slip in either shows.
struct Base {
    int number;
    QString name;
    QString file;
};
// Kept in number order: TablesCoverTheBuiltInCatalogue reads kBases[b - 1] for base b. Base 20 is
// the one bitmap.
const Base kBases[] = {
    {1, u"ルミナーレ"_s, u"base01.jpg"_s},   {2, u"ソフィエル"_s, u"base02.jpg"_s},
    {3, u"ブリーゼラ"_s, u"base03.jpg"_s},   {4, u"ロゼッタナ"_s, u"base04.jpg"_s},
    {5, u"カモリエ"_s, u"base05.jpg"_s},     {6, u"ペティーナ"_s, u"base06.jpg"_s},
    {7, u"フルーネア"_s, u"base07.jpg"_s},   {8, u"セレスティナ"_s, u"base08.jpg"_s},
    {9, u"ノクティア"_s, u"base09.jpg"_s},   {10, u"ソレイナ"_s, u"base10.jpg"_s},
    {11, u"マリエーヌ"_s, u"base11.jpg"_s},  {12, u"ヴェリーナ"_s, u"base12.jpg"_s},
    {13, u"アルモネラ"_s, u"base13.jpg"_s},  {14, u"フェリータ"_s, u"base14.jpg"_s},
    {15, u"オーレリナ"_s, u"base15.jpg"_s},  {16, u"ミレーナ"_s, u"base16.jpg"_s},
    {17, u"エトワーレ"_s, u"base17.jpg"_s},  {18, u"シルヴァナ"_s, u"base18.jpg"_s},
    {19, u"モーヴェル"_s, u"base19.jpg"_s},  {20, u"ヴァルダン"_s, u"base20.bmp"_s},
    {21, u"ディアネラ"_s, u"base21.jpg"_s},  {22, u"クレメール"_s, u"base22.jpg"_s},
    {23, u"ノワゼル"_s, u"base23.jpg"_s},    {24, u"ニコレッタ"_s, u"base24.jpg"_s},
};

// Famous perfumes as the questionnaire's catalogue spells them and as the
// impression tiles spell them; one picture serves both spellings.
struct Perfume {
    QString text;
    QString file;
};
// Also read by position: entry b - 1 must equal column 1 of row b - 1 of the built-in catalogue.
// perfume10 is a bitmap in both tables.
const Perfume kCataloguePerfumes[] = {
    {u"E.D. Givenchy"_s, u"perfume01.jpg"_s},       {u"Pleasures"_s, u"perfume02.jpg"_s},
    {u"E.D.Issey \""_s, u"perfume03.jpg"_s},        {u"Les Belles de Ricci"_s, u"perfume04.jpg"_s},
    {u"E.D. Bulgari"_s, u"perfume05.jpg"_s},        {u"Acqua di Gio"_s, u"perfume06.jpg"_s},
    {u"L'Air du Temps"_s, u"perfume07.jpg"_s},      {u"Anais Anais"_s, u"perfume08.jpg"_s},
    {u"Poison"_s, u"perfume09.jpg"_s},              {u"Paris"_s, u"perfume10.bmp"_s},
    {u"Eternity"_s, u"perfume11.jpg"_s},            {u"Chanel No.5"_s, u"perfume12.jpg"_s},
    {u"CK-Be"_s, u"perfume13.jpg"_s},               {u"CK-One"_s, u"perfume14.jpg"_s},
    {u"Alliage"_s, u"perfume15.jpg"_s},             {u"Dolce Vita"_s, u"perfume16.jpg"_s},
    {u"Chanel No.19"_s, u"perfume17.jpg"_s},        {u"Ysatis"_s, u"perfume18.jpg"_s},
    {u"Knowing"_s, u"perfume19.jpg"_s},             {u"Cabochard"_s, u"perfume20.jpg"_s},
    {u"Tresor"_s, u"perfume21.jpg"_s},              {u"Allure"_s, u"perfume22.jpg"_s},
    {u"Opium"_s, u"perfume23.jpg"_s},               {u"Coco"_s, u"perfume24.jpg"_s},
};
// Tile spellings, in another order and with 23 entries; order is not checked. Some spellings match
// the catalogue's exactly, while others such as "E.D. Issey" or "Anais" differ yet must reach the
// same file.
const Perfume kTilePerfumes[] = {
    {u"CK-One"_s, u"perfume14.jpg"_s},              {u"E.D. Givenchy"_s, u"perfume01.jpg"_s},
    {u"Pleasures"_s, u"perfume02.jpg"_s},           {u"Les Belles de Ricci"_s, u"perfume04.jpg"_s},
    {u"E.D. Issey"_s, u"perfume03.jpg"_s},          {u"E.D. Bulgari"_s, u"perfume05.jpg"_s},
    {u"Acqua di Gio"_s, u"perfume06.jpg"_s},        {u"Anais"_s, u"perfume08.jpg"_s},
    {u"L'Air du Temps"_s, u"perfume07.jpg"_s},      {u"Paris"_s, u"perfume10.bmp"_s},
    {u"Eternity"_s, u"perfume11.jpg"_s},            {u"Chanel No.5"_s, u"perfume12.jpg"_s},
    {u"Opium"_s, u"perfume23.jpg"_s},               {u"Dolce Vita"_s, u"perfume16.jpg"_s},
    {u"CK-Be"_s, u"perfume13.jpg"_s},               {u"Allure"_s, u"perfume22.jpg"_s},
    {u"Alliage"_s, u"perfume15.jpg"_s},             {u"Knowing"_s, u"perfume19.jpg"_s},
    {u"Ysatis"_s, u"perfume18.jpg"_s},              {u"Poison"_s, u"perfume09.jpg"_s},
    {u"Coco"_s, u"perfume24.jpg"_s},                {u"Tresor"_s, u"perfume21.jpg"_s},
    {u"Cabochard"_s, u"perfume20.jpg"_s},
};

QString twoDigits(int n)
{
    // Zero-padded to at least two digits: 1 gives "01", 24 gives "24", and a three-digit number
    // keeps all three digits.
    return u"%1"_s.arg(n, 2, 10, QChar(u'0'));
}

class SampleData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a new Installation pointed at the sample folder, so the catalogue table
        // is loaded from that folder's ImgData.txt on first use.
        installation.ProgramFolder = kDataDir;
    }

    // The picture lies in the data folder and reads as a picture of that size.
    void expectPicture(const QString& file, QSize size)
    {
        SCOPED_TRACE(file.toStdString());
        const QString path = media::FindDataFile(installation, file);
        // The ASSERT ends only this helper, not the calling test, so the caller's loop goes on to
        // the next entry.
        ASSERT_FALSE(path.isEmpty());
        QImageReader reader(path);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), size);
    }

    media::Installation installation;
};

TEST_F(SampleData, EveryBaseTextFindsItsPictureAndTheDrawFindsItsNumber)
{
    for (const Base& b : kBases) {
        SCOPED_TRACE(b.number);
        const QString resultBox = twoDigits(b.number) + u' ' + b.name; // "01 ルミナーレ"
        const QString list = u'(' + twoDigits(b.number) + u") "_s + b.name; // "(01) ルミナーレ"
        EXPECT_EQ(media::ImgFileByName(installation, resultBox), b.file);
        EXPECT_EQ(media::ImgFileByName(installation, list), b.file);
        // The number look-up must give the same file as the name look-ups, so record b of
        // ImgData.txt is base b.
        EXPECT_EQ(media::ImgFileByNumber(installation, b.number), b.file);
        expectPicture(b.file, QSize(400, 300));
    }
}

TEST_F(SampleData, EveryPerfumeInEitherSpellingFindsItsPicture)
{
    for (const auto& table : {std::span<const Perfume>(kCataloguePerfumes), std::span<const Perfume>(kTilePerfumes)})
        for (const Perfume& p : table) {
            SCOPED_TRACE(p.text.toStdString());
            EXPECT_EQ(media::ImgFileByName(installation, p.text), p.file);
            expectPicture(p.file, QSize(320, 240));
        }
}

TEST_F(SampleData, PlaceholdersAndEmptyBoxesGetNoPicture)
{
    // The first placeholder uses a full-width space and a full-width digit. None of these texts
    // may contain any catalogue key, and the empty string must match nothing.
    for (const QString& text : {u"おすすめ　No.１"_s, u"おすすめ　No.2"_s, u"おすすめ　No.3"_s, QString()})
        EXPECT_EQ(media::ImgFileByName(installation, text), QString()) << text.toStdString();
    EXPECT_EQ(media::ImgFileByNumber(installation, 0), QString());
    // 49 is one past 48, the highest row FolderHoldsNothingElse checks.
    EXPECT_EQ(media::ImgFileByNumber(installation, 49), QString());
}

// The tables above must cover what the program actually shows.
TEST_F(SampleData, TablesCoverTheBuiltInCatalogue)
{
    const auto& catalogue = character::BuiltInCatalogue();
    for (int b = 1; b <= character::BaseCount; ++b) {
        // Row b - 1 of the built-in catalogue must start with base b's result-box text and hold
        // its catalogue-spelled perfume in column 1, so the tables above match what the screens
        // show.
        EXPECT_EQ(catalogue[b - 1][0], twoDigits(b) + u' ' + kBases[b - 1].name);
        EXPECT_EQ(catalogue[b - 1][1], kCataloguePerfumes[b - 1].text);
    }
    // No base name lies inside another's display text, so keys by name would work too.
    for (const Base& a : kBases)
        for (const Base& b : kBases)
            if (a.number != b.number) {
                // Name look-up takes the first record whose key the text contains. If one base's
                // name lay inside another's display text, the earlier record would answer for
                // both.
                EXPECT_FALSE((twoDigits(b.number) + u' ' + b.name).contains(a.name, Qt::CaseInsensitive))
                    << a.name.toStdString() << " in " << b.name.toStdString();
            }
}

TEST_F(SampleData, WallAndMarkerArePictures)
{
    expectPicture(u"Wall.jpg"_s, QSize(400, 340));
    expectPicture(u"mirufone.ico"_s, QSize(32, 32));
}

TEST_F(SampleData, CatalogueFileReadsBackAsTheBuiltInTable)
{
    FieldReader reader;
    ASSERT_TRUE(reader.open(media::FindDataFile(installation, u"KosuiDataJN.txt"_s)));
    for (const auto& row : character::BuiltInCatalogue())
        for (const QString& cell : row) {
            // The ASSERT stops at the first missing field instead of reading past the end; atEnd
            // afterwards rules out extra fields.
            ASSERT_FALSE(reader.atEnd());
            EXPECT_EQ(reader.readField(), cell);
        }
    EXPECT_TRUE(reader.atEnd());
}

TEST_F(SampleData, TextFilesEndEveryLineWithCrLf)
{
    for (const QString& name : {u"ImgData.txt"_s, u"KosuiDataJN.txt"_s}) {
        SCOPED_TRACE(name.toStdString());
        QFile f(kDataDir + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ASSERT_TRUE(bytes.endsWith("\r\n"));
        // Every \n and every \r must belong to a \r\n pair, so a bare LF or a bare CR anywhere
        // makes the counts differ.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    }
}

// Nothing stale: every file in the folder belongs to the installation.
TEST_F(SampleData, FolderHoldsNothingElse)
{
    QSet<QString> expected = {u"ImgData.txt"_s, u"KosuiDataJN.txt"_s, u"Wall.jpg"_s, u"mirufone.ico"_s, u"README.md"_s};
    // Collects each picture file by number, stopping at the first number with no file; with 48
    // rows that covers numbers 1 to 48.
    for (int n = 1; !media::ImgFileByNumber(installation, n).isEmpty(); ++n)
        expected.insert(media::ImgFileByNumber(installation, n));
    // Hidden and System are included, so stray hidden files also make the two sets differ.
    const QStringList present = QDir(kDataDir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_EQ(QSet<QString>(present.begin(), present.end()), expected);
    EXPECT_EQ(installation.ImgTable.highestRow(), 48);
}

} // namespace
