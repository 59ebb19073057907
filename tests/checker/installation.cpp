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
    EXPECT_TRUE(root_.isValid());
    QDir().mkpath(folder());
    const auto& table = character::BuiltInCatalogue();
    for (const auto& row : table)
        catalogue << QStringList(row.begin(), row.end()).join(u',');
    for (int b = 1; b <= character::BaseCount; ++b)
        images << QStringLiteral("base%1.jpg,%2").arg(b, 2, 10, QLatin1Char('0')).arg(table[b - 1][0]);
    // Keys that suit the catalogue's and the tiles' spellings alike.
    for (int b = 1; b <= character::BaseCount; ++b) {
        QString key = table[b - 1][1];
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

QByteArray Installation::cp932Lines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += cp932::encode(line) + "\r\n";
    return bytes;
}

void Installation::writeCatalogue() const
{
    writeBytes(at(QStringLiteral("KosuiDataJN.txt")), cp932Lines(catalogue));
}

void Installation::writeImages() const
{
    writeBytes(at(QStringLiteral("ImgData.txt")), cp932Lines(images));
}

void Installation::writePicture(const QString& path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(qRgb(200, 120, 160));
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

void Installation::writeBytes(const QString& path, const QByteArray& bytes) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void Installation::remove(const QString& relative) const
{
    const QString path = at(relative);
    if (QFileInfo(path).isDir())
        EXPECT_TRUE(QDir(path).removeRecursively());
    else
        EXPECT_TRUE(QFile::remove(path)) << path.toStdString();
}

} // namespace checkertest
