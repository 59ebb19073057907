/*
 * Drives the impression screen through its widgets to check how tile presses, list clicks and keys
 * fill the two lists, move the tile marker and set the preview picture. Before each test the
 * fixture writes one generated picture per catalogue key plus a code page 932 catalogue into the
 * data folder. After each test it closes every screen and flushes pending deletes. Helpers find
 * controls by object name, read the preview pixmap's size and a list's first selected text, and
 * collect which tiles carry an icon. Each fixture picture has its own width, so comparing the
 * preview's size with pictureOf tells which entry's picture is shown.
 */
#include "impression/frmCharactor.h"
#include "media/cp932.h"
#include "media/imgcatalogue.h"
#include "media/locator.h"
#include "support/installation.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using forms::ScreenId;
using testutil::control;

namespace {

// The ten tile buttons, in the order marked() reports them; a tile counts as marked when its icon
// is set.
const char* const TileNames[] = {"cmdCitrus", "Command1", "Command2", "Command3", "Command4",
                                 "Command5",  "Command6", "Command7", "Command8", "Command9"};

// Every fixture picture is 10 pixels high with a width of its own, so the
// preview's picture tells which entry it belongs to.
struct Picture {
    const char16_t* key;
    int width;
};
// SetUp names each file pic<width>.png, so the distinct widths also keep the file names apart; for
// example ミレーナ becomes pic16.png and compares as 16x10.
const Picture pictures[] = {
    {u"フェリータ", 14}, {u"ルミナーレ", 11},     {u"ソフィエル", 12}, {u"ヴェリーナ", 21},
    {u"ミレーナ", 16},   {u"CK-One", 61},         {u"E.D. Givenchy", 62}, {u"Pleasures", 63},
    {u"Opium", 64},      {u"Dolce Vita", 65},
};

// A key missing from the table gives an invalid QSize, which equals no loaded picture's size.
QSize pictureOf(const char16_t* key)
{
    for (const Picture& p : pictures)
        if (QStringView(p.key) == QStringView(key))
            return QSize(p.width, 10);
    return {};
}

QListWidget* list(const char* name) { return control<QListWidget>(QString::fromLatin1(name)); }
QAbstractButton* tile(const char* name) { return control<QAbstractButton>(QString::fromLatin1(name)); }
// Reads the SelImage label's pixmap; when no picture is shown the pixmap is null, and its size
// cannot match a fixture picture, since all of those are 10 high.
QSize preview() { return control<QLabel>("SelImage")->pixmap().size(); }

QString selected(const QListWidget* l)
{
    // Only the first selected item is read; an empty result means the selection was cleared.
    const QList<QListWidgetItem*> items = l->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void clickEntry(QListWidget* l, int row)
{
    // The click goes to the viewport, which receives a list's mouse events, at the centre of the
    // row's visual rectangle; the row must exist.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->visualItemRect(l->item(row)).center());
}

QStringList marked()
{
    // Names come out in TileNames order, so a single marked tile compares equal to a one-element
    // list.
    QStringList names;
    for (const char* name : TileNames)
        if (!tile(name)->icon().isNull())
            names << QString::fromLatin1(name);
    return names;
}

// A program folder whose data subfolder holds the image catalogue in code page
// 932, its pictures and, where a test wants it, the tile marker.
class CharactorPictures : public testutil::ScreenFolderTest {
protected:
    void SetUp() override
    {
        // The base setup runs first because data() resolves inside the folder it prepares.
        ProgramFolderTest::SetUp();
        QByteArray catalogue;
        for (const Picture& p : pictures) {
            const QString file = QStringLiteral("pic%1.png").arg(p.width);
            QImage image(p.width, 10, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            // mkpath also succeeds when the folder already exists, so repeating it for each
            // picture is harmless.
            ASSERT_TRUE(QDir().mkpath(data()));
            ASSERT_TRUE(image.save(QDir(data()).filePath(file)));
            // Each catalogue line is "file,key" encoded in code page 932 and ended by CRLF, e.g.
            // "pic16.png,ミレーナ".
            catalogue += cp932::encode(file + QLatin1Char(',') + QString::fromUtf16(p.key)) + "\r\n";
        }
        ASSERT_TRUE(testutil::writeFile(QDir(data()).filePath(QStringLiteral("ImgData.txt")), catalogue));
    }
    void TearDown() override
    {
        // Screens are closed and deferred deletes run before the folder is removed, so no widget
        // of this test remains for the next one.
        forms::navigator().closeAll();
        testutil::flushDeletes();
        ProgramFolderTest::TearDown();
    }
    QString data() const { return at(QStringLiteral("data")); }
    void writeMarker()
    {
        // A 32x32 magenta ICO; tests compare a tile icon's centre pixel with this colour.
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::magenta);
        ASSERT_TRUE(icon.save(QDir(data()).filePath(QStringLiteral("mirufone.ico")), "ICO"));
    }
    frmCharactor* openScreen()
    {
        // QTest key events go to the active window, so the screen must become active first; on
        // failure the test is marked failed, but the form is still returned.
        auto* form = qobject_cast<frmCharactor*>(testutil::open(ScreenId::Charactor));
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form)) << "the impression screen never became active";
        return form;
    }
};

} // namespace

