#pragma once

#include "forms/controls.h"

#include <QLabel>
#include <QStringList>

// Controls of the tile area whose captions are shaped by their runs of spaces.
// text() stays the caption exactly; only the drawing lays it out.
namespace impression {

// A tile: the caption's run of spaces fills the lines between the two words,
// so the first word stands near the top and the second near the bottom.
class TileButton : public forms::GraphicalButton {
    Q_OBJECT
public:
    TileButton(QWidget* parent, const QString& name, const QString& caption, const QColor& face);

    // The caption as drawn, one entry a line.
    QStringList captionLines() const override;
    // Room for the caption: the face less its bevel.
    int captionWidth() const;

protected:
    void drawCaption(QPainter& painter, const QRect& box, bool belowPicture) override;
};

// A scent-family label: one name a line.
class FamilyLabel : public QLabel {
    Q_OBJECT
public:
    FamilyLabel(QWidget* parent, const QString& name, const QString& caption);

    QStringList captionLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace impression
