// Bad installations: each case spoils one part of a good installation and
// walks the real screens through the menu (questionnaire, impression tiles
// and lists, lucky draw, menu again). Every case states what the screens show
// and how many warning boxes appear; nothing else may happen.
#include "character/builtin.h"
#include "character/frmSeikaku.h"
#include "forms/seams.h"
#include "lucky/drawingarea.h"
#include "lucky/luckydraw.h"
#include "lucky/randomsource.h"
#include "media/cp932.h"
#include "media/imgcatalogue.h"
#include "media/locator.h"
#include "robustness/installation.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using forms::ScreenId;
using robust::Installation;
using testutil::control;

namespace {

constexpr qint64 HundredMegabytes = 100ll * 1024 * 1024;
// Two ticks from the source's start draw row 6.
constexpr int Ticks = 2;
constexpr int DrawnRow = 6;

enum Screen { Questionnaire, Impression, Lucky, ScreenCount };

// Which table the questionnaire ranks against.
enum class Table {
    BuiltIn,  // the built-in table
    File,     // the file's records; `boxes` says what the boxes show
};

// What the screens show. A picture is told by its size; an empty size means
// the area shows no picture.
struct Outcome {
    Table table = Table::BuiltIn;
    int rows = 24;      // the loaded table's row count; -1: as many as the fields give (3 to 24)
    QStringList boxes;  // Text1(0..2), Text2(0..2) after confirming; empty: rows of the file, unchecked text
    QSize confirmed;    // SelImage after confirming (the first result's picture)
    QSize perfumeBox;   // SelImage after a click on Text2(0)
    bool marker = true; // the pressed tile shows "mirufone.ico"
    QSize firstBase;    // SelImage after pressing cmdCitrus ("(14) フェリータ" selected)
    QSize perfumeEntry; // after a click on List2's "CK-One"
    QSize baseEntry;    // after a click on List1's "(01) ルミナーレ"
    QSize wall;         // Picture2 on opening the lucky screen
    QSize drawn;        // Picture2 after START, two ticks, STOP (row 6)
    int warnings[ScreenCount] = {0, 0, 0};
    QRgb pictureColour = 0; // where set: the colour of the first result's picture
};

const QStringList BuiltInBoxes = {QStringLiteral("02 ソフィエル"), QStringLiteral("15 オーレリナ"),
                                  QStringLiteral("24 ニコレッタ"), QStringLiteral("Pleasures"),
                                  QStringLiteral("Alliage"),       QStringLiteral("Coco")};

Outcome good()
{
    Outcome o;
    o.boxes = BuiltInBoxes;
    o.confirmed = robust::BaseSize;
    o.perfumeBox = robust::PerfumeSize;
    o.firstBase = robust::BaseSize;
    o.perfumeEntry = robust::PerfumeSize;
    o.baseEntry = robust::BaseSize;
    o.wall = robust::WallSize;
    o.drawn = robust::BaseSize;
    return o;
}

// No picture found through the image catalogue, by name or by number.
void noCataloguePictures(Outcome& o)
{
    o.confirmed = o.perfumeBox = o.firstBase = o.perfumeEntry = o.baseEntry = o.drawn = QSize();
}

// The base picture fails to load wherever it is shown: one warning each time.
void basePictureFails(Outcome& o)
{
    o.confirmed = o.firstBase = o.baseEntry = o.drawn = QSize();
    o.warnings[Questionnaire] = 1; // confirming shows the first result
    o.warnings[Impression] = 2;    // the tile press and the click on a base
    o.warnings[Lucky] = 1;         // STOP
}

// Changes the good installation; returns a reason to skip the case, or nothing.
using Make = std::function<QString(Installation&)>;

struct Case {
    const char* name;
    Make make;
    std::function<void(Outcome&)> expect;
};

QByteArray encoded(const QString& text) { return cp932::encode(text); }

QByteArray binaryBytes()
{
    QByteArray bytes;
    for (int round = 0; round < 16; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    return bytes;
}

QByteArray utf16WithMark(const QString& text)
{
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

// The built-in table's texts as a UTF-8 file shows them when read as code
// page 932.
QStringList misreadBuiltInBoxes()
{
    QStringList boxes;
    for (const QString& text : BuiltInBoxes)
        boxes << cp932::decode(text.toUtf8());
    return boxes;
}

// Every name ends in a lone lead byte, every perfume starts with an undefined
// byte and every score carries an undefined byte after its digit.
QByteArray brokenCatalogue()
{
    QByteArray bytes;
    for (const character::CatalogueRow& row : character::BuiltInCatalogue()) {
        bytes += encoded(row[0]) + "\x81," + "\xFD" + encoded(row[1]);
        for (int k = 2; k < 6; ++k)
            bytes += "," + encoded(row[k]) + "\xA0";
        bytes += "\x82\r\n";
    }
    return bytes;
}

QString readableCatalogue()
{
    QString text;
    for (int r = 0; r < 24; ++r)
        text += QStringLiteral("%1 読めた,Readable,%2,3,3,3\r\n").arg(r + 1).arg(r % 5 + 1);
    return text;
}

// Makes files unreadable; a reason to skip where this user reads them anyway.
QString unreadable(Installation& in, const QStringList& names)
{
    for (const QString& name : names) {
        QFile::setPermissions(in.at(name), QFileDevice::Permissions());
        QFile probe(in.at(name));
        if (probe.open(QIODevice::ReadOnly))
            return QStringLiteral("this user reads files without read permission (root)");
    }
    return {};
}

// Links files to one that opens but fails every read; a reason to skip where
// there is no such file.
QString refusingReads(Installation& in, const QStringList& names)
{
    const QString refusing = QStringLiteral("/proc/self/clear_refs");
    QFile probe(refusing);
    if (!probe.open(QIODevice::ReadOnly) || probe.read(16).size() > 0 || probe.error() == QFileDevice::NoError)
        return QStringLiteral("no file here that opens and refuses to be read");
    for (const QString& name : names)
        in.link(name, refusing);
    return {};
}

QString imgDataWith(const std::function<QString(int row)>& line, int rows)
{
    QString text;
    for (int r = 1; r <= rows; ++r)
        text += line(r) + QStringLiteral("\r\n");
    return text;
}

const Case cases[] = {
    // The fragrance catalogue "KosuiDataJN.txt".
    {"CatalogueEmpty", [](Installation& in) { in.put("KosuiDataJN.txt", ""); return QString(); },
     [](Outcome&) {}},
    {"CatalogueBinary", [](Installation& in) { in.put("KosuiDataJN.txt", binaryBytes()); return QString(); },
     [](Outcome& o) {
         o.table = Table::File;
         o.rows = -1;
         o.boxes.clear();
         o.confirmed = o.perfumeBox = QSize();
     }},
    {"CatalogueUtf8",
     [](Installation& in) { in.put("KosuiDataJN.txt", robust::builtInCatalogueText().toUtf8()); return QString(); },
     [](Outcome& o) {
         // Read as code page 932: the names are garbled, the scores and the
         // Latin perfume names are not.
         o.table = Table::File;
         o.boxes = misreadBuiltInBoxes();
         o.confirmed = QSize();
     }},
    {"CatalogueUtf8WithByteOrderMark",
     [](Installation& in) {
         in.put("KosuiDataJN.txt", "\xEF\xBB\xBF" + robust::builtInCatalogueText().toUtf8());
         return QString();
     },
     [](Outcome& o) {
         o.table = Table::File;
         o.boxes = misreadBuiltInBoxes();
         o.confirmed = QSize();
     }},
    {"CatalogueUtf16WithByteOrderMark",
     [](Installation& in) {
         in.put("KosuiDataJN.txt", utf16WithMark(robust::builtInCatalogueText()));
         return QString();
     },
     [](Outcome& o) {
         o.table = Table::File;
         o.rows = -1;
         o.boxes.clear();
         o.confirmed = o.perfumeBox = QSize();
     }},
    {"CatalogueHundredMegabytesAfterTheRecords",
     [](Installation& in) {
         in.putLong("KosuiDataJN.txt", encoded(robust::builtInCatalogueText()), HundredMegabytes);
         return QString();
     },
     [](Outcome& o) { o.table = Table::File; }},
    {"CatalogueHundredMegabytesOfZeros",
     [](Installation& in) { in.putLong("KosuiDataJN.txt", "", HundredMegabytes); return QString(); },
     [](Outcome&) {}},
    {"CatalogueMillionCommas",
     [](Installation& in) { in.put("KosuiDataJN.txt", QByteArray(1000000, ',') + "\r\n"); return QString(); },
     [](Outcome& o) {
         // 24 records of empty fields: empty boxes, and an empty box shows nothing.
         o.table = Table::File;
         o.boxes = QStringList(6, QString());
         o.confirmed = o.perfumeBox = QSize();
     }},
    {"CatalogueUnterminatedQuote",
     [](Installation& in) {
         QString text = robust::builtInCatalogueText();
         text.replace(QStringLiteral(",Les Belles"), QStringLiteral(",\"Les Belles"));
         in.put("KosuiDataJN.txt", encoded(text));
         return QString();
     },
     [](Outcome& o) {
         // Record 4's perfume runs to the end of the file: four records.
         o.table = Table::File;
         o.rows = 4;
         o.boxes.clear();
     }},
    {"CatalogueMoreThan24Records",
     [](Installation& in) {
         QString text = robust::builtInCatalogueText();
         for (int r = 25; r <= 40; ++r)
             text += QStringLiteral("%1 余分,Extra,3,3,3,3\r\n").arg(r);
         in.put("KosuiDataJN.txt", encoded(text));
         return QString();
     },
     [](Outcome& o) { o.table = Table::File; }},
    {"CatalogueBrokenCodePage932",
     [](Installation& in) { in.put("KosuiDataJN.txt", brokenCatalogue()); return QString(); },
     [](Outcome& o) {
         o.table = Table::File;
         for (int i = 0; i < 3; ++i) {
             o.boxes[i] += QChar(0xFFFD);
             o.boxes[3 + i].prepend(QChar(0xFFFD));
         }
     }},
    {"CatalogueIsAFolder", [](Installation& in) { in.makeFolder("KosuiDataJN.txt/inside"); return QString(); },
     [](Outcome&) {}},
    {"CatalogueBrokenLink",
     [](Installation& in) { in.link("KosuiDataJN.txt", in.outside("missing.txt")); return QString(); },
     [](Outcome&) {}},

    // The image catalogue "ImgData.txt".
    {"ImgDataEmpty", [](Installation& in) { in.put("ImgData.txt", ""); return QString(); }, noCataloguePictures},
    {"ImgDataBinary", [](Installation& in) { in.put("ImgData.txt", binaryBytes()); return QString(); },
     noCataloguePictures},
    {"ImgDataUtf8", [](Installation& in) { in.put("ImgData.txt", robust::goodImgData().toUtf8()); return QString(); },
     [](Outcome& o) {
         // Garbled Japanese keys match no name; Latin keys and file names still work.
         o.confirmed = o.firstBase = o.baseEntry = QSize();
     }},
    {"ImgDataUtf8WithByteOrderMark",
     [](Installation& in) {
         in.put("ImgData.txt", "\xEF\xBB\xBF" + robust::goodImgData().toUtf8());
         return QString();
     },
     [](Outcome& o) { o.confirmed = o.firstBase = o.baseEntry = QSize(); }},
    {"ImgDataUtf16WithByteOrderMark",
     [](Installation& in) { in.put("ImgData.txt", utf16WithMark(robust::goodImgData())); return QString(); },
     noCataloguePictures},
    {"ImgDataHundredMegabytesAfterTheRecords",
     [](Installation& in) {
         in.putLong("ImgData.txt", encoded(robust::goodImgData()), HundredMegabytes);
         return QString();
     },
     [](Outcome&) {}},
    {"ImgDataHundredMegabytesOfZeros",
     [](Installation& in) { in.putLong("ImgData.txt", "", HundredMegabytes); return QString(); },
     noCataloguePictures},
    {"ImgDataMillionCommas",
     [](Installation& in) { in.put("ImgData.txt", QByteArray(1000000, ',') + "\r\n"); return QString(); },
     // The first record's empty key matches every name, with an empty file name.
     noCataloguePictures},
    {"ImgDataUnterminatedQuote",
     [](Installation& in) {
         QString text = robust::goodImgData();
         text.replace(QStringLiteral(",ブリーゼラ"), QStringLiteral(",\"ブリーゼラ"));
         in.put("ImgData.txt", encoded(text));
         return QString();
     },
     [](Outcome& o) {
         // Three records: ルミナーレ, ソフィエル and a key that runs to the end.
         o.perfumeBox = o.firstBase = o.perfumeEntry = o.drawn = QSize();
     }},
    {"ImgDataMoreThan32767Records",
     [](Installation& in) {
         // "CK-One" stands right after the last record that counts.
         QString text = robust::goodImgData();
         text.remove(QStringLiteral("perfume.jpg,CK-One\r\n"));
         text += imgDataWith([](int r) { return QStringLiteral("filler%1.bmp,Filler %1").arg(r); },
                             media::kMaxImgRecords - 27);
         text += QStringLiteral("perfume.jpg,CK-One\r\n");
         text += imgDataWith([](int r) { return QStringLiteral("late%1.bmp,Late %1").arg(r); }, 5000);
         in.put("ImgData.txt", encoded(text));
         return QString();
     },
     [](Outcome& o) { o.perfumeEntry = QSize(); }},
    {"ImgDataBrokenCodePage932",
     [](Installation& in) {
         // A first record of broken sequences; the good records follow it.
         in.put("ImgData.txt", QByteArray("\x81\xFD\xA0,\x82\r\n") + encoded(robust::goodImgData()));
         return QString();
     },
     [](Outcome&) {}},
    {"ImgDataIsAFolder", [](Installation& in) { in.makeFolder("ImgData.txt"); return QString(); },
     noCataloguePictures},
    {"ImgDataBrokenLink",
     [](Installation& in) { in.link("ImgData.txt", in.outside("missing.txt")); return QString(); },
     noCataloguePictures},

    // Both data files present but unreadable.
    {"DataFilesWithoutReadPermission",
     [](Installation& in) {
         in.put("KosuiDataJN.txt", encoded(readableCatalogue()));
         return unreadable(in, {"KosuiDataJN.txt", "ImgData.txt"});
     },
     noCataloguePictures},
    {"DataFilesThatFailEveryRead",
     [](Installation& in) { return refusingReads(in, {"KosuiDataJN.txt", "ImgData.txt"}); },
     noCataloguePictures},

    // Files that are no plain files: opening a pipe would wait for ever.
    {"CatalogueIsANamedPipe",
     [](Installation& in) { return in.makePipe("KosuiDataJN.txt") ? QString() : QStringLiteral("no named pipes"); },
     [](Outcome&) {}},
    {"ImgDataIsANamedPipe",
     [](Installation& in) { return in.makePipe("ImgData.txt") ? QString() : QStringLiteral("no named pipes"); },
     noCataloguePictures},
    {"ImgDataIsAnEndlessDevice",
     [](Installation& in) {
         if (!QFileInfo::exists(QStringLiteral("/dev/zero")))
             return QStringLiteral("no /dev/zero");
         in.link("ImgData.txt", QStringLiteral("/dev/zero"));
         return QString();
     },
     noCataloguePictures},
    {"PictureIsANamedPipe",
     [](Installation& in) { return in.makePipe("base.bmp") ? QString() : QStringLiteral("no named pipes"); },
     basePictureFails},

    // Where the files lie.
    {"SubfolderLoops",
     [](Installation& in) {
         // Links back to the program folder, to the data folder's parent, and
         // links to themselves.
         QFile::link(QStringLiteral("."), in.inProgram("loop"));
         QFile::link(QStringLiteral("self"), in.inProgram("self"));
         in.link("up", "..");
         in.link("self", "self");
         return QString();
     },
     [](Outcome&) {}},

    // Picture files: the base picture spoilt.
    {"PictureEmpty", [](Installation& in) { in.put("base.bmp", ""); return QString(); }, basePictureFails},
    {"PictureTruncatedBitmap",
     [](Installation& in) {
         const QByteArray whole = robust::bmp(robust::BaseSize, qRgb(200, 40, 40));
         in.put("base.bmp", whole.left(whole.size() / 2));
         return QString();
     },
     // The loader keeps what it read and leaves the missing rows blank: the
     // picture shows at its full size, without a box.
     [](Outcome&) {}},
    {"PictureTruncatedPng",
     [](Installation& in) {
         const QByteArray whole = robust::png(robust::BaseSize, qRgb(200, 40, 40));
         in.put("base.bmp", whole.left(whole.size() / 2));
         return QString();
     },
     basePictureFails},
    {"PictureJpegCutInItsHeaders",
     [](Installation& in) {
         const QByteArray whole = robust::jpeg(robust::BaseSize, qRgb(200, 40, 40));
         in.put("base.bmp", whole.left(whole.indexOf("\xFF\xDA") / 2));
         return QString();
     },
     basePictureFails},
    {"PictureJpegCutInItsData",
     [](Installation& in) {
         const QByteArray whole = robust::jpeg(robust::BaseSize, qRgb(200, 40, 40));
         const qsizetype scan = whole.indexOf("\xFF\xDA");
         in.put("base.bmp", whole.left(scan + (whole.size() - scan) / 2));
         return QString();
     },
     // As with the bitmap: the decoder fills in what is missing.
     [](Outcome&) {}},
    {"PictureThatIsText",
     [](Installation& in) { in.put("base.bmp", "This is a note, not a picture.\r\n"); return QString(); },
     basePictureFails},
    {"PictureClaimingHugeBitmap",
     [](Installation& in) { in.put("base.bmp", robust::bmpClaiming(QSize(50000, 50000))); return QString(); },
     basePictureFails},
    {"PictureClaimingHugePng",
     [](Installation& in) { in.put("base.bmp", robust::pngClaiming(QSize(50000, 50000))); return QString(); },
     basePictureFails},
    {"PictureClaimingHugeGif",
     [](Installation& in) { in.put("base.bmp", robust::gifClaiming(QSize(50000, 50000))); return QString(); },
     basePictureFails},
    {"MarkerClaimingHugeIcon",
     [](Installation& in) { in.put("mirufone.ico", robust::icoClaiming(QSize(50000, 50000), false)); return QString(); },
     [](Outcome& o) {
         o.marker = false;
         o.warnings[Impression] = 1;
     }},
    {"MarkerClaimingHugeIconWithPng",
     [](Installation& in) { in.put("mirufone.ico", robust::icoClaiming(QSize(50000, 50000), true)); return QString(); },
     [](Outcome& o) {
         o.marker = false;
         o.warnings[Impression] = 1;
     }},
    {"PictureAnimatedGif",
     [](Installation& in) {
         in.put("base.bmp", robust::animatedGif(QSize(6, 3), {qRgb(255, 0, 0), qRgb(0, 0, 255)}));
         return QString();
     },
     [](Outcome& o) {
         // The first frame, at the animation's size.
         o.confirmed = o.firstBase = o.baseEntry = o.drawn = QSize(6, 3);
         o.pictureColour = qRgb(255, 0, 0);
     }},
    {"PictureIsAFolder", [](Installation& in) { in.makeFolder("base.bmp"); return QString(); }, basePictureFails},
    {"PictureWithoutReadPermission", [](Installation& in) { return unreadable(in, {"base.bmp"}); },
     basePictureFails},
    {"PictureThatFailsEveryRead", [](Installation& in) { return refusingReads(in, {"base.bmp"}); },
     basePictureFails},
    {"PictureBrokenLink",
     [](Installation& in) { in.link("base.bmp", in.outside("missing.bmp")); return QString(); },
     [](Outcome& o) {
         // A picture that is not found is no failure: nothing shown, no box.
         o.confirmed = o.firstBase = o.baseEntry = o.drawn = QSize();
     }},
    {"WallIsAFolder", [](Installation& in) { in.makeFolder("Wall.jpg"); return QString(); },
     [](Outcome& o) {
         o.wall = QSize();
         o.warnings[Lucky] = 1;
     }},
    {"MarkerIsText", [](Installation& in) { in.put("mirufone.ico", "icon"); return QString(); },
     [](Outcome& o) {
         o.marker = false;
         o.warnings[Impression] = 1;
     }},

    // Picture names that reach outside the data folders; real pictures wait there.
    {"PictureNamesAbsolute",
     [](Installation& in) {
         const QString target = in.outside("outside.bmp");
         QFile out(target);
         out.open(QIODevice::WriteOnly);
         out.write(robust::bmp(robust::BaseSize, qRgb(1, 2, 3)));
         out.close();
         QString text = robust::goodImgData();
         text.replace(QStringLiteral("base.bmp"), QDir::toNativeSeparators(target));
         text.replace(QStringLiteral("perfume.jpg"), QStringLiteral("C:\\outside.bmp"));
         in.put("ImgData.txt", encoded(text));
         return QString();
     },
     noCataloguePictures},
    {"PictureNamesClimbingOut",
     [](Installation& in) {
         // Out of the data folder, and out of the program folder as well.
         for (const QString& path : {in.inProgram("outside.bmp"), in.outside("outside.bmp")}) {
             QFile out(path);
             out.open(QIODevice::WriteOnly);
             out.write(robust::bmp(robust::BaseSize, qRgb(1, 2, 3)));
         }
         in.makeFolder("sub");
         QString text = robust::goodImgData();
         text.replace(QStringLiteral("base.bmp"), QStringLiteral("../outside.bmp"));
         text.replace(QStringLiteral("perfume.jpg"), QStringLiteral("sub/../../../outside.bmp"));
         in.put("ImgData.txt", encoded(text));
         return QString();
     },
     noCataloguePictures},
};

QSize shown(const QPixmap& picture) { return picture.isNull() ? QSize() : picture.size(); }
QSize selImage() { return shown(control<QLabel>("SelImage")->pixmap()); }

void clickEntry(const char* listName, int row)
{
    auto* list = control<QListWidget>(QString::fromLatin1(listName));
    ASSERT_TRUE(list);
    ASSERT_LT(row, list->count());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(row)).center());
}

// Presses a button of the open screen by name and lets a move finish.
void press(const char* name)
{
    auto* button = control<QAbstractButton>(QString::fromLatin1(name));
    ASSERT_TRUE(button) << name;
    testutil::click(button);
    testutil::flushDeletes();
}

void expectCurrent(const char* screen)
{
    forms::Form* form = forms::navigator().current();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->objectName(), QString::fromLatin1(screen));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(testutil::visibleTopLevels(), QList<QWidget*>{form}) << "one window, nothing else shown";
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BadInstallation : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.isValid());
        // A fresh run of the program.
        testutil::installation().ProgramFolder = install.programFolder();
        testutil::program().random.reset();
        install.writeGood();
    }

    void TearDown() override
    {
        forms::navigator().closeAll();
        testutil::flushDeletes();
        testutil::program().random.reset();
    }

    Installation install;
};

