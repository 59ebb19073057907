#include "forms/art.h"

#include "forms/controls.h"
#include "forms/drawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <memory>

namespace forms::art {

namespace {

qreal& ratioOverride()
{
    static qreal ratio = 0; // 0: follow the screens
    return ratio;
}

// Pictures are kept per key and ratio; ratio 1 under the key alone, which is
// also the name of its resource.
QString storeKey(const QString& key, qreal ratio)
{
    return qFuzzyCompare(ratio, 1.0) ? key : key + QStringLiteral("\x01") + QString::number(ratio, 'g', 6);
}

bool atRatioOne(const QString& storedKey) { return !storedKey.contains(QChar(1)); }

const int IconSizes[] = {16, 24, 32, 48, 64};

// Pictures rendered ahead at build time ship as resources under :/art/, as
// raw premultiplied ARGB with a small header: decoding a compressed picture
// would cost the start-up more than drawing the rest of the menu.
QString resourceName(const QString& key, int iconSize = 0)
{
    return QStringLiteral(":/art/") + key + (iconSize ? QStringLiteral("@%1").arg(iconSize) : QString())
           + QStringLiteral(".argb");
}

struct RawHeader {
    char magic[4];
    quint32 width;
    quint32 height;
};

QPixmap loadRaw(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    RawHeader header;
    if (bytes.size() < qsizetype(sizeof header))
        return {};
    std::memcpy(&header, bytes.constData(), sizeof header);
    const qsizetype pixels = qsizetype(header.width) * header.height;
    if (std::memcmp(header.magic, "ARGB", 4) != 0 || header.width > 4096 || header.height > 4096
        || bytes.size() != qsizetype(sizeof header) + pixels * 4)
        return {};
    QImage image(int(header.width), int(header.height), QImage::Format_ARGB32_Premultiplied);
    std::memcpy(image.bits(), bytes.constData() + sizeof header, size_t(pixels) * 4);
    return QPixmap::fromImage(std::move(image));
}

bool saveRaw(const QString& file, const QPixmap& picture)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    RawHeader header{{'A', 'R', 'G', 'B'}, quint32(image.width()), quint32(image.height())};
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    bool ok = out.write(reinterpret_cast<const char*>(&header), sizeof header) == qint64(sizeof header);
    for (int y = 0; ok && y < image.height(); ++y)
        ok = out.write(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4) == image.width() * 4;
    return ok;
}

} // namespace

qreal drawingRatio()
{
    if (ratioOverride() > 0)
        return ratioOverride();
    if (!qGuiApp)
        return 1.0;
    // Widgets report their ratio in 65536ths, cut short: a picture whose
    // ratio differs from its control's by that rest is copied by the control
    // at every paint to make the two agree.
    const qreal scale = QPaintDevice::devicePixelRatioFScale();
    const qreal ratio = std::floor(qGuiApp->devicePixelRatio() * scale) / scale;
    return qMax<qreal>(ratio, 1.0 / 64);
}

RatioScope::RatioScope(qreal ratio)
    : saved(ratioOverride())
{
    ratioOverride() = ratio > 0 ? ratio : 0;
}

RatioScope::~RatioScope() { ratioOverride() = saved; }

QPixmap cached(const QString& key, const std::function<QPixmap()>& draw)
{
    const QString stored = storeKey(key, drawingRatio());
    const auto make = [&] {
        // The resources hold ratio 1 only; any other ratio is drawn afresh
        // at the device's pixels rather than enlarged.
        const QPixmap ready = atRatioOne(stored) ? loadRaw(resourceName(key)) : QPixmap();
        return ready.isNull() ? draw() : ready;
    };
    Drawing* kept = drawing();
    return kept ? kept->picture(stored, make) : make();
}

bool isReady(const QString& key)
{
    const QString stored = storeKey(key, drawingRatio());
    return atRatioOne(stored) || (drawing() && drawing()->hasPicture(stored));
}

void drawAhead(const QString& key, std::function<QImage()> draw)
{
    Drawing* kept = drawing();
    if (!kept)
        return;
    auto task = std::make_shared<std::packaged_task<QImage()>>(std::move(draw));
    kept->drawAhead(storeKey(key, drawingRatio()), task->get_future());
    // On the application's own threads, which it waits for before it closes.
    QThreadPool::globalInstance()->start([task] { (*task)(); });
}

QIcon cachedIcon(const QString& key, const std::function<QIcon()>& draw)
{
    const QString stored = storeKey(key, drawingRatio());
    const auto make = [&] {
        QIcon icon;
        if (atRatioOne(stored))
            for (int side : IconSizes)
                if (const QPixmap ready = loadRaw(resourceName(key, side)); !ready.isNull())
                    icon.addPixmap(ready);
        return icon.isNull() ? draw() : icon;
    };
    Drawing* kept = drawing();
    return kept ? kept->icon(stored, make) : make();
}

