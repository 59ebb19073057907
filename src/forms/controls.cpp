#include "forms/controls.h"

#include "forms/art.h"
#include "forms/captionlayout.h"
#include "forms/pixels.h"
#include "forms/twips.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFontInfo>
#include <QPainter>
#include <qdrawutil.h>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace forms {

QFont msPGothic(double points, bool bold)
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont msSerif(double points)
{
    QFont f(QStringLiteral("MS Serif"));
    f.setPointSizeF(points);
    return f;
}

void installFonts()
{
    // The designs name Windows faces; elsewhere they reach the IPA faces, which
    // carry every Japanese glyph the screens show.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(QStringLiteral("MS Serif"),
                               {QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho"),
                                QStringLiteral("Noto Serif CJK JP")});
    QFont base = msPGothic(9);
    if (narrowsDefaultFont(QFontInfo(base).family()))
        base.setStretch(93);
    QApplication::setFont(base);
}

bool narrowsDefaultFont(const QString& resolvedFamily)
{
    // The IPA face runs a little wider than the named one; a slight
    // condensing keeps the designs' one-line captions on one line.
    for (const char16_t* named : {u"ＭＳ Ｐゴシック", u"MS PGothic"})
        if (resolvedFamily.compare(QString::fromUtf16(named), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

void setTabIndex(QWidget* control, int tabIndex) { control->setProperty("TabIndex", tabIndex); }

int tabIndex(const QWidget* control)
{
    const QVariant v = control->property("TabIndex");
    return v.isValid() ? v.toInt() : -1;
}

void applyTabOrder(QWidget* form)
{
    QList<QWidget*> ordered;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (tabIndex(w) >= 0 && w->focusPolicy() != Qt::NoFocus)
            ordered.append(w);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QWidget* a, const QWidget* b) { return tabIndex(a) < tabIndex(b); });
    for (qsizetype i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1], ordered[i]);
    // The form opens with the focus on the first control of the order.
    if (!ordered.isEmpty())
        ordered.first()->setFocus(Qt::OtherFocusReason);
}

void setBackColor(QWidget* control, const QColor& colour)
{
    QPalette pal = control->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Button, colour);
    pal.setColor(QPalette::Base, colour);
    control->setPalette(pal);
    control->setAutoFillBackground(true);
}

void setForeColor(QWidget* control, const QColor& colour)
{
    QPalette pal = control->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::ButtonText, colour);
    pal.setColor(QPalette::Text, colour);
    control->setPalette(pal);
}

QStringList captionLines(const QString& text, const QFont& font, double width)
{
    // Captions are laid out at every paint and every screen is built anew at
    // each visit; measuring text is the costly part, so each caption is
    // wrapped once per font and width. The screens carry a few hundred.
    struct Key {
        QString text;
        QString font;
        double width;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept
        {
            return qHashMulti(0, k.text, k.font, k.width);
        }
    };
    static std::unordered_map<Key, QStringList, KeyHash> wrapped;
    Key key{text, font.key(), width};
    if (const auto it = wrapped.find(key); it != wrapped.end())
        return it->second;
    const QFontMetricsF metrics(font);
    QStringList lines = wrapCaption(text, width, [&metrics](QStringView piece) {
        return metrics.horizontalAdvance(piece.toString());
    });
    constexpr size_t Kept = 1024;
    if (wrapped.size() >= Kept)
        wrapped.clear();
    wrapped.emplace(std::move(key), lines);
    return lines;
}

namespace {

// Height of lines drawn one below the other: the last needs only the font's
// height, so its descenders are whole.
int linesHeight(const QFontMetricsF& metrics, qsizetype lines)
{
    if (lines <= 0)
        return 0;
    return int(std::ceil((lines - 1) * std::ceil(metrics.lineSpacing()) + metrics.height()));
}

void drawLines(QPainter& painter, const QStringList& lines, const QRectF& box, Qt::Alignment align)
{
    const QFontMetricsF metrics(painter.font());
    const double step = std::ceil(metrics.lineSpacing());
    double y = box.top();
    if (align & Qt::AlignVCenter)
        y += std::max(0.0, (box.height() - linesHeight(metrics, lines.size())) / 2);
    for (const QString& line : lines) {
        const double width = metrics.horizontalAdvance(line);
        double x = box.left();
        if (align & Qt::AlignHCenter)
            x += (box.width() - width) / 2;
        else if (align & Qt::AlignRight)
            x += box.width() - width;
        painter.drawText(QPointF(x, y + metrics.ascent()), line);
        y += step;
    }
}

// Draws a word-wrapping label's caption by the screens' caption rule in place
// of the label's own wrapping; pictures and one-line labels draw as usual.
class LabelCaption : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* label = qobject_cast<QLabel*>(watched);
        if (event->type() != QEvent::Paint || !label || !label->wordWrap() || label->text().isEmpty()
            || !label->pixmap().isNull())
            return false;
        QPainter painter(label);
        painter.setFont(label->font());
        painter.setPen(label->palette().color(label->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                              label->foregroundRole()));
        drawLines(painter, labelLines(label), label->contentsRect(), label->alignment());
        return true;
    }
};

} // namespace

