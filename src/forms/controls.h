#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QToolButton>

class QPainter;

// The building blocks of the screens: named controls placed in twips.
namespace forms {

// The fonts the designs ask for by name; installFonts() maps them to faces
// that exist on the machine.
QFont msPGothic(double points, bool bold = false);
QFont msSerif(double points);
void installFonts();

// Whether the screens' default font is narrowed, given the face that
// "ＭＳ Ｐゴシック" resolves to on this machine: a stand-in face runs wider
// than the named one, the named one is used as it is.
bool narrowsDefaultFont(const QString& resolvedFamily);

// Focus order: each control's place in its screen's tab chain, kept as a
// property; applyTabOrder() chains a screen's focusable controls by it, and
// the screen opens with the focus on the lowest place that takes focus.
void setTabIndex(QWidget* control, int tabIndex);
int tabIndex(const QWidget* control); // -1 when none
void applyTabOrder(QWidget* form);

// Back colour and text colour through the palette.
void setBackColor(QWidget* control, const QColor& colour);
void setForeColor(QWidget* control, const QColor& colour);

// The lines a caption is drawn in, wrapped by the screens' caption rule to
// the width in the font.
QStringList captionLines(const QString& text, const QFont& font, double width);

// The lines a word-wrapping label draws its caption in.
QStringList labelLines(const QLabel* label);

// One line of text in the painter's font and pen, starting at the baseline
// point given, and its advance in a font. Each line is shaped once and kept:
// the screens draw the same few hundred lines at every paint.
void drawTextLine(QPainter& painter, const QPointF& baseline, const QString& text);
double textAdvance(const QFont& font, const QString& text);

// A graphical-style command or option button: a coloured face with a picture
// centred above a caption that wraps inside the button.
class GraphicalButton : public QToolButton {
    Q_OBJECT
public:
    GraphicalButton(QWidget* parent, const QString& name, const QString& caption, const QColor& face);

    QSize sizeHint() const override;

    // Where the face shows its picture and its caption, unpressed. The
    // caption always gets the room its lines need; where picture and
    // caption cannot both fit, the picture is shown smaller.
    struct FaceLayout {
        QRect picture; // empty without a picture
        QRect caption;
    };
    FaceLayout faceLayout() const;

    // The caption as drawn, one entry a line.
    virtual QStringList captionLines() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Draws the caption inside its box, below the picture when there is one.
    // The default centres it and wraps it at word boundaries.
    virtual void drawCaption(QPainter& painter, const QRect& box, bool belowPicture);
};

// A label whose caption, when it wraps, wraps by the screens' caption rule
// (see wrapCaption) in place of the label's own wrapping. It adds no signal,
// slot or property, so it keeps QLabel's meta-object: to the style, style
// sheets and whoever asks its class, it is the label it draws.
class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A word-wrapping CaptionLabel at a twips position.
QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                 int width, int height, int tabIndex = -1);

GraphicalButton* addButton(QWidget* parent, const QString& name, const QString& caption, int left,
                           int top, int width, int height, const QColor& face, int tabIndex = -1);

// The return-to-menu button `Command10` that every feature screen carries.
GraphicalButton* addReturnButton(QWidget* parent, int left, int top, int tabIndex);
inline const QString ReturnCaption = QStringLiteral("　メニューに　　戻る");

} // namespace forms
