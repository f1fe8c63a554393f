#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace accessibility {

namespace {

// Carried by the widget as a child object, so it goes with the widget.
class Presentation : public QObject
{
public:
    Presentation(QWidget *widget, QAccessible::Role r, std::function<void()> onPress)
        : QObject(widget), role(r), press(std::move(onPress))
    {
        setObjectName(QStringLiteral("accessibilityPresentation"));
    }

    const QAccessible::Role role;
    const std::function<void()> press;
};

Presentation *presentationOf(QObject *object)
{
    return object ? object->findChild<Presentation *>(QStringLiteral("accessibilityPresentation"),
                                                      Qt::FindDirectChildrenOnly)
                  : nullptr;
}

class PresentedWidget : public QAccessibleWidget
{
public:
    PresentedWidget(QWidget *widget, const Presentation &presentation)
        : QAccessibleWidget(widget, presentation.role), m_press(presentation.press)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            if (const auto *label = qobject_cast<const QLabel *>(widget()))
                return label->text();
        }
        if (t == QAccessible::Value)
            if (const auto *list = qobject_cast<const QComboBox *>(widget()))
                return list->currentText();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return m_press ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (m_press && actionName == pressAction())
            m_press();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    std::function<void()> m_press;
};

QAccessibleInterface *presentedWidget(const QString &className, QObject *object)
{
    // Asked once for each class the object derives from: answered for its own class only.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    const Presentation *presentation = presentationOf(object);
    if (!presentation || !object->isWidgetType())
        return nullptr;
    return new PresentedWidget(static_cast<QWidget *>(object), *presentation);
}

} // namespace

void present(QWidget *widget, QAccessible::Role role, std::function<void()> press)
{
    static const bool installed = [] {
        QAccessible::installFactory(presentedWidget);
        return true;
    }();
    Q_UNUSED(installed);
    // An interface Qt made before (for a change of text or name, once anything listens) would
    // go on answering in its place.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    // An interface Qt made before (for a change of text or name, once anything listens) would
    // go on answering in its place.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    delete presentationOf(widget);
    new Presentation(widget, role, std::move(press));
}

} // namespace accessibility
