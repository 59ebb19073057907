/*
 * Tells screen readers about GraphicalButton controls through a Qt accessibility factory.
 * installAccessibility registers buttonAccess once. Qt then asks it for an interface per object,
 * and it answers with a ButtonAccess for a GraphicalButton and null otherwise. ButtonAccess asks
 * the button itself for role, name, state and actions each time, so later changes to the button
 * show up. setSpokenName stores an accessible name, which ButtonAccess prefers over a name derived
 * from the button's text.
 */
#include "forms/accessibility.h"

#include "forms/controls.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QWidget>

namespace forms {

namespace {

// A picture button as a reader sees it. Its role is read when it is asked
// for, so a button made checkable or grouped after it was first seen is
// still told right.
class ButtonAccess : public QAccessibleWidget {
public:
    explicit ButtonAccess(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(object()); }

    QAccessible::Role role() const override
    {
        if (!button()->isCheckable())
            return QAccessible::Button;
        const QButtonGroup* group = button()->group();
        // A checkable button in a non-exclusive group, or in none, is reported as a check box.
        return group && group->exclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString set = button()->accessibleName();
            // With no accessible name set, the name is derived from the button's visible text.
            return set.isEmpty() ? spokenName(button()->text()) : set;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        // Pressed mirrors the button being held down at this moment.
        st.pressed = button()->isDown();
        if (button()->isCheckable()) {
            st.checkable = true;
            st.checked = button()->isChecked();
        }
        return st;
    }

    QStringList actionNames() const override
    {
        // The button's own action is listed first, ahead of the widget's other actions.
        return QStringList{button()->isCheckable() ? toggleAction() : pressAction()}
               + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        // A disabled button ignores every action, including the base widget's.
        if (!button()->isEnabled())
            return;
        if (actionName == pressAction() || actionName == toggleAction())
            button()->click(); // the path of a user's click
        else
            QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface* buttonAccess(const QString&, QObject* object)
{
    // Returning null for other classes leaves them to Qt's other factories and built-in
    // interfaces.
    if (auto* button = qobject_cast<GraphicalButton*>(object))
        return new ButtonAccess(button);
    return nullptr;
}

} // namespace

void setSpokenName(QWidget* control, const QString& japanese, const QString& english)
{
    control->setAccessibleName(spokenName(japanese, english));
}

void installAccessibility()
{
    // Guards against registering the factory a second time on a repeated call.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(buttonAccess);
}

} // namespace forms