// Five presses, including the same tile twice in a row, must leave exactly that tile marked each
// time; ten beeps means two per press.
TEST_F(CharactorPictures, MarkerMovesToThePressedTileAndOnlyOneCarriesIt)
{
    writeMarker();
    testutil::SeamRecorder seams;
    frmCharactor* form = openScreen();
    for (const char* name : {"cmdCitrus", "Command4", "Command9", "Command4", "Command4"}) {
        SCOPED_TRACE(name);
        testutil::click(tile(name));
        EXPECT_EQ(marked(), QStringList{QString::fromLatin1(name)});
        EXPECT_EQ(form->lastTile(), tile(name));
        // The centre pixel is checked to show that the tile's icon is the marker file, not just
        // any icon.
        EXPECT_EQ(tile(name)->icon().pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::magenta));
    }
    EXPECT_TRUE(seams.warnings.isEmpty()); // not even for the first press, with no tile before it
    EXPECT_EQ(seams.beeps, 10);
}

// Pressing a tile selects its first base and previews its picture: cmdCitrus shows フェリータ (14 wide)
// and Command4 shows ヴェリーナ (21 wide).
TEST_F(CharactorPictures, TilePressShowsTheFirstBase)
{
    writeMarker();
    openScreen();
    testutil::click(tile("cmdCitrus"));
    EXPECT_EQ(preview(), pictureOf(u"フェリータ"));
    testutil::click(tile("Command4"));
    EXPECT_EQ(preview(), pictureOf(u"ヴェリーナ"));
    EXPECT_TRUE(control<QLabel>("SelImage")->isVisible());
}

// Clicking in either list shows that entry's picture and clears the other list's selection; losing
// focus clears the selection but not the picture.
TEST_F(CharactorPictures, PerfumeThenBaseClickAndThePreviewKeepsTheLastPicture)
{
    writeMarker();
    testutil::SeamRecorder seams;
    openScreen();
    testutil::click(tile("Command4"));
    QListWidget* bases = list("List1");
    QListWidget* perfumes = list("List2");

    // The perfume's picture; List1's selection cleared from code shows nothing of its own.
    clickEntry(perfumes, 2);
    EXPECT_EQ(preview(), pictureOf(u"Dolce Vita"));
    EXPECT_EQ(selected(perfumes), QStringLiteral("Dolce Vita"));
    EXPECT_EQ(selected(bases), QString());

    // Focus leaving the perfume list takes its selection, not the picture.
    QTest::keyClick(perfumes, Qt::Key_Tab);
    EXPECT_FALSE(perfumes->hasFocus());
    EXPECT_EQ(selected(perfumes), QString());
    EXPECT_EQ(preview(), pictureOf(u"Dolce Vita"));

    clickEntry(perfumes, 1);
    EXPECT_EQ(preview(), pictureOf(u"Opium"));
    clickEntry(bases, 2);
    // Base entries read "(NN) name", the form that BaseEntry produces.
    EXPECT_EQ(selected(bases), QStringLiteral("(16) ミレーナ"));
    EXPECT_EQ(selected(perfumes), QString());
    EXPECT_EQ(preview(), pictureOf(u"ミレーナ"));

    // The same entry again shows the same picture again.
    clickEntry(bases, 2);
    EXPECT_EQ(preview(), pictureOf(u"ミレーナ"));
    EXPECT_EQ(selected(bases), QStringLiteral("(16) ミレーナ"));

    // An entry the catalogue does not know leaves the preview empty, quietly.
    clickEntry(bases, 0); // (12) ヴェリーナ has a picture, (23) ノワゼル none
    clickEntry(bases, 1);
    // A null pixmap here means the unknown entry cleared the previous picture rather than leaving
    // it.
    EXPECT_TRUE(control<QLabel>("SelImage")->pixmap().isNull());
    EXPECT_TRUE(seams.warnings.isEmpty());
}

