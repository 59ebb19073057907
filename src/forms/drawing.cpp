#include "forms/drawing.h"

#include "forms/pixels.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QScreen>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace forms {
namespace {

// How full the kept looks are, for a long run's memory: off unless asked for.
Q_LOGGING_CATEGORY(lcDrawing, "mirufone.drawing", QtInfoMsg)

Drawing* lent = nullptr;

// Layouts kept: a few hundred a run; emptied in the unlikely case that texts
// keep coming.
constexpr size_t MostTexts = 2048;
// Looks drawn once so far, remembered by their key's hash.
constexpr qsizetype MostDrawnOnce = 4096;
// Pictures made from others: the lucky screen's opening picture and the one
// it ends on.
constexpr size_t MostMade = 2;

qint64 area(const QRect& rect) { return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height(); }

QRgb pixelAt(const QImage& image, int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; }

// How a look of 32-bit pixels is kept: `within` is one pixel value, opaque
// or transparent, but for `box`, so only what lies outside `within` and the
// box need be kept. `within` is empty where the look is kept whole.
struct Split {
    QRect within;
    QRect box;
    QRgb value = 0;

    qint64 filled() const { return area(within) - area(box); }
};

bool plainValue(QRgb value) { return qAlpha(value) == 0 || qAlpha(value) == 255; }

// The rectangle around the centre, as far as the centre's row and column
// reach, that is the centre's value throughout: the inside of a frame.
Split sameInside(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    const QPoint centre(width / 2, height / 2);
    const QRgb value = pixelAt(image, centre.x(), centre.y());
    if (!plainValue(value))
        return {};
    int left = centre.x(), right = centre.x(), top = centre.y(), bottom = centre.y();
    while (left > 0 && pixelAt(image, left - 1, centre.y()) == value)
        --left;
    while (right < width - 1 && pixelAt(image, right + 1, centre.y()) == value)
        ++right;
    while (top > 0 && pixelAt(image, centre.x(), top - 1) == value)
        --top;
    while (bottom < height - 1 && pixelAt(image, centre.x(), bottom + 1) == value)
        ++bottom;
    const QRect inside(QPoint(left, top), QPoint(right, bottom));
    for (int y = top; y <= bottom; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line + left, line + right + 1, [value](QRgb pixel) { return pixel != value; }))
            return {};
    }
    return {inside, {}, value};
}

// The commonest value of the centre's row and column (a face's colour
// around its picture and words), inside its edges, where lines mostly of
// other values are taken off, and the box of everything else there.
Split faceAndBox(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    std::vector<QRgb> cross;
    cross.reserve(size_t(width + height));
    for (int x = 0; x < width; ++x)
        cross.push_back(pixelAt(image, x, height / 2));
    for (int y = 0; y < height; ++y)
        cross.push_back(pixelAt(image, width / 2, y));
    std::sort(cross.begin(), cross.end());
    QRgb value = cross.front();
    qsizetype most = 0;
    for (auto run = cross.begin(); run != cross.end();) {
        const auto end = std::upper_bound(run, cross.end(), *run);
        if (end - run > most) {
            most = end - run;
            value = *run;
        }
        run = end;
    }
    if (!plainValue(value))
        return {};
    // Edges: within a quarter of the look from each side, the lines mostly
    // of other values and all those outside them.
    const auto isOther = [value](QRgb pixel) { return pixel != value; };
    std::vector<int> rowOthers(size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        rowOthers[size_t(y)] = int(std::count_if(line, line + width, isOther));
    }
    const auto edge = [](const std::vector<int>& others, int across, int from, int to) {
        const int reach = (to - from + 1) / 4;
        int first = from, last = to;
        for (int i = from; i < from + reach; ++i)
            if (others[size_t(i)] * 2 > across)
                first = i + 1;
        for (int i = to; i > to - reach; --i)
            if (others[size_t(i)] * 2 > across)
                last = i - 1;
        return std::pair(first, last);
    };
    const auto [top, bottom] = edge(rowOthers, width, 0, height - 1);
    std::vector<int> columnOthers(size_t(width), 0);
    for (int y = top; y <= bottom; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            columnOthers[size_t(x)] += isOther(line[x]);
    }
    const auto [left, right] = edge(columnOthers, bottom - top + 1, 0, width - 1);
    const QRect within(QPoint(left, top), QPoint(right, bottom));
    QRect box;
    for (int y = top; y <= bottom; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const QRgb* first = std::find_if(line + left, line + right + 1, isOther);
        if (first == line + right + 1)
            continue;
        const QRgb* last =
            std::find_if(std::make_reverse_iterator(line + right + 1), std::make_reverse_iterator(first), isOther).base();
        box |= QRect(int(first - line), y, int(last - first), 1);
    }
    return {within, box, value};
}