QStringList labelLines(const QLabel* label)
{
    return captionLines(label->text(), label->font(), label->contentsRect().width());
}

GraphicalButton::GraphicalButton(QWidget* parent, const QString& name, const QString& caption,
                                 const QColor& face)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QPalette pal = palette();
    pal.setColor(QPalette::Button, face);
    pal.setColor(QPalette::Window, face);
    pal.setColor(QPalette::ButtonText, Qt::black);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
}

QSize GraphicalButton::sizeHint() const { return size(); }

void GraphicalButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    // A plain Windows-style bevel: the style's own bevel would cache a pixmap
    // for every palette, that is for every button ever built.
    const QBrush face = palette().brush(QPalette::Button);
    qDrawWinButton(&p, rect(), palette(), isDown() || isChecked(), &face);

    const int shift = (isDown() || isChecked()) ? 1 : 0;
    const FaceLayout place = faceLayout();
    if (!place.picture.isEmpty()) {
        const QPixmap pm = icon().pixmap(place.picture.size(), devicePixelRatioF(),
                                         isEnabled() ? QIcon::Normal : QIcon::Disabled);
        const QSize shown = pm.deviceIndependentSize().toSize();
        // Centred in its place: an icon may come smaller than asked for.
        drawPicture(p, place.picture.topLeft() + QPoint((place.picture.width() - shown.width()) / 2 + shift, shift),
                    pm);
    }
    if (!text().isEmpty()) {
        p.setPen(palette().color(QPalette::ButtonText));
        drawCaption(p, place.caption.translated(shift, shift), !icon().isNull());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

GraphicalButton::FaceLayout GraphicalButton::faceLayout() const
{
    const QRect inner = rect().adjusted(3, 3, -3, -3);
    if (icon().isNull())
        return {QRect(), inner};
    const int captionHeight = text().isEmpty() ? 0 : linesHeight(QFontMetricsF(font()), captionLines().size()) + 1;
    QSize shown = iconSize();
    const QSize room(inner.width(), std::max(0, inner.height() - captionHeight));
    if (shown.width() > room.width() || shown.height() > room.height())
        shown = shown.scaled(room, Qt::KeepAspectRatio);
    const QRect picture(inner.left() + (inner.width() - shown.width()) / 2, inner.top(), shown.width(),
                        shown.height());
    const int textTop = picture.bottom() + 2;
    return {picture, QRect(inner.left(), textTop, inner.width(), inner.bottom() + 1 - textTop)};
}

QStringList GraphicalButton::captionLines() const
{
    return forms::captionLines(text(), font(), width() - 6);
}

void GraphicalButton::drawCaption(QPainter& painter, const QRect& box, bool belowPicture)
{
    drawLines(painter, forms::captionLines(text(), painter.font(), box.width()), box,
              Qt::AlignHCenter | (belowPicture ? Qt::AlignTop : Qt::AlignVCenter));
}

QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                 int width, int height, int tabIndex)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->installEventFilter(new LabelCaption(label));
    setTwipsGeometry(label, left, top, width, height);
    if (tabIndex >= 0)
        setTabIndex(label, tabIndex);
    return label;
}

GraphicalButton* addButton(QWidget* parent, const QString& name, const QString& caption, int left,
                           int top, int width, int height, const QColor& face, int tabIndex)
{
    auto* button = new GraphicalButton(parent, name, caption, face);
    setTwipsGeometry(button, left, top, width, height);
    if (tabIndex >= 0)
        setTabIndex(button, tabIndex);
    return button;
}

GraphicalButton* addReturnButton(QWidget* parent, int left, int top, int tabIndex)
{
    GraphicalButton* button =
        addButton(parent, QStringLiteral("Command10"), ReturnCaption, left, top, 1095, 975,
                  QColor(128, 128, 255), tabIndex);
    button->setIcon(art::returnIcon());
    button->setIconSize(QSize(32, 32));
    return button;
}

} // namespace forms