QStringList exportCache(const QString& folder)
{
    QStringList written;
    auto save = [&](const QString& name, const QPixmap& picture) {
        const QString file = QDir(folder).filePath(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (saveRaw(file, picture))
            written << name;
    };
    const Drawing* kept = drawing();
    if (!kept)
        return written;
    for (auto it = kept->pictures().cbegin(); it != kept->pictures().cend(); ++it)
        if (atRatioOne(it.key()))
            save(it.key() + QStringLiteral(".argb"), it.value());
    for (auto it = kept->icons().cbegin(); it != kept->icons().cend(); ++it)
        if (atRatioOne(it.key()))
            for (const QSize& size : it.value().availableSizes())
            if (size.width() == size.height())
                save(it.key() + QStringLiteral("@%1.argb").arg(size.width()), it.value().pixmap(size));
    return written;
}

QSize devicePixels(QSize size)
{
    const qreal ratio = drawingRatio();
    return qFuzzyCompare(ratio, 1.0) ? size : (QSizeF(size) * ratio).toSize();
}

QPixmap canvas(QSize size, const QColor& fill)
{
    QPixmap pm(devicePixels(size));
    pm.setDevicePixelRatio(drawingRatio());
    pm.fill(fill);
    return pm;
}

int fittingPixelSize(const QRect& box, const QString& text, QFont font)
{
    if (font.pixelSize() <= 0)
        font.setPixelSize(qMax(1, qRound(font.pointSizeF() * 96 / 72)));
    auto need = [&] { return QFontMetrics(font).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, text); };
    const QRect first = need();
    if (box.contains(first))
        return font.pixelSize();
    // Text that wraps changes its shape with the size: find the largest size
    // that fits, starting where the text would fit if it shrank in
    // proportion, on its lines as wrapped now or as written, whichever allows
    // more: a short caption wrapped at this size fits on one line at the size
    // it is looked for. Each size tried loads the face anew, which at a
    // display's scale is most of the cost of the lettering.
    const int largest = font.pixelSize() - 1;
    auto share = [&box](const QRect& taken) {
        return std::min(double(box.width()) / std::max(1, taken.width()),
                        double(box.height()) / std::max(1, taken.height()));
    };
    const QRect written = QFontMetrics(font).boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignCenter, text);
    int size = std::clamp(int(font.pixelSize() * std::max(share(first), share(written))), 6, std::max(6, largest));
    auto fits = [&](int size) {
        font.setPixelSize(size);
        return box.contains(need());
    };
    if (fits(size)) {
        while (size < largest && fits(size + 1))
            ++size;
        return size;
    }
    while (size > 6 && !fits(size - 1))
        --size;
    return std::max(6, size - 1);
}

void drawLettering(QPainter& p, const QRect& area, const QString& text, const QColor& colour, QFont font)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect box = area.adjusted(2, 2, -2, -2);
    font.setPixelSize(fittingPixelSize(box, text, font));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
    p.restore();
}

QPixmap lettering(QSize size, const QString& text, const QColor& colour, QFont font,
                  const QColor& background)
{
    QPixmap pm = canvas(size, background);
    QPainter p(&pm);
    drawLettering(p, QRect(QPoint(0, 0), size), text, colour, std::move(font));
    return pm;
}

QPixmap rainbowTitle(QSize size, const QString& text)
{
    QPixmap pm = canvas(size, Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, size.width(), 0);
    const QColor stops[] = {QColor(230, 40, 40), QColor(245, 150, 30), QColor(235, 210, 30),
                            QColor(60, 180, 70), QColor(40, 120, 220), QColor(130, 60, 200)};
    for (int i = 0; i < 6; ++i)
        band.setColorAt(i / 5.0, stops[i]);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    const int inset = size.height() / 8;
    p.drawRoundedRect(QRectF(inset, inset, size.width() - 2 * inset, size.height() - 2 * inset),
                      size.height() / 4.0, size.height() / 4.0);
    QFont font = msPGothic(10, true);
    font.setPixelSize(size.height() / 2);
    p.end();
    const QPixmap words = lettering(size - QSize(4 * inset, 2 * inset), text, Qt::white, font);
    QPainter q(&pm);
    q.drawPixmap(2 * inset, inset, words);
    return pm;
}

QPixmap bottle(int side)
{
    QPixmap pm = canvas(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);
    // Cap, neck and a rounded glass body with pink scent inside.
    p.setPen(QPen(QColor(60, 40, 90), 1));
    p.setBrush(QColor(200, 160, 40));
    p.drawRect(QRectF(12.5, 2.5, 7, 5));
    p.setBrush(QColor(210, 230, 245));
    p.drawRect(QRectF(14.5, 7.5, 3, 4));
    QPainterPath body;
    body.addRoundedRect(QRectF(5.5, 11.5, 21, 18), 6, 6);
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 110, 170));
    p.setClipPath(body);
    p.drawRect(QRectF(5.5, 18, 21, 12));
    p.setClipping(false);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QRectF(9, 14, 4, 6));
    return pm;
}

namespace {

QPixmap drawReturnSign(int side)
{
    QPixmap pm = canvas(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);
    const QPointF diamond[] = {{16, 0.5}, {31.5, 16}, {16, 31.5}, {0.5, 16}};
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(255, 220, 0));
    p.drawPolygon(diamond, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(13.5, 7, 5, 11));
    const QPointF head[] = {{8.5, 17}, {23.5, 17}, {16, 26}};
    p.drawPolygon(head, 3);
    return pm;
}

} // namespace

QIcon appIcon()
{
    return cachedIcon(QStringLiteral("forms/bottle"), [] { return QIcon(bottle(32)); });
}

QIcon returnIcon()
{
    return cachedIcon(QStringLiteral("forms/return"), [] {
        QIcon icon;
        icon.addPixmap(drawReturnSign(32));
        icon.addPixmap(drawReturnSign(16));
        return icon;
    });
}

} // namespace forms::art