// Arrow keys move the base selection and update the preview, and a press below a list's entries
// focuses that list without changing its selection.
TEST_F(CharactorPictures, KeysChooseEntriesAndAPressBelowThemKeepsTheSelection)
{
    openScreen();
    testutil::click(tile("Command4"));
    QListWidget* bases = list("List1");
    clickEntry(bases, 0);
    QTest::keyClick(bases, Qt::Key_Down);
    QTest::keyClick(bases, Qt::Key_Down);
    EXPECT_EQ(selected(bases), QStringLiteral("(16) ミレーナ"));
    EXPECT_EQ(preview(), pictureOf(u"ミレーナ"));

    QListWidget* perfumes = list("List2");
    // Three pixels above the viewport's bottom edge lies below the entries, so the press hits no
    // item.
    QTest::mouseClick(perfumes->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(5, perfumes->viewport()->height() - 3));
    EXPECT_TRUE(perfumes->hasFocus());
    QTest::keyClick(perfumes, Qt::Key_Down);
    // With nothing selected, Down selects the perfume list's first entry, and the base selection
    // is cleared.
    EXPECT_EQ(selected(perfumes), QStringLiteral("Chanel No.5"));
    EXPECT_EQ(selected(bases), QString());

    clickEntry(bases, 2);
    QTest::mouseClick(bases->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, bases->viewport()->height() - 3));
    EXPECT_TRUE(bases->hasFocus());
    EXPECT_EQ(selected(bases), QStringLiteral("(16) ミレーナ"));
    EXPECT_EQ(preview(), pictureOf(u"ミレーナ"));
}

