// mirufone-sampledata FOLDER: writes the sample installation that ships beside
// the program: the two catalogue files, one picture per fragrance, the lucky
// draw's wall and the tile marker. Everything is drawn here, so the output is
// the same on every run.
#include "character/builtin.h"
#include "forms/art.h"
#include "media/cp932.h"
#include "media/fieldreader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>

using media::FieldReader;
using namespace Qt::StringLiterals;

namespace {

constexpr QSize kBaseSize(400, 300);
constexpr QSize kPerfumeSize(320, 240);
constexpr QSize kWallSize(400, 340);
constexpr int kJpegQuality = 85;

// A few pictures are bitmaps, so that an installation shows more than one format.
bool isBitmap(bool base, int number)
{
    return (base && number == 20) || (!base && number == 10);
}

// Keys that must differ from the catalogue's spelling: the catalogue writes
// "E.D.Issey \"" and "Anais Anais", the impression tiles "E.D. Issey" and
// "Anais"; one key that both spellings contain serves both.
QString perfumeKey(int base, const QString& catalogueName)
{
    if (base == 3)
        return u"Issey"_s;
    if (base == 8)
        return u"Anais"_s;
    return catalogueName.trimmed();
}

// The perfume as a person would read it on the picture.
QString perfumeTitle(int base, const QString& catalogueName)
{
    if (base == 3)
        return u"E.D. Issey"_s;
    return catalogueName.trimmed();
}

QFont face(int pixels, bool bold = true)
{
    QFont f;
    f.setFamilies({u"IPAPGothic"_s, u"IPAGothic"_s, u"Noto Sans CJK JP"_s});
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Draws text centred in box, at the largest size up to `pixels` that fits on one line.
void fitted(QPainter& p, const QRectF& box, const QString& text, int pixels, bool bold = true)
{
    QFont f = face(pixels, bold);
    while (f.pixelSize() > 8 && QFontMetrics(f).horizontalAdvance(text) > box.width())
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.drawText(box, Qt::AlignCenter, text);
}

// A soft pastel colour per fragrance, spread round the colour wheel.
QColor hueOf(int number, int saturation, int value)
{
    return QColor::fromHsv(((number - 1) * 15 + 330) % 360, saturation, value);
}

QImage baseImage(int number, const QString& name, const QString& perfume)
{
    QImage img(kBaseSize, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF all(QPointF(0, 0), kBaseSize);

    QLinearGradient sky(0, 0, 0, kBaseSize.height());
    sky.setColorAt(0, hueOf(number, 40, 255));
    sky.setColorAt(1, hueOf(number, 110, 235));
    p.fillRect(all, sky);

    // Floating bubbles, placed by the number so every picture differs a little.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        const double x = 40 + std::fmod((number * 53.0 + i * 97.0), 330.0);
        const double y = 30 + std::fmod((number * 31.0 + i * 71.0), 240.0);
        const double r = 14 + (number * 7 + i * 11) % 26;
        QRadialGradient bubble(QPointF(x - r / 3, y - r / 3), r);
        bubble.setColorAt(0, QColor(255, 255, 255, 150));
        bubble.setColorAt(1, QColor(255, 255, 255, 30));
        p.setBrush(bubble);
        p.drawEllipse(QPointF(x, y), r, r);
    }

    // A white card carries the number and the name.
    const QRectF card(30, 28, 340, 244);
    p.setBrush(QColor(255, 255, 255, 215));
    p.setPen(QPen(hueOf(number, 160, 170), 3));
    p.drawRoundedRect(card, 22, 22);

    p.setPen(hueOf(number, 200, 150));
    fitted(p, QRectF(card.left(), 34, card.width(), 96), QString::asprintf("%02d", number), 92);
    p.setPen(QColor(40, 40, 60));
    fitted(p, QRectF(card.left() + 12, 132, card.width() - 24, 70), name, 52);
    p.setPen(QColor(90, 90, 110));
    fitted(p, QRectF(card.left() + 12, 206, card.width() - 24, 26), u"Fragrance Base No.%1"_s.arg(number, 2, 10, QChar(u'0')), 20, false);
    fitted(p, QRectF(card.left() + 12, 234, card.width() - 24, 24), u"≈ "_s + perfume, 17, false);
    return img;
}

QImage perfumeImage(int number, const QString& title, const QString& baseDisplay)
{
    QImage img(kPerfumeSize, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QRectF all(QPointF(0, 0), kPerfumeSize);

    QLinearGradient velvet(0, 0, kPerfumeSize.width(), kPerfumeSize.height());
    velvet.setColorAt(0, hueOf(number, 150, 120));
    velvet.setColorAt(1, hueOf(number, 200, 60));
    p.fillRect(all, velvet);

    // A thin gold frame and the shop's bottle.
    p.setPen(QPen(QColor(230, 200, 120), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(all.adjusted(8, 8, -8, -8), 12, 12);
    p.drawPixmap(QRectF(kPerfumeSize.width() / 2.0 - 28, 22, 56, 56), forms::art::bottle(56), QRectF(0, 0, 56, 56));

    p.setPen(Qt::white);
    fitted(p, QRectF(20, 86, kPerfumeSize.width() - 40, 70), title, 48);
    p.setPen(QColor(240, 220, 160));
    fitted(p, QRectF(20, 160, kPerfumeSize.width() - 40, 30), u"No.%1"_s.arg(number, 2, 10, QChar(u'0')), 26);
    p.setPen(QColor(230, 230, 240));
    fitted(p, QRectF(20, 192, kPerfumeSize.width() - 40, 26), u"類似ベース  "_s + baseDisplay, 18, false);
    return img;
}

// A stage curtain with soft folds and a scalloped pelmet.
QImage wallImage()
{
    QImage img(kWallSize, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = kWallSize.width(), h = kWallSize.height();
    for (int x = 0; x < w; ++x) {
        const double fold = 0.5 + 0.5 * std::cos(x * 2 * M_PI / 40.0);
        const double light = 0.55 + 0.45 * fold;
        QLinearGradient drape(0, 0, 0, h);
        drape.setColorAt(0, QColor::fromRgbF(0.62 * light, 0.10 * light, 0.28 * light));
        drape.setColorAt(1, QColor::fromRgbF(0.42 * light, 0.05 * light, 0.22 * light));
        p.fillRect(QRectF(x, 0, 1, h), drape);
    }
    QPainterPath pelmet;
    pelmet.moveTo(0, 0);
    pelmet.lineTo(w, 0);
    pelmet.lineTo(w, 44);
    for (int i = 8; i > 0; --i) {
        const double right = i * w / 8.0, left = (i - 1) * w / 8.0;
        pelmet.quadTo((left + right) / 2, 86, left, 44);
    }
    pelmet.closeSubpath();
    QLinearGradient gold(0, 0, 0, 70);
    gold.setColorAt(0, QColor(250, 215, 120));
    gold.setColorAt(1, QColor(185, 135, 40));
    p.setPen(QPen(QColor(120, 80, 20), 1.5));
    p.setBrush(gold);
    p.drawPath(pelmet);
    // Tassels where the scallops meet.
    p.setBrush(QColor(235, 190, 80));
    for (int i = 1; i < 8; ++i)
        p.drawEllipse(QPointF(i * w / 8.0, 50), 5, 7);
    return img;
}

// The tile marker: a small five-petalled flower on a transparent ground.
QImage flowerIcon()
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(16, 16);
    p.setPen(QPen(QColor(170, 40, 100), 1));
    p.setBrush(QColor(250, 120, 180));
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.rotate(i * 72);
        p.drawEllipse(QRectF(-5, -15, 10, 14));
        p.restore();
    }
    p.setPen(QPen(QColor(180, 120, 0), 1));
    p.setBrush(QColor(255, 220, 40));
    p.drawEllipse(QPointF(0, 0), 5, 5);
    return img;
}

bool saveImage(const QImage& image, const QString& path)
{
    QImageWriter writer(path);
    if (path.endsWith(u".jpg"_s)) {
        writer.setFormat("jpeg");
        writer.setQuality(kJpegQuality);
        writer.setOptimizedWrite(true);
    } else if (path.endsWith(u".bmp"_s)) {
        writer.setFormat("bmp");
        // A palette bitmap is a third of the size of a true-colour one.
        return writer.write(image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither));
    } else if (path.endsWith(u".ico"_s)) {
        writer.setFormat("ico");
    }
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

// A field as the reader reads it back: quoted only where plain text would not survive.
QString field(const QString& text)
{
    const bool plainSafe = !text.contains(u',') && !text.contains(u'\r') && !text.contains(u'\n')
        && !text.startsWith(u'"') && text == text.trimmed();
    return plainSafe ? text : u"\""_s + text + u"\""_s;
}

bool writeLines(const QString& path, const QList<QStringList>& records)
{
    QByteArray bytes;
    for (const QStringList& record : records) {
        QStringList fields;
        for (const QString& f : record)
            fields << field(f);
        const QString line = fields.join(u',');
        const QByteArray encoded = cp932::encode(line);
        if (cp932::decode(encoded) != line) {
            std::fprintf(stderr, "not in code page 932: %s\n", qPrintable(line));
            return false;
        }
        bytes += encoded + "\r\n";
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    f.close();

    // Read it back as the program does: every cell must survive unchanged.
    FieldReader reader;
    if (!reader.open(path))
        return false;
    for (const QStringList& record : records)
        for (const QString& expected : record)
            if (reader.atEnd() || reader.readField() != expected) {
                std::fprintf(stderr, "%s does not read back: %s\n", qPrintable(path), qPrintable(expected));
                return false;
            }
    if (!reader.atEnd()) {
        std::fprintf(stderr, "%s reads back with extra fields\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirufone-sampledata FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    auto at = [&folder](const QString& name) { return folder + u'/' + name; };

    const auto& catalogue = character::BuiltInCatalogue();
    QList<QStringList> imgRecords;
    bool ok = true;

    // Records 1 to 24: the bases in base order, for the lucky draw's pick by
    // number. The key is the display name with its number, which both forms
    // on the screens contain ("(01) ルミナーレ" loses its parentheses), and
    // which no other base's text can contain.
    for (int b = 1; b <= character::BaseCount; ++b) {
        const auto& row = catalogue[b - 1];
        const QString file = u"base%1.%2"_s.arg(b, 2, 10, QChar(u'0')).arg(isBitmap(true, b) ? u"bmp"_s : u"jpg"_s);
        ok = saveImage(baseImage(b, character::BaseName(b), perfumeTitle(b, row[1])), at(file)) && ok;
        imgRecords.append({file, row[0]});
    }
    // Then the famous perfumes, numbered by the base they resemble.
    for (int b = 1; b <= character::BaseCount; ++b) {
        const auto& row = catalogue[b - 1];
        const QString file = u"perfume%1.%2"_s.arg(b, 2, 10, QChar(u'0')).arg(isBitmap(false, b) ? u"bmp"_s : u"jpg"_s);
        ok = saveImage(perfumeImage(b, perfumeTitle(b, row[1]), row[0]), at(file)) && ok;
        imgRecords.append({file, perfumeKey(b, row[1])});
    }
    ok = writeLines(at(u"ImgData.txt"_s), imgRecords) && ok;

    QList<QStringList> kosui;
    for (const auto& row : catalogue)
        kosui.append(QStringList(row.begin(), row.end()));
    ok = writeLines(at(u"KosuiDataJN.txt"_s), kosui) && ok;

    ok = saveImage(wallImage(), at(u"Wall.jpg"_s)) && ok;
    ok = saveImage(flowerIcon(), at(u"mirufone.ico"_s)) && ok;
    return ok ? 0 : 1;
}
