/*
 * Tests ShowPicture, which finds a picture file through the installation's locator, decodes it and
 * hands it to a control according to the control's kind. The fixture builds a window with a label
 * SelImage, a label Picture2 and a tool button Command1, placed in twips; tests add other widgets
 * as needed. Pictures are made in memory: drawn images saved by Qt's writers, a GIF built by hand,
 * and a bitmap header with no pixels. SelImage is resized to the picture's proportions at its own
 * height and shown, while the other controls only receive the picture. Warnings go through the
 * program's seams and are recorded by a SeamRecorder; an unreadable picture also empties
 * DataFolder.
 */
#include "media/showpicture.h"

#include "forms/seams.h"
#include "forms/twips.h"
#include "support/installation.h"
#include "support/testutil.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QtEndian>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QImage drawn(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, Qt::blue);
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. A
    // format Qt cannot write gives empty bytes and a failure here.
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

void appendLe16(QByteArray& b, int v)
{
    // Low byte first, as GIF stores its 16-bit fields; only the low 16 bits of v are kept.
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

// Qt reads GIF but does not write it: a two-colour GIF made by hand. Every
// pixel code follows a clear code, so the code width stays at three bits.
QByteArray gif(int w, int h)
{
    QByteArray b("GIF89a");
    appendLe16(b, w);
    appendLe16(b, h);
    b.append("\x80\x00\x00", 3);                 // global table of 2 colours
    b.append("\xFF\x00\x00\x00\x00\xFF", 6);     // red, blue
    // ',' starts the image descriptor: position 0,0, the full size, and a zero flags byte with no
    // local table and no interlace.
    b.append(',');
    appendLe16(b, 0);
    appendLe16(b, 0);
    appendLe16(b, w);
    appendLe16(b, h);
    b.append('\0');
    // A minimum code size of 2 makes the clear code 4 and the end code 5, so every code fits in 3
    // bits as long as the table does not grow.
    b.append('\x02');                            // minimum code size
    QByteArray data;
    quint32 acc = 0;
    int bits = 0;
    auto code = [&](int c) {
        // Codes are packed least significant bit first, as GIF requires, and each full byte is
        // moved out as soon as 8 bits gather.
        acc |= quint32(c) << bits;
        bits += 3;
        while (bits >= 8) {
            data.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    // Each pixel costs two 3-bit codes, a clear and then colour index 0. gif(40, 20) makes 1600
    // codes plus the end code, 4803 bits: 600 full bytes with 3 bits left over.
    for (int i = 0; i < w * h; ++i) {
        code(4); // clear
        code(0);
    }
    code(5); // end
    // The leftover bits go out in one last byte, so 40 by 20 gives 601 data bytes.
    if (bits > 0)
        data.append(char(acc & 0xFF));
    // Data goes in sub-blocks of at most 255 bytes, each led by its length: 601 bytes become 255,
    // 255 and 91.
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        b.append(char(block.size()));
        b.append(block);
    }
    // A zero-length block ends the image data, and ';' ends the file.
    b.append('\0');
    b.append(';');
    return b;
}

// A bitmap header that claims a huge picture and holds no pixels.
QByteArray hugeBmp(int w, int h)
{
    // 54 bytes are a 14-byte file header plus a 40-byte info header, so the pixel-data offset
    // written at 10 points at the end of the buffer.
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(54, b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    // Width and height go at 18 and 22, then one plane and 24 bits per pixel. The huge case thus
    // promises 50000 by 50000 pixels in a file that ends right after the header.
    qToLittleEndian<qint32>(w, b.data() + 18);
    qToLittleEndian<qint32>(h, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(24, b.data() + 28);
    return b;
}

class ShowPictureTest : public testutil::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        window = std::make_unique<QWidget>();
        window->setObjectName(u"frmTest"_s);
        window->resize(800, 600);
        image = new QLabel(window.get());
        image->setObjectName(u"SelImage"_s);
        // Geometry is given in twips as left, top, width, height. The scaled-mode tests expect
        // left, top and the 1500 height to stay.
        forms::setTwipsGeometry(image, 600, 900, 2000, 1500);
        box = new QLabel(window.get());
        box->setObjectName(u"Picture2"_s);
        forms::setTwipsGeometry(box, 300, 450, 1200, 900);
        button = new QToolButton(window.get());
        button->setObjectName(u"Command1"_s);
        forms::setTwipsGeometry(button, 3000, 300, 900, 900);
        window->show();
    }
    void TearDown() override
    {
        // The window owns the labels and the button, so resetting it deletes them; the raw
        // pointers are not to be used after this. It runs before the base TearDown.
        window.reset();
        ProgramFolderTest::TearDown();
    }
    std::unique_ptr<QWidget> window;
    QLabel* image = nullptr;
    QLabel* box = nullptr;
    QToolButton* button = nullptr;
    testutil::SeamRecorder seams;
};

} // namespace

TEST_F(ShowPictureTest, ScaledModeFollowsThePicturesProportionsAtTheControlsHeight)
{
    struct Case {
        const char* name;
        QString file;
        QByteArray bytes;
        int width; // twips, at a height of 1500
    } cases[] = {
        {"GIF twice as wide as high", u"a.gif"_s, gif(40, 20), 3000},
        {"JPEG twice as wide as high", u"a.jpg"_s, encoded(drawn(60, 30), "JPEG"), 3000},
        {"bitmap as high as the control", u"a.bmp"_s, encoded(drawn(50, 100), "BMP"), 750},
        {"icon, square", u"a.ico"_s, encoded(drawn(32, 32), "ICO"), 1500},
        {"PNG under a JPEG name", u"png.jpg"_s, encoded(drawn(30, 10), "PNG"), 4500},
        {"width not a whole pixel", u"b.gif"_s, gif(7, 3), 3495}, // 1500 * 7 / 3 = 3500 -> 233 px
    };
    // Width is the 1500 height times the picture's width over its height, then turned into whole
    // pixels at 15 twips each, rounding down. 7 by 3 gives 1500 * 7 / 3 = 3500 twips, 233 pixels,
    // 3495 twips. In the PNG case the content, not the extension, decides the format.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(u"pics/"_s + c.file, c.bytes);
        // Geometry is reset and the label hidden before each case, so each width starts from 2000
        // and the test sees that ShowPicture shows the label again.
        forms::setTwipsGeometry(image, 600, 900, 2000, 1500);
        image->hide();
        media::ShowPicture(installation(), image, c.file);
        EXPECT_FALSE(image->pixmap().isNull());
        EXPECT_TRUE(image->hasScaledContents());
        EXPECT_TRUE(image->isVisible()) << "shown even when hidden before";
        EXPECT_EQ(testutil::twipsGeometry(image), QRect(600, 900, c.width, 1500));
    }
    EXPECT_TRUE(seams.warnings.isEmpty());
    // All files lie under pics, so the searches leave DataFolder there.
    EXPECT_EQ(installation().DataFolder, at(u"pics"_s));
}

