#include "forms/controls.h"

#include "forms/accessibility.h"
#include "forms/art.h"
#include "forms/captionlayout.h"
#include "forms/drawing.h"
#include "forms/keptlooks.h"
#include "forms/pixels.h"
#include "forms/twips.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGroupBox>
#include <QTextLayout>
#include <QPainter>
#include <qdrawutil.h>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <cmath>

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
    // The screen style draws a group frame with its title whole on this
    // colour: filling it first as well would only cost time.
    if (qobject_cast<QGroupBox*>(control))
        control->setAttribute(Qt::WA_OpaquePaintEvent);
}

void setForeColor(QWidget* control, const QColor& colour)
{
    QPalette pal = control->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::ButtonText, colour);
    pal.setColor(QPalette::Text, colour);
    control->setPalette(pal);
}

namespace {

ShapedLine shapedLine(const QString& text, const QFont& font)
{
    const auto shape = [&] {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        ShapedLine made;
        if (line.isValid()) {
            made.runs = line.glyphRuns();
            made.ascent = line.ascent();
        }
        made.advance = QFontMetricsF(font).horizontalAdvance(text);
        return made;
    };
    // The screens draw the same few hundred lines at every paint.
    Drawing* kept = drawing();
    return kept ? kept->shapedLine(text, font, shape) : shape();
}

} // namespace

void drawTextLine(QPainter& painter, const QPointF& baseline, const QString& text)
{
    const ShapedLine line = shapedLine(text, painter.font());
    const QPointF top(baseline.x(), baseline.y() - line.ascent);
    for (const QGlyphRun& run : line.runs)
        painter.drawGlyphRun(top, run);
}

double textAdvance(const QFont& font, const QString& text) { return shapedLine(text, font).advance; }

QStringList captionLines(const QString& text, const QFont& font, double width)
{
    const auto wrap = [&] {
        const QFontMetricsF metrics(font);
        return wrapCaption(text, width, [&metrics](QStringView piece) {
            return metrics.horizontalAdvance(piece.toString());
        });
    };
    // Every screen is built anew at each visit: each caption is wrapped once
    // per font and width.
    Drawing* kept = drawing();
    return kept ? kept->wrappedLines(text, font, width, wrap) : wrap();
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
        const double width = textAdvance(painter.font(), line);
        double x = box.left();
        if (align & Qt::AlignHCenter)
            x += (box.width() - width) / 2;
        else if (align & Qt::AlignRight)
            x += box.width() - width;
        drawTextLine(painter, QPointF(x, y + metrics.ascent()), line);
        y += step;
    }
}

} // namespace

QStringList labelLines(const QLabel* label)
{
    return captionLines(label->text(), label->font(), label->contentsRect().width());
}

void CaptionLabel::paintEvent(QPaintEvent* event)
{
    // Pictures and one-line labels draw as usual.
    if (!wordWrap() || text().isEmpty() || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QColor pen = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
    const QStringList lines = labelLines(this);
    const auto draw = [&](QPainter& on) {
        on.setFont(font());
        on.setPen(pen);
        drawLines(on, lines, contentsRect(), alignment());
    };
    // A frame or a style of its own lies beneath the caption, which is then
    // drawn over it and not kept (a kept caption covers all of the label).
    if (frameShape() != QFrame::NoFrame || testAttribute(Qt::WA_StyleSheetTarget)) {
        drawFrame(&painter);
        draw(painter);
        return;
    }
    LookKey key("label caption");
    key.with(lines).font(font()).colour(pen).with(contentsRect()).with(qint32(alignment()));
    drawKeptCaption(painter, this, key, draw);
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

bool GraphicalButton::event(QEvent* event)
{
    const bool handled = QToolButton::event(event);
    // A solid face covers the whole button, in every state: what lies beneath
    // it is then not drawn at all. Set after the style's polish, which clears
    // it for every button.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange
        || event->type() == QEvent::PaletteChange) {
        bool solid = true;
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            solid = solid && palette().color(group, QPalette::Button).alpha() == 255;
        setAttribute(Qt::WA_OpaquePaintEvent, solid);
    }
    return handled;
}

QSize GraphicalButton::sizeHint() const { return size(); }

void GraphicalButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    const bool sunken = isDown() || isChecked();
    const FaceLayout place = faceLayout();
    const QPixmap picture = place.picture.isEmpty()
        ? QPixmap()
        : icon().pixmap(place.picture.size(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    auto drawFace = [&](QPainter& painter) {
        // A plain Windows-style bevel: the style's own bevel would cache a
        // pixmap for every palette, that is for every button ever built.
        const QBrush face = palette().brush(QPalette::Button);
        qDrawWinButton(&painter, rect(), palette(), sunken, &face);
        const int shift = sunken ? 1 : 0;
        if (!picture.isNull()) {
            const QSize shown = picture.deviceIndependentSize().toSize();
            // Centred in its place: an icon may come smaller than asked for.
            drawPicture(painter,
                        place.picture.topLeft() + QPoint((place.picture.width() - shown.width()) / 2 + shift, shift),
                        picture);
        }
        if (!text().isEmpty()) {
            painter.setFont(font());
            painter.setPen(palette().color(QPalette::ButtonText));
            drawCaption(painter, place.caption.translated(shift, shift), !icon().isNull());
        }
    };
    // Every button of a screen is drawn at every paint of it: its face is
    // kept, from its second drawing, when the first screen at start-up is
    // already on show.
    LookKey key("button face");
    key.with(QByteArray(metaObject()->className()))
        .text(text())
        .font(font())
        .state(sunken)
        // The picture by what it is drawn from: the toolkit gives a picture
        // of a new identity at each paint at a fractional ratio.
        .with(icon().cacheKey())
        .with(place.picture.size())
        .with(devicePixelRatioF())
        .state(isEnabled())
        .colours(palette(), {QPalette::Button, QPalette::ButtonText, QPalette::Light, QPalette::Midlight,
                             QPalette::Dark, QPalette::Shadow});
    drawLook(p, QPointF(0, 0), size(), palette().color(QPalette::Button), key, Drawing::Keeping::FromSecondDrawing,
             drawFace);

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
    auto* label = new CaptionLabel(caption, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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
    setSpokenName(button, ReturnCaption, QStringLiteral("to Menu"));
    return button;
}

} // namespace forms
