#include "ui/SkinAccessibility.h"

#include "components/LblEffct.h"
#include "ui/HotSpot.h"

#include <QAccessibleWidget>

namespace {

class HotSpotAccessible : public QAccessibleWidget {
public:
    explicit HotSpotAccessible(THotSpot* spot)
        : QAccessibleWidget(spot, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        QStringList names{pressAction()};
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
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TLabelEffect*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* skinFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("THotSpot"))
        return new HotSpotAccessible(static_cast<THotSpot*>(object));
    if (className == QLatin1String("TLabelEffect"))
        return new LabelAccessible(static_cast<TLabelEffect*>(object));
    return nullptr;
}

} // namespace

void installSkinAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(skinFactory);
        return true;
    }();
    (void)installed;
}
