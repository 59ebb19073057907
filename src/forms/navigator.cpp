#include "forms/navigator.h"

#include "forms/form.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>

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

void centreOnDesktop(QWidget* w)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desk = screen->availableGeometry();
    w->move(desk.center() - QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

void Navigator::registerScreen(ScreenId id, Factory factory)
{
    factories().insert(id, std::move(factory));
}

void Navigator::moveTo(ScreenId id)
{
    unloadCurrent();
    const auto it = factories().constFind(id);
    if (it == factories().constEnd() || !*it)
        return;
    Form* form = (*it)();
    open() = form;
    form->Form_Load();
    if (placement()) {
        placement()(form);
        return;
    }
    centreOnDesktop(form);
    form->show();
}

void Navigator::endProgram()
{
    if (Form* form = open())
        form->hide();
    QCoreApplication::exit(0);
}

Form* Navigator::current() { return open(); }

void Navigator::closeAll() { unloadCurrent(); }

void Navigator::setPlacement(Placement place) { placement() = std::move(place); }

} // namespace forms