TEST_P(BadInstallation, ScreensShowTheDefinedOutcome)
{
    const Case& c = GetParam();
    const QString skip = c.make(install);
    if (!skip.isEmpty())
        GTEST_SKIP() << skip.toStdString();
    Outcome want = good();
    c.expect(want);

    testutil::SeamRecorder seams;
    int warningsBefore = 0;
    auto warningsOn = [&](Screen s) {
        const int now = int(seams.warnings.size());
        EXPECT_EQ(now - warningsBefore, want.warnings[s]) << "warning boxes on screen " << s << ": "
                                                          << seams.warnings.join(u" | ").toStdString();
        warningsBefore = now;
    };

    testutil::open(ScreenId::IndexPage);
    expectCurrent("frmIndexPage");

    // The questionnaire: confirm the preselected answers, then click a perfume box.
    press("Command2");
    expectCurrent("frmSeikaku");
    auto* form = qobject_cast<frmSeikaku*>(forms::navigator().current());
    ASSERT_TRUE(form);
    press("cmdKakunin");
    QStringList boxes;
    for (const char* name : {"Text1(0)", "Text1(1)", "Text1(2)", "Text2(0)", "Text2(1)", "Text2(2)"})
        boxes << control<QLineEdit>(QString::fromLatin1(name))->text();
    const character::Catalogue& table = form->catalogue();
    if (want.table == Table::BuiltIn) {
        EXPECT_EQ(table.rows, character::BuiltInTable().rows) << "the built-in table";
    } else {
        if (want.rows >= 0) {
            EXPECT_EQ(table.rowCount, want.rows);
        } else {
            EXPECT_GE(table.rowCount, 3);
            EXPECT_LE(table.rowCount, 24);
        }
    }
    if (!want.boxes.isEmpty()) {
        EXPECT_EQ(boxes, want.boxes);
    } else {
        // Garbage in: each recommendation is a row of the file as it was read.
        for (int i = 0; i < 3; ++i) {
            bool found = false;
            for (int r = 1; r <= table.rowCount; ++r)
                found = found || (table.cell(r, 1) == boxes[i] && table.cell(r, 2) == boxes[3 + i]);
            EXPECT_TRUE(found) << "box " << i << " holds no row of the table: " << boxes[i].toStdString();
        }
        EXPECT_NE(boxes, BuiltInBoxes);
    }
    EXPECT_EQ(selImage(), want.confirmed) << "picture after confirming";
    EXPECT_TRUE(control<QLabel>("SelImage")->isVisible());
    if (qAlpha(want.pictureColour) != 0) {
        const QImage picture = control<QLabel>("SelImage")->pixmap().toImage();
        EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2), want.pictureColour);
    }
    testutil::click(control<QLineEdit>("Text2(0)"));
    EXPECT_EQ(selImage(), want.perfumeBox) << "picture after a click on the first perfume";
    warningsOn(Questionnaire);
    press("Command10");
    expectCurrent("frmIndexPage");

    // The impression screen: press a tile, then click a perfume and a base.
    press("Command3");
    expectCurrent("frmCharactor");
    forms::navigator().current()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(forms::navigator().current())) << "the impression screen never became active";
    press("cmdCitrus");
    EXPECT_EQ(!control<QAbstractButton>("cmdCitrus")->icon().isNull(), want.marker) << "marker on the tile";
    EXPECT_EQ(selImage(), want.firstBase) << "picture after the tile press";
    clickEntry("List2", 0);
    EXPECT_EQ(selImage(), want.perfumeEntry) << "picture of CK-One";
    clickEntry("List1", 1);
    EXPECT_EQ(selImage(), want.baseEntry) << "picture of (01) ルミナーレ";
    EXPECT_EQ(control<QListWidget>("List1")->count(), 3);
    EXPECT_EQ(control<QListWidget>("List2")->count(), 3);
    warningsOn(Impression);
    press("Command10");
    expectCurrent("frmIndexPage");

    // The lucky draw: the wall, START, two ticks, STOP.
    press("Command1");
    expectCurrent("frmLucky");
    auto* area = control<lucky::DrawingArea>("Picture2");
    EXPECT_EQ(shown(area->picture()), want.wall) << "the wall";
    press("cmdStart");
    auto* timer = forms::navigator().current()->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_TRUE(timer && timer->isActive());
    for (int t = 0; t < Ticks; ++t)
        ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    press("cmdStop");
    EXPECT_FALSE(timer->isActive());
    ASSERT_EQ(lucky::luckyNumber(testutil::program().random.lastValue()), DrawnRow);
    EXPECT_EQ(shown(area->picture()), want.drawn) << "the drawn picture";
    warningsOn(Lucky);
    press("Command10");

    // And the menu works as before.
    expectCurrent("frmIndexPage");
    for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5"})
        EXPECT_TRUE(control<QAbstractButton>(QString::fromLatin1(name))->isEnabled()) << name;

    for (const QString& title : seams.titles)
        EXPECT_EQ(title, forms::AppTitle);
    for (const QString& text : seams.warnings)
        EXPECT_FALSE(text.trimmed().isEmpty()) << "a warning says what failed";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInstallation, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
