/*
 * Runs datacheck::Check on installations that are each broken in one way and asserts on the
 * report. Each BrokenFolder case edits a fresh Installation through breakIt and lists the findings
 * that must appear. A finding matches by its kind, and by its subject and record only where those
 * are given. Each case also names the exact set of kinds whose severity is above Info, and that
 * set decides the exit code: 0 when empty, otherwise 1. Further tests cover a clean and the
 * shipped sample installation, checks leaking nothing into later ones, and the checker agreeing
 * with the locator on refused names.
 */
#include "datacheck.h"
#include "installation.h"

#include "character/builtin.h"
#include "impression/tiletable.h"
#include "media/imgcatalogue.h"
#include "media/locator.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <set>

using datacheck::Kind;
using datacheck::Severity;
using checkertest::Installation;

namespace {

// A finding that must be in the report: its kind and its subject (a display
// text, file name or score text) or, where the subject is empty, its record.
struct Expected {
    Kind kind;
    QString subject;
    // Record 0, like an empty subject, matches any finding's value.
    int record = 0;
};

struct BrokenFolder {
    const char* name;
    // Receives the installation already written to disk and changes its lists or files.
    std::function<void(Installation&)> breakIt;
    std::vector<Expected> expected;
    // Exactly the kinds of finding that need attention; none: exit status 0.
    std::set<Kind> attention;
};

// GoogleTest uses this to print a parameter in messages, so only the case name appears.
void PrintTo(const BrokenFolder& c, std::ostream* os)
{
    *os << c.name;
}

// Lines beginning with "[情報" are left out, so failure output lists only the findings that need
// attention.
std::string describe(const datacheck::Report& report)
{
    std::string s;
    for (const QString& line : datacheck::FormatReport(report))
        if (!line.startsWith(QStringLiteral("[情報")))
            s += line.toStdString() + '\n';
    return s;
}

// Display text of base b, the first field of built-in row b, counting from 1.
QString base(int b) { return character::BuiltInCatalogue()[b - 1][0]; }

const std::vector<BrokenFolder>& brokenFolders()
{
    // Built once, on first call, and shared by ValuesIn and the naming function.
    static const std::vector<BrokenFolder> cases = {
        {"NoCatalogueFileUsesTheBuiltInTable",
         [](Installation& i) { EXPECT_TRUE(i.remove(QStringLiteral("KosuiDataJN.txt"))); },
         {{Kind::CatalogueBuiltIn, {}}},
         {}},
        {"CatalogueThatIsAFolderCannotBeRead",
         [](Installation& i) {
             EXPECT_TRUE(i.remove(QStringLiteral("KosuiDataJN.txt")));
             // A folder takes the catalogue's name, so a path of that name exists but cannot be
             // read as a file.
             QDir().mkpath(i.at(QStringLiteral("KosuiDataJN.txt")));
         },
         {{Kind::CatalogueUnreadable, QStringLiteral("KosuiDataJN.txt")}},
         {Kind::CatalogueUnreadable}},
        {"TwoRecordsUseTheBuiltInTable",
         [](Installation& i) { i.catalogue = i.catalogue.mid(0, 2); i.writeCatalogue(); },
         {{Kind::CatalogueTooFew, QStringLiteral("KosuiDataJN.txt")}},
         {Kind::CatalogueTooFew}},
        {"CatalogueFilePastTheReadersCapIsReadInPart",
         [](Installation& i) {
             // The 24 records come before 5 MiB of spaces, so the part read up to the cap still
             // yields a catalogue from the file.
             EXPECT_TRUE(i.put(QStringLiteral("KosuiDataJN.txt"),
                               testutil::cp932Lines(i.catalogue) + QByteArray(5 * 1024 * 1024, ' ')));
         },
         {{Kind::FileTooLong, QStringLiteral("KosuiDataJN.txt")}, {Kind::CatalogueFile, QStringLiteral("KosuiDataJN.txt")}},
         {Kind::FileTooLong}},
        {"ImageCataloguePastTheReadersCapIsReadInPart",
         [](Installation& i) {
             // The padding follows the image lines, so records are still read from the part before
             // the cap.
             EXPECT_TRUE(i.put(QStringLiteral("ImgData.txt"),
                               testutil::cp932Lines(i.images) + QByteArray(5 * 1024 * 1024, ' ')));
         },
         {{Kind::FileTooLong, QStringLiteral("ImgData.txt")}, {Kind::ImgDataRecords, {}}},
         {Kind::FileTooLong}},
        {"RecordsPastTheTwentyFourthAreIgnored",
         [](Installation& i) { i.catalogue << i.catalogue.mid(0, 2); i.writeCatalogue(); },
         {{Kind::IgnoredRecords, {}, 25}, {Kind::CatalogueFile, QStringLiteral("KosuiDataJN.txt")}},
         {Kind::IgnoredRecords}},
        {"BlankLineAfterTheTwentyFourthRecordIsHarmless",
         [](Installation& i) { i.catalogue << QString(); i.writeCatalogue(); },
         {{Kind::IgnoredRecords, {}, 25}},
         {}},
        {"BlankLineAfterFewerRecordsMakesAnEmptyRecord",
         [](Installation& i) { i.catalogue = i.catalogue.mid(0, 20); i.catalogue << QString(); i.writeCatalogue(); },
         {{Kind::MissingFields, {}, 21}, {Kind::CatalogueShort, {}}},
         {Kind::MissingFields}},
        {"ShortLastRecord",
         [](Installation& i) { i.catalogue.last() = base(24) + QStringLiteral(",Coco,4,3"); i.writeCatalogue(); },
         {{Kind::MissingFields, {}, 24}},
         {Kind::MissingFields}},
        {"TwentyRecordsAreFineButSaidSo",
         [](Installation& i) { i.catalogue = i.catalogue.mid(0, 20); i.writeCatalogue(); },
         {{Kind::CatalogueShort, {}}},
         {}},
        {"ScoreThatIsNotANumber",
         [](Installation& i) {
             // The second score of record 5 is letters, which cannot be read as a number.
             i.catalogue[4] = base(5) + QStringLiteral(",E.D. Bulgari,3,abc,3,4");
             // A full-width digit does not count as a number either.
             i.catalogue[5] = base(6) + QStringLiteral(",Acqua di Gio,３,2,4,3"); // full width
             i.writeCatalogue();
         },
         {{Kind::ScoreNotNumber, QStringLiteral("abc"), 5}, {Kind::ScoreNotNumber, QStringLiteral("３"), 6}},
         {Kind::ScoreNotNumber}},
        {"ScoreWithTextAfterItOrOutOfRange",
         [](Installation& i) {
             // "3点" starts with a number but has text after it, a different finding from a score
             // that is not a number.
             i.catalogue[4] = base(5) + QStringLiteral(",E.D. Bulgari,3点,4,3,4");
             // The third score, 7, lies outside the accepted range.
             i.catalogue[6] = base(7) + QStringLiteral(",L'Air du Temps,1,1,7,1");
             i.writeCatalogue();
         },
         {{Kind::ScoreTrailingText, QStringLiteral("3点"), 5}, {Kind::ScoreOutOfRange, QStringLiteral("7"), 7}},
         {Kind::ScoreTrailingText, Kind::ScoreOutOfRange}},
        {"ScoreColumnWithoutSpread",
         [](Installation& i) {
             for (QString& line : i.catalogue) {
                 QStringList f = line.split(u',');
                 // Field index 4 is the fifth field, so every row has the same value in column 5.
                 // The finding's subject is "5".
                 f[4] = QStringLiteral("3");
                 line = f.join(u',');
             }
             i.writeCatalogue();
         },
         {{Kind::NoSpread, QStringLiteral("5")}},
         {Kind::NoSpread}},
        {"RenamedPerfumeInTheCatalogueFileGetsNoPicture",
         [](Installation& i) { i.catalogue[1] = base(2) + QStringLiteral(",Plaisirs,3,3,3,4"); i.writeCatalogue(); },
         {{Kind::NoPicture, QStringLiteral("Plaisirs")}, {Kind::Picture, QStringLiteral("Pleasures")}},
         {Kind::NoPicture}},
        {"MissingPictureFile",
         [](Installation& i) { EXPECT_TRUE(i.remove(QStringLiteral("base07.jpg"))); },
         {{Kind::PictureMissing, QStringLiteral("base07.jpg"), 7},
          {Kind::PictureNotShown, base(7), 7},
          {Kind::PictureNotShown, impression::BaseEntry(7), 7},
          {Kind::PictureNotShown, QStringLiteral("7"), 7}},
         {Kind::PictureMissing, Kind::PictureNotShown}},
        {"FileNamedJpgThatIsNoPicture",
         [](Installation& i) { EXPECT_TRUE(i.put(QStringLiteral("base07.jpg"), "not a picture\r\n")); },
         {{Kind::NotAPicture, QStringLiteral("base07.jpg"), 7}, {Kind::PictureNotShown, QStringLiteral("7"), 7}},
         {Kind::NotAPicture, Kind::PictureNotShown}},
        {"EmptyKeyMatchesEverything",
         [](Installation& i) { i.images[24] = QStringLiteral("perfume01.bmp,"); i.images << QStringLiteral("perfume01.bmp,E.D. Givenchy"); i.writeImages(); },
         {{Kind::EmptyKey, {}, 25}, {Kind::Picture, QStringLiteral("Pleasures"), 25}},
         {Kind::EmptyKey}},
        {"KeyWithParenthesesNeverMatches",
         [](Installation& i) { i.images[0] = QStringLiteral("base01.jpg,(01) ルミナーレ"); i.writeImages(); },
         {{Kind::NeverMatches, QStringLiteral("(01) ルミナーレ"), 1},
          {Kind::NoPicture, base(1)},
          {Kind::NoPicture, impression::BaseEntry(1)},
          {Kind::Picture, QStringLiteral("1"), 1}},
         {Kind::NeverMatches, Kind::NoPicture}},
        {"KeyThatCapturesALaterRecordsText",
         [](Installation& i) { i.images[35] = QStringLiteral("perfume12.bmp,Chanel"); i.writeImages(); },
         {{Kind::Shadowed, QStringLiteral("Chanel No.19"), 36}, {Kind::Picture, QStringLiteral("Chanel No.19"), 36}},
         {Kind::Shadowed}},
        {"NameLeavingTheFolderUpwards",
         [](Installation& i) {
             // The picture outside really exists, so only the name itself can cause the refusal.
             i.writePicture(i.outside() + QStringLiteral("/x.jpg"));
             i.images[6] = QStringLiteral("../x.jpg,") + base(7);
             i.writeImages();
         },
         {{Kind::UnsafeName, QStringLiteral("../x.jpg"), 7}, {Kind::PictureNotShown, QStringLiteral("7"), 7}},
         {Kind::UnsafeName, Kind::PictureNotShown}},
        {"AbsoluteName",
         [](Installation& i) {
             const QString path = i.outside() + QStringLiteral("/x.jpg");
             i.writePicture(path);
             // The absolute path is quoted in the line. Its subject is not matched because the
             // temporary path differs between runs.
             i.images[6] = QStringLiteral("\"%1\",%2").arg(path, base(7));
             i.writeImages();
         },
         {{Kind::UnsafeName, {}, 7}, {Kind::PictureNotShown, base(7), 7}},
         {Kind::UnsafeName, Kind::PictureNotShown}},
        {"NoImageCatalogueMeansNoPictures",
         [](Installation& i) { EXPECT_TRUE(i.remove(QStringLiteral("ImgData.txt"))); },
         {{Kind::ImgDataMissing, {}},
          {Kind::NoPicture, base(1)},
          {Kind::NoPicture, impression::BaseEntry(24)},
          {Kind::NoPicture, QStringLiteral("E.D.Issey \"")},
          {Kind::NoPicture, QStringLiteral("E.D. Issey")},
          {Kind::NoPicture, QStringLiteral("24"), 24}},
         {Kind::ImgDataMissing, Kind::NoPicture}},
        {"FileNameWithoutKeyAtTheEnd",
         [](Installation& i) { i.images << QStringLiteral("extra.jpg"); i.writeImages(); },
         {{Kind::HalfRecord, QStringLiteral("extra.jpg"), 49}},
         {Kind::HalfRecord}},
        {"BlankLineAtTheEndIsHarmless",
         [](Installation& i) { i.images << QString(); i.writeImages(); },
         {{Kind::BlankLineAtEnd, {}}},
         {}},
        {"EverythingInOneSubfolderIsFound",
         [](Installation& i) {
             // The program folder moves aside, is recreated empty, and takes the old contents back
             // as its "data" subfolder.
             QDir().rename(i.programFolder(), i.outside() + QStringLiteral("/data"));
             QDir().mkpath(i.programFolder());
             QDir().rename(i.outside() + QStringLiteral("/data"), i.at(QStringLiteral("data")));
         },
         {{Kind::CatalogueFile, QDir::toNativeSeparators(QStringLiteral("data/KosuiDataJN.txt"))}},
         {}},
        {"PicturesInTheProgramFolderButTheCatalogueInASubfolder",
         [](Installation& i) {
             QDir().mkpath(i.at(QStringLiteral("data")));
             // Only the image catalogue moves into the subfolder, while the pictures stay in the
             // program folder.
             QDir().rename(i.at(QStringLiteral("ImgData.txt")), i.at(QStringLiteral("data/ImgData.txt")));
         },
         {{Kind::OutsideProgramFolder, {}}},
         {Kind::OutsideProgramFolder}},
        {"SubfolderBesideDataFilesWhenTheCatalogueIsMissing",
         [](Installation& i) {
             EXPECT_TRUE(i.remove(QStringLiteral("KosuiDataJN.txt")));
             // An unrelated subfolder beside the remaining data files is reported, along with the
             // built-in table in use.
             QDir().mkpath(i.at(QStringLiteral("platforms")));
         },
         {{Kind::OutsideProgramFolder, {}}, {Kind::CatalogueBuiltIn, {}}},
         {Kind::OutsideProgramFolder}},
    };
    return cases;
}

class BrokenFolderTest : public ::testing::TestWithParam<BrokenFolder> {};

TEST_P(BrokenFolderTest, GivesItsFindings)
{
    const BrokenFolder& c = GetParam();
    // Every case gets its own installation, so no case sees another's changes.
    Installation install;
    c.breakIt(install);
    const datacheck::Report report = datacheck::Check(install.programFolder());

    for (const Expected& e : c.expected) {
        const bool found = std::any_of(report.findings.begin(), report.findings.end(), [&](const auto& f) {
            // An empty subject or a zero record in the expectation accepts any value in the
            // finding.
            return f.kind == e.kind && (e.subject.isEmpty() || f.subject == e.subject)
                && (e.record == 0 || f.record == e.record);
        });
        EXPECT_TRUE(found) << "kind " << int(e.kind) << " " << e.subject.toStdString() << " record "
                           << e.record << "\n" << describe(report);
    }
    std::set<Kind> attention;
    // The set holds each kind once, however many findings of that kind there are.
    for (const auto& f : report.findings)
        if (f.severity != Severity::Info)
            attention.insert(f.kind);
    EXPECT_EQ(attention, c.attention) << describe(report);
    // The exit code must be 1 exactly when some finding needs attention.
    EXPECT_EQ(report.exitCode(), c.attention.empty() ? 0 : 1);
}

// Each case's name becomes its test name, so names must stay unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Checker, BrokenFolderTest, ::testing::ValuesIn(brokenFolders()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataCheck, CleanInstallationNeedsNoAttention)
{
    Installation install;
    const datacheck::Report report = datacheck::Check(install.programFolder());
    EXPECT_EQ(report.exitCode(), 0) << describe(report);
    // Both forms of every base, and every lucky number, get their picture.
    int pictures = 0;
    for (const auto& f : report.findings)
        pictures += f.kind == Kind::Picture;
    // Expected count: 24 * 2 + 24 + 2 + 24 = 98 Picture findings.
    EXPECT_EQ(pictures, 24 * 2 + 24 + 2 + 24); // bases, catalogue perfumes, tile spellings, numbers
}

TEST(DataCheck, ShippedSampleInstallationNeedsNoAttention)
{
    // The folder named by the MIRUFONE_SAMPLE_DATA macro.
    const datacheck::Report report = datacheck::Check(QStringLiteral(MIRUFONE_SAMPLE_DATA));
    EXPECT_EQ(report.exitCode(), 0) << describe(report);
    // Every name in the sample must find its picture.
    EXPECT_TRUE(std::none_of(report.findings.begin(), report.findings.end(),
                             [](const auto& f) { return f.kind == Kind::NoPicture; }));
}

// Each check starts as the program does, whatever an earlier check met.
TEST(DataCheck, AnEarlierCheckChangesNothingInTheNext)
{
    Installation clean;
    Installation broken;
    EXPECT_TRUE(broken.remove(QStringLiteral("ImgData.txt")));
    // The broken installation has no image catalogue and an extra picture in a data subfolder.
    broken.writePicture(broken.at(QStringLiteral("data/base01.jpg")));
    // The clean report is compared from its second line on, before and after the broken folder is
    // checked.
    const QStringList alone = datacheck::FormatReport(datacheck::Check(clean.programFolder())).mid(1);
    datacheck::Check(broken.programFolder());
    EXPECT_EQ(datacheck::FormatReport(datacheck::Check(clean.programFolder())).mid(1), alone);
}

// The checker's verdict on a name agrees with the locator, which refuses the
// name even when the file it points at exists.
TEST(DataCheck, RefusedNamesAreTheOnesTheLocatorRefuses)
{
    Installation install;
    install.writePicture(install.at(QStringLiteral("sub/x.jpg")));
    install.writePicture(install.outside() + QStringLiteral("/x.jpg"));
    // "sub/../sub/x.jpg" points inside the program folder yet is refused. The refusal goes by how
    // the name is written, not by where it leads.
    const struct { QString name; bool refused; } names[] = {
        {QStringLiteral("sub/x.jpg"), false},
        {QStringLiteral("sub/../sub/x.jpg"), true},
        {QStringLiteral("../x.jpg"), true},
        {QStringLiteral("..\\x.jpg"), true},
        {install.outside() + QStringLiteral("/x.jpg"), true},
        {QStringLiteral("base01.jpg"), false},
    };
    for (const auto& n : names) {
        EXPECT_EQ(media::IsRefusedName(n.name), n.refused) << n.name.toStdString();
        // A new locator installation for each name, so no earlier lookup affects the next.
        media::Installation installation(install.programFolder());
        const bool found = !media::FindDataFile(installation, n.name).isEmpty();
        if (n.name != QStringLiteral("..\\x.jpg")) { // a plain name on this file system
            EXPECT_EQ(found, !n.refused) << n.name.toStdString();
        }
    }
    // A name with a drive letter is refused. "..x.jpg" only begins with two dots and is not a
    // parent step, so it is accepted.
    EXPECT_TRUE(media::IsRefusedName(QStringLiteral("C:\\x.jpg")));
    EXPECT_FALSE(media::IsRefusedName(QStringLiteral("..x.jpg")));
}

} // namespace
