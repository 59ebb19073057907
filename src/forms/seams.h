#pragma once

#include <QString>
#include <functional>

class QWidget;

// The system beep and the modal warning box, each reached through one hook so
// that tests can count them instead of blocking on a modal box.
namespace forms {

inline const QString AppTitle = QStringLiteral("ミルフォーネ");

void Beep();
void Warning(QWidget* parent, const QString& title, const QString& text);

using BeepHook = std::function<void()>;
using WarningHook = std::function<void(QWidget* parent, const QString& title, const QString& text)>;

// The hooks of a run. The program owns one and lends it with useSeams(); a
// test swaps a hook through the program's. Without seams lent, or with an
// empty hook, the real beep and warning box are used.
class Seams {
public:
    Seams() = default;
    ~Seams();
    Seams(const Seams&) = delete;
    Seams& operator=(const Seams&) = delete;

    void setBeepHook(BeepHook hook) { beep_ = std::move(hook); }
    void setWarningHook(WarningHook hook) { warning_ = std::move(hook); }

private:
    friend void Beep();
    friend void Warning(QWidget*, const QString&, const QString&);
    BeepHook beep_;
    WarningHook warning_;
};

void useSeams(Seams* seams);

} // namespace forms
