/*
 * Tests the Seikaku screen against data files written into a Data subfolder of the program folder:
 * a catalogue made of built-in table rows, and an image catalogue with its PNG pictures. Each test
 * writes its files before opening the screen through the navigator, then reads the outcome back
 * through named controls. Those controls are the three recommendation boxes, the answer buttons,
 * and the colour at the centre of the shown picture. TearDown closes every screen and flushes
 * pending deletions before the base class tears the folder down.
 */
#include "character/builtin.h"
#include "character/frmSeikaku.h"
#include "forms/navigator.h"
#include "media/cp932.h"
#include "media/imgcatalogue.h"
#include "media/locator.h"
#include "support/installation.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using forms::ScreenId;
using testutil::control;

namespace {

// The screen in a shop whose data files lie in a subfolder of the program
// folder, written as code page 932 bytes with CR LF.
class SeikakuWithFiles : public testutil::ScreenFolderTest {
protected:
    void TearDown() override
    {
        // Screens are closed and their deferred deletions run first, so no screen is left over
        // when the program folder is removed.
        forms::navigator().closeAll();
        testutil::flushDeletes();
        ProgramFolderTest::TearDown();
    }

    // Every name given to the helpers resolves under "Data/" in the program folder.
    QString path(const QString& name) const { return at(QStringLiteral("Data/") + name); }

    void writeText(const QString& name, const QString& text)
    {
        // The text is encoded as code page 932 bytes. A failing ASSERT in this void helper returns
        // only from the helper, not from the test.
        ASSERT_TRUE(testutil::writeFile(path(name), cp932::encode(text)));
    }

    void writePicture(const QString& name, QSize size, const QColor& colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        // An empty file is put through writeFile first, then QImage::save overwrites it with the
        // PNG.
        ASSERT_TRUE(testutil::writeFile(path(name), QByteArray()));
        ASSERT_TRUE(image.save(path(name), "PNG"));
    }
};

// Rows are 1-based and inclusive, so catalogueLines(7, 8) gives two CR LF lines: rows 7 and 8 of
// the built-in catalogue, with their cells joined by commas.
QString catalogueLines(int first, int last)
{
    QString text;
    for (int r = first; r <= last; ++r) {
        QStringList fields;
        for (const QString& cell : character::BuiltInCatalogue()[r - 1])
            fields << cell;
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text;
}

// Text1(0) to Text1(2) hold the first to third recommendations, in ranked order.
QStringList recommendations()
{
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << control<QLineEdit>(QStringLiteral("Text1(%1)").arg(i))->text();
    return names;
}

// Clicks the button with the same index in each of the four Option groups.
void answerAll(int index)
{
    for (int q = 1; q <= 4; ++q)
        testutil::click(control<QAbstractButton>(QStringLiteral("Option%1(%2)").arg(q).arg(index)));
}

QColor shownColour()
{
    const QPixmap pm = control<QLabel>("SelImage")->pixmap();
    // A null pixmap gives an invalid QColor, which callers test for "no picture". The pictures are
    // solid fills, so the centre pixel stands for the whole picture.
    return pm.isNull() ? QColor() : pm.toImage().pixelColor(pm.width() / 2, pm.height() / 2);
}

} // namespace

TEST_F(SeikakuWithFiles, TwentyRecordFileRanksOnlyItsRows)
{
    writeText(QStringLiteral("KosuiDataJN.txt"), catalogueLines(1, 20));
    auto* form = static_cast<frmSeikaku*>(testutil::open(ScreenId::Seikaku));
    // A file with 20 records is used as it stands, not replaced by the 24-row built-in table.
    EXPECT_EQ(form->catalogue().rowCount, 20);
    answerAll(4);
    testutil::click(control<QAbstractButton>("cmdKakunin"));
    // Bases 21 and 22 would lead with the built-in table.
    EXPECT_EQ(recommendations(), QStringList({"03 ブリーゼラ", "14 フェリータ", "04 ロゼッタナ"}));
}

TEST_F(SeikakuWithFiles, TooShortFileGivesTheBuiltInRanking)
{
    // Two records are too few, so the screen falls back to the built-in table with its 24 rows.
    writeText(QStringLiteral("KosuiDataJN.txt"), catalogueLines(7, 8));
    auto* form = static_cast<frmSeikaku*>(testutil::open(ScreenId::Seikaku));
    EXPECT_EQ(form->catalogue().rowCount, 24);
    // With no answer clicked, the top three are 02, 15 and 24, the same bases the built-in table
    // ranks first for answers 3, 3, 3, 3.
    testutil::click(control<QAbstractButton>("cmdKakunin"));
    EXPECT_EQ(recommendations(), QStringList({"02 ソフィエル", "15 オーレリナ", "24 ニコレッタ"}));
}

TEST_F(SeikakuWithFiles, ResultBoxesShowTheirPictures)
{
    // Each line is "file,key": sofiel.png belongs to the text ソフィエル, alliage.png to Alliage.
    writeText(QStringLiteral("ImgData.txt"),
              QStringLiteral("sofiel.png,ソフィエル\r\nalliage.png,Alliage\r\n"));
    writePicture(QStringLiteral("sofiel.png"), QSize(40, 30), Qt::red);
    writePicture(QStringLiteral("alliage.png"), QSize(30, 60), Qt::blue);
    testutil::open(ScreenId::Seikaku);
    testutil::SeamRecorder seams;
    auto* image = control<QLabel>("SelImage");
    const QRect design = image->geometry();

    testutil::click(control<QAbstractButton>("cmdKakunin"));
    // No.1's picture, its width following the picture at the design height.
    EXPECT_EQ(shownColour(), QColor(Qt::red));
    // At the design height of 95, a 40 by 30 picture is 40 * 95 / 30 = 126.7 wide, rounded to 127.
    EXPECT_EQ(image->geometry(), QRect(design.topLeft(), QSize(127, 95)));
    EXPECT_TRUE(image->isVisible());

    testutil::click(control("Text2(1)")); // Alliage
    EXPECT_EQ(shownColour(), QColor(Qt::blue));
    // A 30 by 60 picture at height 95 is 30 * 95 / 60 = 47.5 wide, which comes out as 48.
    EXPECT_EQ(image->geometry().size(), QSize(48, 95));

    // Pleasures has no picture: the picture goes, the highlight moves.
    testutil::click(control("Text2(0)"));
    EXPECT_FALSE(shownColour().isValid());
    // A missing picture gives one beep and no warning text.
    EXPECT_EQ(seams.beeps, 1);
    EXPECT_TRUE(seams.warnings.isEmpty());
}
