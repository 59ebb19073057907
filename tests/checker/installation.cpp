/*
 * Builds the checker's test installation in memory, then writes it out as files. The catalogue
 * lines are the built-in table. Image records 1 to 24 give each base a picture keyed by its
 * display text, and records 25 to 48 give each base's perfume a picture keyed by the perfume name.
 * A small picture is then written for every image line, plus Wall.jpg and mirufone.ico. Tests edit
 * the two lists and call writeCatalogue or writeImages again.
 */
#include "installation.h"

#include "character/builtin.h"
#include "media/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace checkertest {

Installation::Installation()
{
    EXPECT_TRUE(isValid());
    const auto& table = character::BuiltInCatalogue();
    for (const auto& row : table)
        catalogue << QStringList(row.begin(), row.end()).join(u',');
    for (int b = 1; b <= character::BaseCount; ++b)
        images << QStringLiteral("base%1.jpg,%2").arg(b, 2, 10, QLatin1Char('0')).arg(table[b - 1][0]);
    // Keys that suit the catalogue's and the tiles' spellings alike.
    for (int b = 1; b <= character::BaseCount; ++b) {
        QString key = table[b - 1][1];
        // Perfume names containing Issey or starting with Anais are cut to that word.
        if (key.contains(QLatin1String("Issey")))
            key = QStringLiteral("Issey");
        else if (key.startsWith(QLatin1String("Anais")))
            key = QStringLiteral("Anais");
        images << QStringLiteral("perfume%1.bmp,%2").arg(b, 2, 10, QLatin1Char('0')).arg(key);
    }
    writeCatalogue();
    writeImages();
    for (const QString& line : images)
        writePicture(at(line.section(u',', 0, 0)));
    writePicture(at(QStringLiteral("Wall.jpg")));
    writePicture(at(QStringLiteral("mirufone.ico")));
}

void Installation::writeCatalogue() const
{
    ASSERT_TRUE(testutil::writeFile(at(QStringLiteral("KosuiDataJN.txt")), testutil::cp932Lines(catalogue)));
}

void Installation::writeImages() const
{
    ASSERT_TRUE(testutil::writeFile(at(QStringLiteral("ImgData.txt")), testutil::cp932Lines(images)));
}

void Installation::writePicture(const QString& path) const
{
    // The folder is created first, so names with a subfolder, such as data/base01.jpg, can be
    // written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(qRgb(200, 120, 160));
    // With no format given, QImage::save takes the format from the file's suffix.
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

} // namespace checkertest