// The better of the two, where it leaves at least a quarter of the look to a
// fill.
Split splitLook(const QImage& image)
{
    if (image.depth() != 32 || image.width() < 8 || image.height() < 8)
        return {};
    const Split inside = sameInside(image);
    const Split face = faceAndBox(image);
    const Split& best = face.filled() > inside.filled() ? face : inside;
    return best.filled() * 4 >= area(image.rect()) ? best : Split();
}

// The parts of `outer` outside `inner`, which lies within it: above it,
// below it, left and right of it.
QList<QRect> around(const QRect& outer, const QRect& inner)
{
    QList<QRect> parts = {
        QRect(outer.left(), outer.top(), outer.width(), inner.top() - outer.top()),
        QRect(outer.left(), inner.bottom() + 1, outer.width(), outer.bottom() - inner.bottom()),
        QRect(outer.left(), inner.top(), inner.left() - outer.left(), inner.height()),
        QRect(inner.right() + 1, inner.top(), outer.right() - inner.right(), inner.height()),
    };
    parts.removeIf([](const QRect& part) { return part.isEmpty(); });
    return parts;
}

bool samePixels(const QImage& a, const QImage& b)
{
    if (a.cacheKey() == b.cacheKey())
        return true;
    if (a.size() != b.size() || a.format() != b.format() || a.devicePixelRatio() != b.devicePixelRatio())
        return false;
    const size_t row = (size_t(a.width()) * a.depth() + 7) / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), row) != 0)
            return false;
    return true;
}

// A look drawn where it is shown. Drawn or copied, a look lies on its ground.
void drawInPlace(QPainter& painter, const QPointF& at, QSize size, const QColor& ground,
                 const std::function<void(QPainter&)>& draw)
{
    painter.save();
    painter.translate(at);
    if (ground.isValid())
        painter.fillRect(QRect(QPoint(0, 0), size), ground);
    draw(painter);
    painter.restore();
}

// A look drawn as if nothing were kept: straight over what is there.
void drawUnkept(QPainter& painter, const QPointF& at, const std::function<void(QPainter&)>& draw)
{
    painter.save();
    painter.translate(at);
    draw(painter);
    painter.restore();
}

} // namespace

LookKey::LookKey(const char* what)
    : out_(&bytes_, QIODevice::WriteOnly)
{
    out_ << QByteArray(what);
}

LookKey& LookKey::text(const QString& text)
{
    out_ << text;
    return *this;
}

LookKey& LookKey::font(const QFont& font)
{
    out_ << font.key();
    return *this;
}

LookKey& LookKey::colour(const QColor& colour)
{
    out_ << colour.isValid() << quint64(colour.rgba64());
    return *this;
}

LookKey& LookKey::colours(const QPalette& palette, std::initializer_list<QPalette::ColorRole> roles)
{
    for (const QPalette::ColorRole role : roles) {
        const QBrush& brush = palette.brush(role);
        if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
            keepable_ = false;
        out_ << quint64(brush.color().rgba64());
    }
    return *this;
}

LookKey& LookKey::colours(const QPalette& palette)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        colours(palette, {QPalette::ColorRole(role)});
    return *this;
}

LookKey& LookKey::state(quint32 state)
{
    out_ << state;
    return *this;
}

size_t Drawing::TextKeyHash::operator()(const TextKey& key) const noexcept
{
    return qHashMulti(0, key.text, key.font, key.width);
}

Drawing::Drawing(qint64 lookBudget)
{
    looks_.setMaxCost(lookBudget);
}

Drawing::~Drawing()
{
    if (lent == this)
        lent = nullptr;
}

void Drawing::watchApplication()
{
    if (watching_ || !qGuiApp)
        return;
    watching_ = true;
    qGuiApp->installEventFilter(this);
    for (const auto signal : {&QGuiApplication::screenAdded, &QGuiApplication::screenRemoved,
                         &QGuiApplication::primaryScreenChanged})
        connect(qGuiApp, signal, this, &Drawing::clear);
}

