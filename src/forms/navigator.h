#pragma once

#include <QHash>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QSize>
#include <functional>

class QString;

namespace forms {

class Form;

// The six screens, by identity, so that no screen needs another's header.
enum class ScreenId { IndexPage, Lucky, Seikaku, Charactor, Plofile, Formula };

// Does every move between screens: exactly one screen is open at a time. The
// program owns one and lends it to the screens through navigator().
class Navigator {
public:
    using Factory = std::function<Form*()>;

    Navigator() = default;
    ~Navigator();
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    void registerScreen(ScreenId id, Factory factory);

    // Unloads the open screen (if any), then builds the target (or takes the
    // one built ahead), runs its Form_Load and shows it centred on the desktop.
    void moveTo(ScreenId id);

    // Ends the program at once: no question, nothing saved.
    void endProgram();

    // The open screen, or null.
    Form* current() const;

    // Unloads the open screen without showing another, and frees the screens
    // built ahead (tests, shutdown).
    void closeAll();

    // Builds a screen ahead without loading or showing it: the next move to
    // it takes this one, which is built as that move would build it, and runs
    // its Form_Load then. The first one of each screen is also drawn out of
    // sight, so that what its first showing would draw or keep for the first
    // time (pictures at the display's scale, glyphs, fonts, kept looks) is
    // ready. `shownAt` tells where a screen of a given size will lie in the
    // window that shows it: it is drawn ahead as far into a device pixel as
    // it will lie there, which is what its kept looks are kept for. Answers
    // false where one was built already, or the screen is unknown.
    using Position = std::function<QPoint(QSize)>;
    bool prepare(ScreenId id, const Position& shownAt = {});

    // Frees the screens built ahead.
    void dropSpares();

    // Where a built screen is shown instead of its own centred window; an
    // empty function restores that. Kiosk mode shows every screen in one
    // full-screen window this way.
    using Placement = std::function<void(Form*)>;
    void setPlacement(Placement place);

private:
    void unloadCurrent();
    Form* buildNew(ScreenId id) const;

    QHash<ScreenId, Factory> factories_;
    Placement placement_;
    QPointer<Form> open_;
    // Screens built ahead and never shown, at most one of each; and the
    // screens drawn once out of sight, with the drawing's count of clears
    // then (after a clear they are drawn again).
    QHash<ScreenId, Form*> spares_;
    QHash<ScreenId, quint64> drawnAhead_;
    // The frame a window manager puts around our windows; learnt from the
    // first window it decorates, as it is unknown before a window is shown.
    QMargins knownFrame_;
};

// The navigator of the running program. The program (or a test or tool that
// shows screens) lends its own with useNavigator() for as long as it lives;
// asking when none is lent ends the program with a message.
Navigator& navigator();
void useNavigator(Navigator* navigator);

// Where a window's frame goes so that the whole window, frame included, sits
// in the middle of the available area: the top-left corner of its frame.
QPoint centredFramePosition(const QRect& available, const QSize& client, const QMargins& frame);

} // namespace forms
