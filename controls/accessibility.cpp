#include "accessibility.h"

#include "tpaintbox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

// A live region: its name is what it says, and showing it again is how
// Qt 6.4's AT-SPI bridge gets a screen reader to speak it (name changes of
// labels are ignored, and Qt has no announcement event before 6.8).
class LiveRegion : public QAccessibleWidget
{
public:
    explicit LiveRegion(QLabel *label) : QAccessibleWidget(label, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

bool isForm(const QWidget &widget)
{
    return widget.isWindow() && widget.metaObject()->superClass() == &QWidget::staticMetaObject;
}

QAccessibleInterface *toolkitInterface(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Asked first for the object's own class, then for each base class.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (isForm(*widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (qobject_cast<TPaintBox *>(widget))
        return new QAccessibleWidget(widget, QAccessible::Canvas);
    if (auto *label = qobject_cast<QLabel *>(widget); label && isLiveRegion(*label))
        return new LiveRegion(label);
    return nullptr;
}

} // namespace

void installToolkitAccessibility() { QAccessible::installFactory(toolkitInterface); }

bool isLiveRegion(const QLabel &label) { return label.property("LiveRegion").toBool(); }

void exposeAsLiveRegion(QLabel &label)
{
    // Qt keeps the first interface made for an object; made as the label was
    // created, before its properties were read, it is a plain label's. The
    // next one asked for is made afresh.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(&label);
        made && made->role() != QAccessible::Notification)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void announce(QLabel &label)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Spoken as an announcement on AT-SPI, a notification on UI Automation.
    QAccessibleAnnouncementEvent event(&label, label.text());
#elif defined(Q_OS_WIN)
    // Qt 6.4's UI Automation passes on neither a shown object nor a label's
    // name change, and Windows screen readers speak name changes only of the
    // focused control. A value change carrying text is raised as a UI
    // Automation notification, which NVDA, JAWS and Narrator speak.
    QAccessibleValueChangeEvent event(&label, label.text());
#else
    QAccessibleEvent event(&label, QAccessible::ObjectShow);
#endif
    QAccessible::updateAccessibility(&event);
}
