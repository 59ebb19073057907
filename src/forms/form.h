#pragma once

#include <QWidget>

namespace forms {

// A screen: a fixed-size top-level window with the common icon. Closing it
// with the title-bar button ends the program, as no other screen is open.
class Form : public QWidget {
    Q_OBJECT
public:
    Form(const QString& name, const QString& caption, int widthTwips, int heightTwips);

    // Runs after the screen is built and before it is shown.
    virtual void Form_Load() {}

protected:
    void closeEvent(QCloseEvent* event) override;
    // A screen draws nothing of its own, only its back colour: its controls
    // draw the rest, and may count on that colour beneath them.
    void paintEvent(QPaintEvent* event) final;

    // Back colour of the client area.
    void setBackColor(const QColor& colour);
};

} // namespace forms
