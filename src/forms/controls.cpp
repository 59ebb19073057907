#include "forms/controls.h"

#include "forms/art.h"
#include "forms/twips.h"

#include <QApplication>
#include <QPainter>
#include <qdrawutil.h>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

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
    // The IPA face runs a little wider than the Windows one; a slight
    // condensing keeps the designs' one-line captions on one line.
    QFont base = msPGothic(9);
    base.setStretch(93);
    QApplication::setFont(base);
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

    const QRect inner = rect().adjusted(3, 3, -3, -3);
    const int shift = (isDown() || isChecked()) ? 1 : 0;
    int textTop = inner.top();
    if (!icon().isNull()) {
        const QSize want = iconSize();
        const QPixmap pm = icon().pixmap(want, devicePixelRatioF(),
                                         isEnabled() ? QIcon::Normal : QIcon::Disabled);
        const QSize shown = pm.deviceIndependentSize().toSize();
        const QPoint at(inner.left() + (inner.width() - shown.width()) / 2 + shift, inner.top() + shift);
        p.drawPixmap(at, pm);
        textTop = at.y() + shown.height() + 1;
    }
    if (!text().isEmpty()) {
        const QRect textBox(inner.left() + shift, textTop + shift, inner.width(), inner.bottom() - textTop);
        p.setPen(palette().color(QPalette::ButtonText));
        drawCaption(p, textBox, !icon().isNull());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void GraphicalButton::drawCaption(QPainter& painter, const QRect& box, bool belowPicture)
{
    const int flags = Qt::AlignHCenter | (belowPicture ? Qt::AlignTop : Qt::AlignVCenter) | Qt::TextWordWrap;
    painter.drawText(box, flags, text());
}

QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                 int width, int height, int tabIndex)
{
    auto* label = new QLabel(caption, parent);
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
    return button;
}

} // namespace forms
