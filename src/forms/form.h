#pragma once

#include <QWidget>

namespace advice {
class ResultBoard;
enum class Method;
struct Result;
}

namespace forms {

// A screen: a fixed-size top-level window with the common icon. Closing it
// with the title-bar button ends the program, as no other screen is open.
class Form : public QWidget {
    Q_OBJECT
public:
    Form(const QString& name, const QString& caption, int widthTwips, int heightTwips);

    ~Form() override;

    // Runs after the screen is built and before it is shown.
    virtual void Form_Load() {}

    // Where the screen tells of the result it shows; none by default.
    void setResultBoard(advice::ResultBoard* board) { results_ = board; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // A screen draws nothing of its own, only its back colour: its controls
    // draw the rest, and may count on that colour beneath them.
    void paintEvent(QPaintEvent* event) final;

    // Back colour of the client area.
    void setBackColor(const QColor& colour);

    // A result is on show, in place of any before it; the one on show is
    // gone. A screen that is hidden or freed has nothing on show.
    void showResult(const advice::Result& result);
    void withdrawResult();
    // Tells the board of a choice on the way to a result.
    void noteChoice(advice::Method method, const QString& choice);
    void hideEvent(QHideEvent* event) override;

private:
    advice::ResultBoard* results_ = nullptr;
    bool showingResult_ = false;
};

} // namespace forms
