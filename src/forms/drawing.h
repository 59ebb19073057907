#pragma once

#include <QByteArray>
#include <QCache>
#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <future>
#include <initializer_list>
#include <unordered_map>

class QPainter;

// The program's kept pictures: what the screens draw once and then copy.
namespace forms {

// Everything a kept look is drawn from, beyond its size, the device's ratio,
// the place within a device pixel and the colour it lies on, which the keeper
// adds itself. Two looks under one key have the same pixels, so whatever the
// drawing reads goes in.
class LookKey {
public:
    // `what`: the kind of look, telling apart looks of different drawings.
    explicit LookKey(const char* what);
    LookKey(const LookKey&) = delete;
    LookKey& operator=(const LookKey&) = delete;

    LookKey& text(const QString& text);
    LookKey& font(const QFont& font);
    LookKey& colour(const QColor& colour);
    // The palette's colours of these roles, in its current group. A brush of
    // more than one colour cannot be told by a key: such a look is not kept.
    LookKey& colours(const QPalette& palette, std::initializer_list<QPalette::ColorRole> roles);
    // The whole palette's, every role.
    LookKey& colours(const QPalette& palette);
    LookKey& state(quint32 state);
    // Anything else the drawing reads.
    template <class T>
    LookKey& with(const T& value)
    {
        out_ << value;
        return *this;
    }

    bool keepable() const { return keepable_; }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    QDataStream out_;
    bool keepable_ = true;
};

// A line of text shaped once: its glyphs, ascent and advance.
struct ShapedLine {
    QList<QGlyphRun> runs;
    double ascent = 0;
    double advance = 0;
};

// Owns every picture and text layout the screens keep, under one budget, and
// clears them: all of them when the palette, the font or the screens change,
// and at the idle return what the last customer's visit made. The program
// owns one and lends it through drawing(); where none is lent, everything is
// drawn anew each time.
class Drawing : public QObject {
public:
    // The looks of every screen drawn ahead at a 4K display's scale take
    // about two thirds.
    static constexpr qint64 LookBudget = 64 * 1024 * 1024;

    explicit Drawing(qint64 lookBudget = LookBudget);
    ~Drawing() override;

    // From when a look is kept: a look drawn only once, like those of the
    // first screen at start-up, is kept from its second drawing and takes no
    // memory. Looks drawn ahead are kept at once.
    enum class Keeping { FromFirstDrawing, FromSecondDrawing };

    // Draws the look under `key` at `at`, `size` logical units large: from
    // what is kept, or else by `draw`, which draws it in logical units with
    // its top-left corner at the origin. `ground` is the colour the look lies
    // on, drawn or kept, and it is copied; a look on nothing is laid over
    // what is there.
    void drawLook(QPainter& painter, const QPointF& at, QSize size, const QColor& ground, const LookKey& key,
                  Keeping keeping, const std::function<void(QPainter&)>& draw);

    // The program's own pictures (forms::art), under their key and ratio.
    QPixmap picture(const QString& key, const std::function<QPixmap()>& draw);
    QIcon icon(const QString& key, const std::function<QIcon()>& draw);
    bool hasPicture(const QString& key) const { return pictures_.contains(key); }
    const QHash<QString, QPixmap>& pictures() const { return pictures_; }
    const QHash<QString, QIcon>& icons() const { return icons_; }
    // A picture drawn on another thread meanwhile; picture() waits for it.
    void drawAhead(const QString& key, std::future<QImage> drawn);

    // A picture made from another (a picture spread over a canvas of the
    // display's pixels), for the few last pictures; `how` tells apart what
    // is made of one picture.
    QImage madeFrom(const QImage& from, const LookKey& how, const std::function<QImage()>& make);

    // Text laid out in a font by `shape`, and wrapped to a width by `wrap`.
    ShapedLine shapedLine(const QString& text, const QFont& font, const std::function<ShapedLine()>& shape);
    QStringList wrappedLines(const QString& text, const QFont& font, double width,
                             const std::function<QStringList()>& wrap);

    // While one lives, what is drawn is drawn ahead of its showing: its looks
    // are kept at once and are no customer's.
    class Ahead {
    public:
        explicit Ahead(Drawing* drawing);
        ~Ahead();
        Ahead(const Ahead&) = delete;
        Ahead& operator=(const Ahead&) = delete;

    private:
        Drawing* drawing_;
        bool saved_;
    };

    // The looks kept: how many, and their bytes.
    int lookCount() const { return looks_.count(); }
    qint64 lookBytes() const { return looks_.totalCost(); }

    // How many times everything kept was forgotten: what was drawn under
    // another count is kept no more.
    quint64 clears() const { return clears_; }

    // Forgets everything kept.
    void clear();
    // Forgets what was kept outside the drawing ahead: the looks, texts and
    // pictures of what a customer did, which the next one must not be shown.
    void clearVisit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A look is kept whole, or, where it is mostly one colour inside its
    // edges (a frame, a panel, a button's face around its picture and
    // words, a caption on its ground), as the rest and that colour.
    struct Look {
        struct Part {
            QPoint at; // device pixels from the look's corner
            QPixmap pixels;
        };
        QList<Part> parts;
        QList<QRect> fills; // device pixels of the one colour; none where kept whole
        QColor fillColour;  // opaque, or transparent (nothing to draw)
        bool visit;         // kept outside the drawing ahead
    };
    static Look* keptLook(const QPixmap& made, bool visit);
    template <class Value>
    struct Text {
        Value value;
        bool visit;
    };
    struct TextKey {
        QString text;
        QString font;
        double width = 0;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& key) const noexcept;
    };
    template <class Value>
    using TextStore = std::unordered_map<TextKey, Text<Value>, TextKeyHash>;
    struct Made {
        QImage from;
        QByteArray how;
        QImage made;
        bool visit;
    };

    template <class Value, class Make>
    Value keptText(TextStore<Value>& store, TextKey key, Make make);
    void watchApplication();

    bool ahead_ = false;
    bool watching_ = false;
    QCache<QByteArray, Look> looks_;
    QSet<size_t> drawnOnce_;
    qint64 mostMiB_ = 0; // the most the looks have held yet, as last logged
    quint64 clears_ = 0;
    QHash<QString, QPixmap> pictures_;
    QHash<QString, QIcon> icons_;
    std::unordered_map<QString, std::future<QImage>> picturesAhead_;
    std::deque<Made> made_;
    TextStore<ShapedLine> shaped_;
    TextStore<QStringList> wrapped_;
};

// The drawing of the running program, or null where none is lent.
Drawing* drawing();
void useDrawing(Drawing* drawing);

// Draws a look through the lent drawing, or anew where none is lent (see
// Drawing::drawLook).
void drawLook(QPainter& painter, const QPointF& at, QSize size, const QColor& ground, const LookKey& key,
              Drawing::Keeping keeping, const std::function<void(QPainter&)>& draw);

// The painter's scale from logical units to device pixels; 0 where it turns,
// shears or scales the two ways differently, and nothing is kept.
qreal plainScale(const QPainter& painter);

} // namespace forms