bool Drawing::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::ApplicationPaletteChange || type == QEvent::ApplicationFontChange) && watched == qGuiApp)
        clear();
    return false;
}

qreal plainScale(const QPainter& painter)
{
    const QTransform device = painter.deviceTransform();
    const qreal scale = device.m11();
    return device.type() <= QTransform::TxScale && qFuzzyCompare(scale, device.m22()) && scale > 0 ? scale : 0;
}

void Drawing::drawLook(QPainter& painter, const QPointF& at, QSize size, const QColor& ground, const LookKey& key,
                       Keeping keeping, const std::function<void(QPainter&)>& draw)
{
    auto drawHere = [&] { drawInPlace(painter, at, size, ground, draw); };
    const qreal ratio = plainScale(painter);
    if (!key.keepable() || ratio <= 0 || size.isEmpty()) {
        drawHere();
        return;
    }
    watchApplication();
    // Where `at` falls within its device pixel: the look is kept drawn that
    // far into its first pixel and copied from that pixel on, so that its
    // copy has the very pixels that drawing it here gives.
    // (In 256ths, so that one place reached by other sums has one key.)
    const QTransform device = painter.deviceTransform();
    const QPointF corner = device.map(at) * 256;
    const QPointF steps(std::round(corner.x()), std::round(corner.y()));
    const QPointF cell(std::floor(steps.x() / 256), std::floor(steps.y() / 256));
    const QPointF phase = steps / 256 - cell;
    QByteArray fullKey = key.bytes();
    {
        QDataStream out(&fullKey, QIODevice::Append);
        out << size << ratio << ground.isValid() << quint64(ground.rgba64());
    }
    fullKey += char(steps.x() - cell.x() * 256);
    fullKey += char(steps.y() - cell.y() * 256);
    const Look* look = looks_.object(fullKey);
    if (!look) {
        const size_t seen = qHash(fullKey);
        if (keeping == Keeping::FromSecondDrawing && !ahead_ && !drawnOnce_.contains(seen)) {
            if (drawnOnce_.size() >= MostDrawnOnce)
                drawnOnce_.clear();
            drawnOnce_.insert(seen);
            drawHere();
            return;
        }
        // Whole device pixels around all of it: a fractional edge is still drawn.
        const QSizeF pixels = QSizeF(size) * ratio + QSizeF(phase.x(), phase.y());
        QPixmap made(QSize(int(std::ceil(pixels.width())), int(std::ceil(pixels.height()))));
        made.setDevicePixelRatio(ratio);
        made.fill(ground.isValid() ? ground : QColor(Qt::transparent));
        QPainter p(&made);
        p.translate(phase / ratio);
        draw(p);
        p.end();
        Look* kept = keptLook(made, !ahead_);
        qint64 bytes = 0;
        for (const Look::Part& part : kept->parts)
            bytes += qint64(part.pixels.width()) * part.pixels.height() * 4;
        if (!looks_.insert(fullKey, kept, bytes)) { // larger than all that is kept
            drawHere();
            return;
        }
        look = looks_.object(fullKey);
        if (const qint64 mib = looks_.totalCost() >> 20; mib > mostMiB_) {
            mostMiB_ = mib;
            qCDebug(lcDrawing, "kept looks: %lld of %lld MiB", mib, qint64(looks_.maxCost() >> 20));
        }
    }
    // Copied as drawn: the one colour is filled where the copy would lay
    // that colour over what is there, which another opacity or way of
    // composing would not.
    if (!look->fills.isEmpty()
        && (painter.opacity() < 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)) {
        drawHere();
        return;
    }
    const QTransform logical = device.inverted();
    for (const Look::Part& part : look->parts) {
        if (!drawAtDevicePixels(painter, logical.map(cell + QPointF(part.at)), part.pixels, part.pixels.rect())) {
            drawHere(); // the painter turns or scales otherwise: the same for every part
            return;
        }
    }
    if (look->fillColour.alpha() > 0)
        for (const QRect& fill : look->fills)
            fillAtDevicePixels(painter, logical.map(cell + QPointF(fill.topLeft())), QRect(QPoint(), fill.size()),
                               ratio, look->fillColour);
}

