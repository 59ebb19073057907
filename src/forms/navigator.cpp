#include "forms/navigator.h"

#include "forms/drawing.h"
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

// The navigator the running program lent; null before and after.
Navigator* lent = nullptr;

void centreOnDesktop(QWidget* w, const QMargins& frame)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    w->move(centredFramePosition(screen->availableGeometry(), w->size(), frame));
}

// Centres the window again once its frame turns out other than assumed.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, QMargins& knownFrame)
        : QObject(window)
        , knownFrame_(knownFrame)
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
                if (frame != knownFrame_) {
                    knownFrame_ = frame;
                    centreOnDesktop(w, knownFrame_);
                }
            }
        }
        return false;
    }

private:
    QMargins& knownFrame_; // the navigator's, which outlives every window it shows
};

} // namespace

Navigator& navigator()
{
    if (!lent)
        qFatal("No navigator: the program lends one before it shows a screen");
    return *lent;
}

void useNavigator(Navigator* navigator) { lent = navigator; }

Navigator::~Navigator()
{
    if (lent == this)
        lent = nullptr;
    qDeleteAll(spares_);
}

// A screen built now by its factory; null for an unknown screen.
Form* Navigator::buildNew(ScreenId id) const
{
    const auto it = factories_.constFind(id);
    return it == factories_.constEnd() || !*it ? nullptr : (*it)();
}

void Navigator::unloadCurrent()
{
    Form* form = open_;
    open_ = nullptr;
    if (!form)
        return;
    // The move usually starts inside a click handler of this very screen, so
    // the widgets are hidden now and freed once that handler has returned.
    form->hide();
    form->deleteLater();
}

QPoint centredFramePosition(const QRect& available, const QSize& client, const QMargins& frame)
{
    const QSize whole = client.grownBy(frame);
    return available.topLeft()
           + QPoint((available.width() - whole.width()) / 2, (available.height() - whole.height()) / 2);
}

void Navigator::registerScreen(ScreenId id, Factory factory)
{
    delete spares_.take(id); // built by the factory replaced
    factories_.insert(id, std::move(factory));
}

void Navigator::moveTo(ScreenId id)
{
    unloadCurrent();
    // The spare if there is one, else one built now.
    Form* form = spares_.take(id);
    if (!form)
        form = buildNew(id);
    if (!form)
        return;
    open_ = form;
    form->Form_Load();
    if (placement_) {
        placement_(form);
        return;
    }
    centreOnDesktop(form, knownFrame_);
    new FrameWatch(form, knownFrame_);
    form->show();
}

void Navigator::endProgram()
{
    if (Form* form = open_)
        form->hide();
    QCoreApplication::exit(0);
}

bool Navigator::prepare(ScreenId id, const Position& shownAt)
{
    if (spares_.contains(id))
        return false;
    Form* form = buildNew(id);
    if (!form)
        return false;
    const quint64 clears = drawing() ? drawing()->clears() : 0;
    if (const auto drawn = drawnAhead_.constFind(id); drawn == drawnAhead_.cend() || *drawn != clears) {
        drawnAhead_.insert(id, clears);
        const qreal ratio = form->devicePixelRatioF();
        const QPointF corner = QPointF(shownAt ? shownAt(form->size()) : QPoint()) * ratio;
        const QPointF within(corner.x() - std::floor(corner.x()), corner.y() - std::floor(corner.y()));
        // What is kept is the looks, not this drawing, so it is made a band at
        // a time on a canvas a fraction of the screen's size (the whole screen
        // at a display's scale is tens of megabytes). Each band lies a whole
        // number of device pixels below the last, so every control falls
        // within its device pixel where the display will show it.
        constexpr int Band = 256; // device pixels
        const QSize whole = (QSizeF(form->size()) * ratio).toSize() + QSize(1, 1);
        QPixmap canvas(whole.width(), std::min(Band, whole.height()));
        canvas.setDevicePixelRatio(ratio);
        const Drawing::Ahead ahead(drawing());
        for (int top = 0; top < whole.height(); top += Band) {
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            painter.translate((within - QPointF(0, top)) / ratio);
            // The screen's part in this band, in its own coordinates, a pixel over.
            const int first = int(std::floor((top - within.y()) / ratio)) - 1;
            const int last = int(std::ceil((top + Band - within.y()) / ratio)) + 1;
            // (render puts the region's corner at the offset given.)
            form->render(&painter, QPoint(0, first), QRegion(0, first, form->width(), last - first),
                         QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    } else {
        form->ensurePolished();
    }
    spares_.insert(id, form);
    return true;
}

void Navigator::dropSpares()
{
    qDeleteAll(spares_);
    spares_.clear();
}

Form* Navigator::current() const { return open_; }

void Navigator::closeAll()
{
    unloadCurrent();
    dropSpares();
}

void Navigator::setPlacement(Placement place) { placement_ = std::move(place); }

} // namespace forms
