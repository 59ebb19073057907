#include "robustness/installation.h"

#include "character/builtin.h"
#include "media/cp932.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>


namespace robust {

void Installation::writeGood()
{
    put(QStringLiteral("ImgData.txt"), cp932::encode(goodImgData()));
    put(QStringLiteral("base.bmp"), bmp(BaseSize, qRgb(200, 40, 40)));
    put(QStringLiteral("perfume.jpg"), jpeg(PerfumeSize, qRgb(40, 40, 200)));
    put(QStringLiteral("Wall.jpg"), jpeg(WallSize, qRgb(40, 160, 40)));
    put(QStringLiteral("mirufone.ico"), ico(MarkerSize, qRgb(200, 0, 200)));
}

QString goodImgData()
{
    QString text;
    for (int b = 1; b <= character::BaseCount; ++b)
        text += QStringLiteral("base.bmp,") + character::BaseName(b) + QStringLiteral("\r\n");
    for (const char* perfume : {"Pleasures", "Alliage", "Coco", "CK-One"})
        text += QStringLiteral("perfume.jpg,") + QLatin1String(perfume) + QStringLiteral("\r\n");
    return text;
}

QString builtInCatalogueText()
{
    QString text;
    for (const character::CatalogueRow& row : character::BuiltInCatalogue()) {
        QStringList cells(row.begin(), row.end());
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text;
}

namespace {

QByteArray encoded(QSize size, QRgb colour, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

void le16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void le32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void be32(QByteArray& out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void pngChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    be32(out, quint32(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    be32(out, crc32(body));
}

// Image data of a GIF frame whose pixels all have palette index `index`:
// codes three bits wide, with a clear code before every second pixel so
// that the code width never grows.
QByteArray gifPixels(int pixels, int index)
{
    constexpr int clear = 4, end = 5;
    QList<int> codes;
    for (int p = 0; p < pixels; ++p) {
        if (p % 2 == 0)
            codes << clear;
        codes << index;
    }
    codes << end;
    QByteArray packed;
    quint32 acc = 0;
    int bits = 0;
    for (int code : codes) {
        acc |= quint32(code) << bits;
        bits += 3;
        while (bits >= 8) {
            packed.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        packed.append(char(acc & 0xFF));
    QByteArray out;
    out.append(char(2)); // minimum code size
    for (qsizetype i = 0; i < packed.size(); i += 255) {
        const QByteArray block = packed.mid(i, 255);
        out.append(char(block.size()));
        out += block;
    }
    out.append(char(0));
    return out;
}

QByteArray gifHead(QSize screen, const QList<QRgb>& colours)
{
    QByteArray out("GIF89a");
    le16(out, quint16(screen.width()));
    le16(out, quint16(screen.height()));
    out.append(char(0xF1)); // global palette of four colours
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 4; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    return out;
}

void gifFrame(QByteArray& out, QSize size, int index)
{
    out += QByteArray::fromHex("21F904"); // graphic control: 1/10 s
    out.append(char(0x04));
    le16(out, 10);
    out.append(char(0));
    out.append(char(0));
    out.append(char(0x2C));
    le16(out, 0);
    le16(out, 0);
    le16(out, quint16(size.width()));
    le16(out, quint16(size.height()));
    out.append(char(0));
    out += gifPixels(size.width() * size.height(), index);
}

} // namespace

QByteArray bmp(QSize size, QRgb colour) { return encoded(size, colour, "BMP"); }
QByteArray jpeg(QSize size, QRgb colour) { return encoded(size, colour, "JPG"); }
QByteArray png(QSize size, QRgb colour) { return encoded(size, colour, "PNG"); }
QByteArray ico(QSize size, QRgb colour) { return encoded(size, colour, "ICO"); }

QByteArray bmpClaiming(QSize size)
{
    QByteArray out("BM");
    le32(out, 54);
    le32(out, 0);
    le32(out, 54);
    le32(out, 40);
    le32(out, quint32(size.width()));
    le32(out, quint32(size.height()));
    le16(out, 1);
    le16(out, 24);
    for (int i = 0; i < 6; ++i)
        le32(out, 0);
    return out;
}

QByteArray pngClaiming(QSize size)
{
    QByteArray out = QByteArray::fromHex("89504E470D0A1A0A");
    QByteArray header;
    be32(header, quint32(size.width()));
    be32(header, quint32(size.height()));
    header += QByteArray::fromHex("0802000000"); // 8-bit RGB
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", qCompress(QByteArray(16, '\0')).mid(4));
    pngChunk(out, "IEND", {});
    return out;
}

QByteArray icoClaiming(QSize size, bool embeddedPng)
{
    QByteArray image;
    if (embeddedPng) {
        image = pngClaiming(size);
    } else {
        le32(image, 40);
        le32(image, quint32(size.width()));
        le32(image, quint32(size.height()) * 2); // the colour and the mask halves
        le16(image, 1);
        le16(image, 32);
        for (int i = 0; i < 6; ++i)
            le32(image, 0);
    }
    QByteArray out;
    le16(out, 0);
    le16(out, 1); // an icon
    le16(out, 1); // one entry
    out.append(char(0)); // 0: 256 or more, the image says how many
    out.append(char(0));
    out.append(char(0));
    out.append(char(0));
    le16(out, 1);
    le16(out, 32);
    le32(out, quint32(image.size()));
    le32(out, 22);
    return out + image;
}

QByteArray gifClaiming(QSize size)
{
    QByteArray out = gifHead(size, {qRgb(255, 0, 0)});
    gifFrame(out, QSize(1, 1), 0);
    out.append(char(0x3B));
    return out;
}

QByteArray animatedGif(QSize size, const QList<QRgb>& frameColours)
{
    QByteArray out = gifHead(size, frameColours);
    // Loops for ever: sub-block of three bytes, loop count 0, terminator.
    out += QByteArray::fromHex("21FF0B") + QByteArray("NETSCAPE2.0") + QByteArray::fromHex("0301000000");
    for (int f = 0; f < frameColours.size(); ++f)
        gifFrame(out, size, f);
    out.append(char(0x3B));
    return out;
}

} // namespace robust