TEST_F(ShowPictureTest, WidthFollowsTheLatestPictureLoadedAfresh)
{
    put(u"p.gif"_s, gif(40, 20));
    media::ShowPicture(installation(), image, u"p.gif"_s);
    EXPECT_EQ(testutil::twipsGeometry(image), QRect(600, 900, 3000, 1500));
    put(u"p.gif"_s, gif(10, 30)); // same name, new picture: nothing is cached
    media::ShowPicture(installation(), image, u"p.gif"_s);
    // 1500 * 10 / 30 = 500 twips, which is 33 pixels, which is 495 twips.
    EXPECT_EQ(testutil::twipsGeometry(image), QRect(600, 900, 495, 1500)); // 500 -> 33 px
    EXPECT_EQ(image->pixmap().size(), QSize(10, 30));
}

TEST_F(ShowPictureTest, EmptyNameOnlyClears)
{
    put(u"p.gif"_s, gif(40, 20));
    media::ShowPicture(installation(), image, u"p.gif"_s);
    media::ShowPicture(installation(), box, u"p.gif"_s);
    media::ShowPicture(installation(), button, u"p.gif"_s);
    const QRect imageGeometry = image->geometry();
    // DataFolder is emptied so any search would set it again; if it stays empty, the empty name
    // skipped the locator.
    installation().DataFolder.clear();
    for (QWidget* w : {static_cast<QWidget*>(image), static_cast<QWidget*>(box), static_cast<QWidget*>(button)})
        media::ShowPicture(installation(), w, QString());
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_TRUE(box->pixmap().isNull());
    EXPECT_TRUE(button->icon().isNull());
    // Clearing keeps SelImage's width from the last picture; only the content goes.
    EXPECT_EQ(image->geometry(), imageGeometry);
    EXPECT_EQ(installation().DataFolder, QString()) << "no search";
    EXPECT_TRUE(seams.warnings.isEmpty());
}

TEST_F(ShowPictureTest, PlainModeOnlyHandsOverThePicture)
{
    put(u"wall.bmp"_s, encoded(drawn(120, 45), "BMP"));
    put(u"mark.ico"_s, encoded(drawn(16, 16), "ICO"));
    QWidget* area = new QWidget(window.get());
    area->setObjectName(u"Picture3"_s);
    // A plain widget with a QPixmap-typed "picture" property takes the picture through that
    // property.
    area->setProperty("picture", QPixmap());
    box->hide();
    const QRect boxGeometry = box->geometry(), buttonGeometry = button->geometry();

    media::ShowPicture(installation(), box, u"wall.bmp"_s);
    media::ShowPicture(installation(), button, u"mark.ico"_s);
    media::ShowPicture(installation(), area, u"wall.bmp"_s);

    EXPECT_EQ(box->pixmap().size(), QSize(120, 45));
    EXPECT_EQ(box->geometry(), boxGeometry);
    // box stays hidden and keeps its size: plain mode neither shows nor resizes.
    EXPECT_TRUE(box->isHidden()) << "visibility is the control's own";
    EXPECT_FALSE(box->hasScaledContents());
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->geometry(), buttonGeometry);
    EXPECT_EQ(area->property("picture").value<QPixmap>().size(), QSize(120, 45));
    EXPECT_TRUE(seams.warnings.isEmpty());
}

