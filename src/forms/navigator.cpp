#include "forms/navigator.h"

#include "forms/form.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <cmath>

namespace forms {
namespace {

QHash<ScreenId, Navigator::Factory>& factories()
{
    static QHash<ScreenId, Navigator::Factory> table;
    return table;
}

Navigator::Placement& placement()
{
    static Navigator::Placement place;
    return place;
}

QPointer<Form>& open()
{
    static QPointer<Form> form;
    return form;
}

// Screens built ahead and never shown, at most one of each; and the screens
// drawn once out of sight so far.
QHash<ScreenId, Form*>& spares()
{
    static QHash<ScreenId, Form*> built;
    return built;
}

QSet<ScreenId>& drawnOnce()
{
    static QSet<ScreenId> drawn;
    return drawn;
}

void dropSpare(ScreenId id) { delete spares().take(id); }

// A screen built now by its factory; null for an unknown screen.
Form* buildNew(ScreenId id)
{
    const auto it = factories().constFind(id);
    return it == factories().constEnd() || !*it ? nullptr : (*it)();
}

// The spare if there is one, else one built now.
Form* build(ScreenId id)
{
    if (Form* spare = spares().take(id))
        return spare;
    return buildNew(id);
}

void unloadCurrent()
{
    Form* form = open();
    open() = nullptr;
    if (!form)
        return;
    // The move usually starts inside a click handler of this very screen, so
    // the widgets are hidden now and freed once that handler has returned.
    form->hide();
    form->deleteLater();
}

// The frame a window manager puts around our windows; learnt from the first
// window it decorates, as it is unknown before a window is shown.
QMargins& knownFrame()
{
    static QMargins frame;
    return frame;
}

void centreOnDesktop(QWidget* w)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    w->move(centredFramePosition(screen->availableGeometry(), w->size(), knownFrame()));
}

// Centres the window again once its frame turns out other than assumed.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            const QRect outer = w->frameGeometry(), inner = w->geometry();
            const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                                 outer.right() - inner.right(), outer.bottom() - inner.bottom());
            if (!frame.isNull()) {
                deleteLater();
                w->removeEventFilter(this);
                if (frame != knownFrame()) {
                    knownFrame() = frame;
                    centreOnDesktop(w);
                }
            }
        }
        return false;
    }
};

} // namespace

QPoint centredFramePosition(const QRect& available, const QSize& client, const QMargins& frame)
{
    const QSize whole = client.grownBy(frame);
    return available.topLeft()
           + QPoint((available.width() - whole.width()) / 2, (available.height() - whole.height()) / 2);
}

void Navigator::registerScreen(ScreenId id, Factory factory)
{
    dropSpare(id); // built by the factory replaced
    factories().insert(id, std::move(factory));
}

void Navigator::moveTo(ScreenId id)
{
    unloadCurrent();
    Form* form = build(id);
    if (!form)
        return;
    open() = form;
    form->Form_Load();
    if (placement()) {
        placement()(form);
        return;
    }
    centreOnDesktop(form);
    new FrameWatch(form);
    form->show();
}

void Navigator::endProgram()
{
    if (Form* form = open())
        form->hide();
    QCoreApplication::exit(0);
}

bool Navigator::prepare(ScreenId id, const Position& shownAt)
{
    if (spares().contains(id))
        return false;
    Form* form = buildNew(id);
    if (!form)
        return false;
    if (!drawnOnce().contains(id)) {
        drawnOnce().insert(id);
        const qreal ratio = form->devicePixelRatioF();
        const QPointF corner = QPointF(shownAt ? shownAt(form->size()) : QPoint()) * ratio;
        const QPointF within(corner.x() - std::floor(corner.x()), corner.y() - std::floor(corner.y()));
        QPixmap canvas((QSizeF(form->size()) * ratio).toSize() + QSize(1, 1));
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::transparent);
        // Twice: a look drawn a second time is kept (see KeptLooks), so the
        // first showing copies it rather than making it.
        for (int time = 0; time < 2; ++time) {
            QPainter painter(&canvas);
            painter.translate(within / ratio);
            form->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    } else {
        form->ensurePolished();
    }
    spares().insert(id, form);
    return true;
}

void Navigator::dropSpares()
{
    qDeleteAll(spares());
    spares().clear();
}

Form* Navigator::current() { return open(); }

void Navigator::closeAll()
{
    unloadCurrent();
    dropSpares();
}

void Navigator::setPlacement(Placement place) { placement() = std::move(place); }

} // namespace forms