// No picture is cached between loads: each press or click that loads the broken file adds exactly
// one warning, even when the same entry is clicked twice.
TEST_F(CharactorPictures, EachPressOrClickLoadsItsPictureOnce)
{
    // A picture that cannot be read brings one warning per load.
    QByteArray catalogue = cp932::encode(QStringLiteral("broken.gif,ノワゼル\r\nbroken.gif,Coco\r\n"));
    QFile file(QDir(data()).filePath(QStringLiteral("ImgData.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The two broken entries go after the fixture's lines, so every key that already had a picture
    // keeps it.
    catalogue = file.readAll() + catalogue;
    file.close();
    ASSERT_TRUE(testutil::writeFile(file.fileName(), catalogue));
    ASSERT_TRUE(testutil::writeFile(QDir(data()).filePath(QStringLiteral("broken.gif")), "no picture"));

    testutil::SeamRecorder seams;
    openScreen();
    testutil::click(tile("Command9")); // first base (23) ノワゼル
    EXPECT_EQ(seams.warnings.size(), 1);
    // The warning's title is recorded with it; only the first title is checked.
    EXPECT_EQ(seams.titles.value(0), QStringLiteral("ミルフォーネ"));
    clickEntry(list("List2"), 1); // Coco
    EXPECT_EQ(seams.warnings.size(), 2);
    clickEntry(list("List2"), 1); // the same entry again
    EXPECT_EQ(seams.warnings.size(), 3);
    clickEntry(list("List1"), 0);
    EXPECT_EQ(seams.warnings.size(), 4);
    // Only the single tile press beeps, twice; the list clicks add no beeps.
    EXPECT_EQ(seams.beeps, 2);
    EXPECT_TRUE(control<QLabel>("SelImage")->pixmap().isNull());
}

// The return button (Command10) clears the marker and lastTile, and the next visit opens with
// empty lists and no picture.
TEST_F(CharactorPictures, ReturnClearsTheMarkerAndTheNextVisitStartsWithout)
{
    writeMarker();
    QPointer<frmCharactor> form = openScreen();
    testutil::click(tile("Command7"));
    QPointer<QAbstractButton> pressed = tile("Command7");
    ASSERT_FALSE(pressed->icon().isNull());
    testutil::click(control<QAbstractButton>("Command10"));
    // The QPointer would be null if the click had deleted the form; the form must survive so that
    // lastTile can be read.
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(form->lastTile(), nullptr);
    EXPECT_TRUE(pressed->icon().isNull());
    // Runs the deferred deletes of the closed screen, so openScreen builds a new form rather than
    // showing the old one.
    testutil::flushDeletes();

    form = openScreen();
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_EQ(form->lastTile(), nullptr);
    EXPECT_EQ(list("List1")->count(), 0);
    EXPECT_EQ(list("List2")->count(), 0);
    EXPECT_TRUE(control<QLabel>("SelImage")->pixmap().isNull());
}

// With no mirufone.ico the press still fills both lists, beeps twice, records the tile and selects
// the first base; only the marker is missing.
TEST_F(CharactorPictures, WithoutTheMarkerFileThePressStillCompletes)
{
    testutil::SeamRecorder seams;
    frmCharactor* form = openScreen();
    testutil::click(tile("cmdCitrus"));
    EXPECT_EQ(list("List1")->count(), 3);
    EXPECT_EQ(list("List2")->count(), 3);
    EXPECT_EQ(seams.beeps, 2);
    EXPECT_EQ(form->lastTile(), tile("cmdCitrus"));
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_EQ(selected(list("List1")), QStringLiteral("(14) フェリータ"));
    EXPECT_EQ(preview(), pictureOf(u"フェリータ"));
}

TEST_F(CharactorPictures, AMarkerThatIsNoPictureWarnsOnceAndThePressCompletes)
{
    // The marker file exists but cannot be read as an image.
    ASSERT_TRUE(testutil::writeFile(QDir(data()).filePath(QStringLiteral("mirufone.ico")), "not a picture"));
    testutil::SeamRecorder seams;
    frmCharactor* form = openScreen();
    testutil::click(tile("Command2"));
    EXPECT_EQ(seams.warnings.size(), 1);
    EXPECT_EQ(seams.beeps, 2);
    EXPECT_EQ(list("List2")->count(), 3);
    EXPECT_EQ(form->lastTile(), tile("Command2"));
    EXPECT_TRUE(marked().isEmpty());
    // The press still ends with the first base selected, here (04) ロゼッタナ for Command2.
    EXPECT_EQ(selected(list("List1")), QStringLiteral("(04) ロゼッタナ"));
}

// The lists answer the left button only, and a modifier key makes no other
// click of it: no press can leave them in a state a plain click could not.
TEST_F(CharactorPictures, OnlyAPlainLeftClickChoosesAnEntry)
{
    writeMarker();
    testutil::SeamRecorder seams;
    openScreen();
    testutil::click(tile("Command4"));
    QListWidget* bases = list("List1");
    QListWidget* perfumes = list("List2");
    clickEntry(perfumes, 2);
    ASSERT_EQ(selected(perfumes), QStringLiteral("Dolce Vita"));
    ASSERT_EQ(preview(), pictureOf(u"Dolce Vita"));

    // The centre of a row's visual rectangle, the same point that clickEntry uses.
    auto centre = [](QListWidget* l, int row) { return l->visualItemRect(l->item(row)).center(); };
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        for (QListWidget* l : {bases, perfumes}) {
            // A press and release on row 1 and a double-click on row 0, with each non-left button
            // on both lists, must change neither selection nor the preview.
            QTest::mousePress(l->viewport(), button, {}, centre(l, 1));
            QTest::mouseRelease(l->viewport(), button, {}, centre(l, 1));
            QTest::mouseDClick(l->viewport(), button, {}, centre(l, 0));
        }
        EXPECT_EQ(selected(bases), QString());
        EXPECT_EQ(selected(perfumes), QStringLiteral("Dolce Vita"));
        EXPECT_EQ(preview(), pictureOf(u"Dolce Vita"));
    }

    // Ctrl on the selected entry keeps it; on another it is a plain click.
    QTest::mouseClick(perfumes->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(perfumes, 2));
    EXPECT_EQ(selected(perfumes), QStringLiteral("Dolce Vita"));
    EXPECT_EQ(preview(), pictureOf(u"Dolce Vita"));
    QTest::mouseClick(bases->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(bases, 2));
    EXPECT_EQ(selected(bases), QStringLiteral("(16) ミレーナ"));
    EXPECT_EQ(selected(perfumes), QString());
    EXPECT_EQ(preview(), pictureOf(u"ミレーナ"));
    // A Ctrl-click on the now-selected base keeps it selected, as it did for the perfume, and no
    // step raises a warning.
    QTest::mouseClick(bases->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(bases, 2));
    EXPECT_EQ(selected(bases), QStringLiteral("(16) ミレーナ"));
    EXPECT_TRUE(seams.warnings.isEmpty());
}