TEST_F(ShowPictureTest, FileNotFoundClearsWithoutMessage)
{
    put(u"p.gif"_s, gif(40, 20));
    media::ShowPicture(installation(), image, u"p.gif"_s);
    media::ShowPicture(installation(), box, u"p.gif"_s);
    const QRect imageGeometry = image->geometry();
    media::ShowPicture(installation(), image, u"missing.gif"_s);
    media::ShowPicture(installation(), box, u"missing.gif"_s);
    // A name reaching outside the data folders counts as not found too.
    media::ShowPicture(installation(), image, u"../p.gif"_s);
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_TRUE(box->pixmap().isNull());
    EXPECT_EQ(image->geometry(), imageGeometry);
    EXPECT_TRUE(image->isVisible());
    EXPECT_TRUE(seams.warnings.isEmpty());
    // A file that is not found leaves DataFolder at the program folder, unlike an unreadable
    // picture.
    EXPECT_EQ(installation().DataFolder, programFolder()) << "kept";
}

TEST_F(ShowPictureTest, UnreadablePictureWarnsOnceAndEmptiesDataFolder)
{
    struct Case {
        const char* name;
        QString file;
        QByteArray bytes;
    } cases[] = {
        {"text under a picture name", u"bad.jpg"_s, "not a picture\r\n"},
        {"empty file", u"empty.gif"_s, QByteArray()},
        {"truncated GIF", u"cut.gif"_s, gif(40, 20).left(20)},
        {"huge bitmap", u"huge.bmp"_s, hugeBmp(50000, 50000)},
    };
    QString dataFolderAtWarning;
    // The hook replaces the recorder's own. It keeps the title and text and notes DataFolder at
    // the moment of the warning.
    testutil::program().seams.setWarningHook([&](QWidget* parent, const QString& title, const QString& text) {
        seams.titles << title;
        seams.warnings << text;
        dataFolderAtWarning = installation().DataFolder;
        EXPECT_EQ(parent, window.get());
    });
    for (QWidget* target : {static_cast<QWidget*>(image), static_cast<QWidget*>(box)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(target->objectName().toStdString() + " " + c.name);
            put(u"pics/"_s + c.file, c.bytes);
            // good.gif is shown first in each round. That gives the target a picture to lose, and
            // its search sets DataFolder to pics again after the last round emptied it.
            put(u"pics/good.gif"_s, gif(40, 20));
            media::ShowPicture(installation(), target, u"good.gif"_s);
            const QRect geometry = target->geometry();
            seams.warnings.clear();
            seams.titles.clear();

            media::ShowPicture(installation(), target, c.file);

            // A separate reader on the same file gives the expected text, since the warning
            // carries the image reader's error string as it is.
            QImageReader reader(at(u"pics/"_s + c.file));
            EXPECT_TRUE(reader.read().isNull());
            EXPECT_EQ(seams.warnings, QStringList{reader.errorString()});
            EXPECT_EQ(seams.titles, QStringList{u"ミルフォーネ"_s});
            // The warning is raised while DataFolder still points at pics, and only afterwards is
            // it emptied.
            EXPECT_EQ(dataFolderAtWarning, at(u"pics"_s));
            EXPECT_EQ(installation().DataFolder, QString());
            EXPECT_TRUE(qobject_cast<QLabel*>(target)->pixmap().isNull());
            EXPECT_EQ(target->geometry(), geometry);
            EXPECT_TRUE(target->isVisible());
        }
    }
}

TEST_F(ShowPictureTest, ControlThatCannotShowAPictureWarns)
{
    put(u"p.gif"_s, gif(40, 20));
    QWidget plain(window.get());
    plain.setObjectName(u"Frame1"_s);
    QToolButton imageButton(window.get());
    imageButton.setObjectName(u"cmdImage"_s);
    // A plain widget without a picture property cannot take the picture and warns once.
    media::ShowPicture(installation(), &plain, u"p.gif"_s);
    EXPECT_EQ(seams.warnings.size(), 1);
    // A tool button named cmdImage warns as well, unlike Command1 in the plain-mode test.
    media::ShowPicture(installation(), &imageButton, u"p.gif"_s);
    EXPECT_EQ(seams.warnings.size(), 2);
    // A failed hand-over empties DataFolder, as an unreadable picture does.
    EXPECT_EQ(installation().DataFolder, QString());
}
