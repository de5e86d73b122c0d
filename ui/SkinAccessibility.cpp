/*
 * Installs one accessibility factory that gives the skin's own widgets screen-reader interfaces by
 * class name. Hot spots become buttons with press and menu actions, labels speak their text, and
 * drop-down boxes report their current text as their value. The main window becomes a frame. A
 * menu action gets its own menu-item interface only when it carries the accessible-name property.
 * setAccessibleMenuItemName writes that property, and it is read both by the factory and by the
 * menu-item interface.
 */
#include "ui/SkinAccessibility.h"

#include "components/LblEffct.h"
#include "ui/HotSpot.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPointer>

namespace {

// Dynamic property on a QAction holding its spoken name; its presence is what makes the factory
// wrap the action.
const char* const kAccessibleNameProperty = "trelvikAccessibleName";

class HotSpotAccessible : public QAccessibleWidget {
public:
    explicit HotSpotAccessible(THotSpot* spot)
        : QAccessibleWidget(spot, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        QStringList names{pressAction()};
        // The menu action is offered only while a menu is set, so the list follows setPopupMenu.
        if (spot()->popupMenu())
            names << showMenuAction();
        return names;
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            spot()->press();
        else if (name == showMenuAction())
            spot()->showMenu();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    THotSpot* spot() const { return static_cast<THotSpot*>(widget()); }
};

class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(TLabelEffect* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the label wins; otherwise the label's shown text is its name.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TLabelEffect*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// The skinned drop-down boxes. On Linux Qt names a box by its text; these
// are named for what they are ("Mode", "Output folder"), and their text is
// the value.
class DropDownAccessible : public QAccessibleWidget {
public:
    explicit DropDownAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("activated(int)"));
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override
    {
        // Both actions open the popup list; the box has no separate press.
        if (name == showMenuAction() || name == pressAction())
            box()->showPopup();
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

// The main window is a frame, as a desktop program's window is (Qt makes a
// plain widget a "client", which screen readers call a filler).
class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }
};

// A window-menu item whose accessible name differs from the text it shows
// (the skin's "mInimIzE" is spoken "Minimise").
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Both pointers are QPointer, so isValid turns false once the menu or action is deleted. The
    // text, rect and state then answer empty, and doAction does nothing.
    MenuItemAccessible(QMenu* menu, QAction* action)
        : menu_(menu),
          action_(action)
    {
    }

    bool isValid() const override { return menu_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return accessibleMenuItemName(action_);
        if (t == QAccessible::Description)
            return action_->toolTip();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        // Empty while the menu is hidden; otherwise the action's geometry is mapped from menu to
        // screen coordinates.
        if (!isValid() || !menu_->isVisible())
            return {};
        const QRect r = menu_->actionGeometry(action_);
        return QRect(menu_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.disabled = !action_->isEnabled();
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        s.focusable = true;
        // Focused means the menu's active, highlighted action is this one.
        s.focused = menu_->activeAction() == action_;
        s.invisible = !action_->isVisible() || !menu_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Only the action interface is offered; any other interface type gets nullptr.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid()) {
            // The menu is hidden first, so the action's work does not run with the menu still
            // open.
            menu_->hide();
            action_->trigger();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

// Matches on the class name Qt passes in and casts on that basis. An action without a menu parent
// or without the name property gets nullptr, as do other non-widgets, and so falls to Qt's own
// handling.
QAccessibleInterface* skinFactory(const QString& className, QObject* object)
{
    if (!object)
        return nullptr;
    if (auto* action = qobject_cast<QAction*>(object)) {
        auto* menu = qobject_cast<QMenu*>(action->parent());
        if (menu && action->property(kAccessibleNameProperty).isValid())
            return new MenuItemAccessible(menu, action);
        return nullptr;
    }
    if (!object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TDropDownBox"))
        return new DropDownAccessible(static_cast<QComboBox*>(object));
    if (className == QLatin1String("TForm1"))
        return new FrameAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("THotSpot"))
        return new HotSpotAccessible(static_cast<THotSpot*>(object));
    if (className == QLatin1String("TLabelEffect"))
        return new LabelAccessible(static_cast<TLabelEffect*>(object));
    return nullptr;
}

} // namespace

void installSkinAccessibility()
{
    // The function-local static runs the installation once however often this is called, so the
    // factory is never registered twice.
    static const bool installed = [] {
        QAccessible::installFactory(skinFactory);
        return true;
    }();
    (void)installed;
}

void setAccessibleMenuItemName(QAction* action, const QString& name)
{
    action->setProperty(kAccessibleNameProperty, name);
}

QString accessibleMenuItemName(const QAction* action)
{
    const QVariant name = action->property(kAccessibleNameProperty);
    // Falls back to the shown text with every & removed, so "&Open" reads "Open".
    return name.isValid() ? name.toString() : QString(action->text()).remove(QLatin1Char('&'));
}