Drawing::Look* Drawing::keptLook(const QPixmap& made, bool visit)
{
    auto* look = new Look{{}, {}, {}, visit};
    const QImage image = made.toImage();
    const Split split = splitLook(image);
    if (split.within.isEmpty()) {
        look->parts.append({QPoint(), made});
        return look;
    }
    look->fillColour = QColor::fromRgba(split.value);
    look->fills = split.box.isEmpty() ? QList<QRect>{split.within} : around(split.within, split.box);
    QList<QRect> kept = around(made.rect(), split.within);
    if (!split.box.isEmpty())
        kept.append(split.box);
    for (const QRect& rect : kept) {
        QPixmap part = made.copy(rect);
        part.setDevicePixelRatio(made.devicePixelRatio());
        look->parts.append({rect.topLeft(), part});
    }
    return look;
}

QPixmap Drawing::picture(const QString& key, const std::function<QPixmap()>& draw)
{
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        watchApplication();
        QPixmap made;
        if (auto ahead = picturesAhead_.find(key); ahead != picturesAhead_.end()) {
            // Kept in the form it is shown in, without a copy of its own.
            made = QPixmap::fromImage(ahead->second.get(), Qt::NoFormatConversion);
            picturesAhead_.erase(ahead);
        } else {
            made = draw();
        }
        it = pictures_.insert(key, made);
    }
    return *it;
}

QIcon Drawing::icon(const QString& key, const std::function<QIcon()>& draw)
{
    auto it = icons_.find(key);
    if (it == icons_.end()) {
        watchApplication();
        it = icons_.insert(key, draw());
    }
    return *it;
}

void Drawing::drawAhead(const QString& key, std::future<QImage> drawn)
{
    picturesAhead_[key] = std::move(drawn);
}

QImage Drawing::madeFrom(const QImage& from, const LookKey& how, const std::function<QImage()>& make)
{
    for (auto it = made_.begin(); it != made_.end(); ++it)
        if (it->how == how.bytes() && samePixels(it->from, from)) {
            std::rotate(it, it + 1, made_.end()); // the last used goes last
            return made_.back().made;
        }
    if (made_.size() >= MostMade)
        made_.pop_front();
    made_.push_back({from, how.bytes(), make(), !ahead_});
    return made_.back().made;
}

template <class Value, class Make>
Value Drawing::keptText(TextStore<Value>& store, TextKey key, Make make)
{
    if (const auto it = store.find(key); it != store.end())
        return it->second.value;
    if (store.size() >= MostTexts)
        store.clear();
    return store.emplace(std::move(key), Text<Value>{make(), !ahead_}).first->second.value;
}

ShapedLine Drawing::shapedLine(const QString& text, const QFont& font, const std::function<ShapedLine()>& shape)
{
    return keptText(shaped_, {text, font.key(), 0}, shape);
}

QStringList Drawing::wrappedLines(const QString& text, const QFont& font, double width,
                                  const std::function<QStringList()>& wrap)
{
    return keptText(wrapped_, {text, font.key(), width}, wrap);
}

Drawing::Ahead::Ahead(Drawing* drawing)
    : drawing_(drawing)
    , saved_(drawing ? drawing->ahead_ : false)
{
    if (drawing_)
        drawing_->ahead_ = true;
}

Drawing::Ahead::~Ahead()
{
    if (drawing_)
        drawing_->ahead_ = saved_;
}

void Drawing::clear()
{
    looks_.clear();
    drawnOnce_.clear();
    pictures_.clear();
    icons_.clear();
    made_.clear();
    shaped_.clear();
    wrapped_.clear();
    mostMiB_ = 0;
    ++clears_;
}

void Drawing::clearVisit()
{
    for (const QByteArray& key : looks_.keys())
        if (looks_.object(key)->visit)
            looks_.remove(key);
    std::erase_if(made_, [](const Made& made) { return made.visit; });
    std::erase_if(shaped_, [](const auto& entry) { return entry.second.visit; });
    std::erase_if(wrapped_, [](const auto& entry) { return entry.second.visit; });
}

Drawing* drawing() { return lent; }

void useDrawing(Drawing* drawing) { lent = drawing; }

void drawLook(QPainter& painter, const QPointF& at, QSize size, const QColor& ground, const LookKey& key,
              Drawing::Keeping keeping, const std::function<void(QPainter&)>& draw)
{
    if (lent)
        lent->drawLook(painter, at, size, ground, key, keeping, draw);
    else
        drawUnkept(painter, at, draw);
}

} // namespace forms
