#include "widgets/screenreader.h"

#include "widgets/lazypanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The row a result field belongs to, kept on the label itself.
constexpr char kRowProperty[] = "screenReaderRow";

// The interfaces this file makes, told apart from Qt's own.
class OwnInterface : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;
};

// A result label: its row and its text as the name, its text as the value.
// The label keeps an empty accessibleName of its own, so QLabel::setText goes
// on announcing every new text as a change of name.
class ResultFieldInterface : public OwnInterface
{
public:
    explicit ResultFieldInterface(QLabel *label)
        : OwnInterface(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        const auto *label = static_cast<const QLabel *>(widget());
        switch (kind) {
        case QAccessible::Name:
            return label->property(kRowProperty).toString() + QStringLiteral(": ") + label->text();
        case QAccessible::Value:
            return label->text();
        default:
            return QAccessibleWidget::text(kind);
        }
    }
};

// A field that shows stars for what is typed tells a client no more than the
// stars. Qt's own interface for it has a text interface, and the bridge then
// passes every typed character on in its text-changed events; without one the
// bridge sends none.
class MaskedFieldInterface : public OwnInterface
{
public:
    explicit MaskedFieldInterface(QLineEdit *field)
        : OwnInterface(field, QAccessible::EditableText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return QString(
                static_cast<const QLineEdit *>(widget())->text().size(), QLatin1Char('*'));
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.passwordEdit = true;
        return state;
    }
};

// A horizontal rule has nothing to say; Qt would name it after its frame.
class RuleInterface : public OwnInterface
{
public:
    explicit RuleInterface(QWidget *rule)
        : OwnInterface(rule, QAccessible::Separator)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? QString() : QAccessibleWidget::text(kind);
    }
};

bool isResultField(const QObject *object)
{
    return qobject_cast<const QLabel *>(object) && object->property(kRowProperty).isValid();
}

bool isMaskedField(const QObject *object)
{
    const auto *field = qobject_cast<const QLineEdit *>(object);
    return field && field->echoMode() != QLineEdit::Normal;
}

// The panels draw their horizontal rules as group boxes without a caption or
// content. A page whose controls are not made yet is empty too, but no rule.
bool isRule(const QObject *object)
{
    const auto *box = qobject_cast<const QGroupBox *>(object);
    return box && !qobject_cast<const LazyPanel *>(object) && box->title().isEmpty()
        && box->findChildren<QWidget *>().isEmpty();
}

// The map is a picture, drawn by a widget of its own.
bool isMapPicture(const QObject *object)
{
    return object->inherits("MapImage");
}

bool wantsOwnInterface(const QObject *object)
{
    return isResultField(object) || isMaskedField(object) || isRule(object) || isMapPicture(object);
}

QAccessibleInterface *interfaceFactory(const QString &className, QObject *object)
{
    // Decided once, for the object's own class, not again for each base class.
    if (className != QLatin1String(object->metaObject()->className()) || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (isResultField(object))
        return new ResultFieldInterface(static_cast<QLabel *>(widget));
    if (isMaskedField(object))
        return new MaskedFieldInterface(static_cast<QLineEdit *>(widget));
    if (isRule(object))
        return new RuleInterface(widget);
    if (isMapPicture(object))
        return new OwnInterface(widget, QAccessible::Graphic);
    return nullptr;
}

void installInterfaceFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// Qt makes a control's interface as soon as the control reports a change, as a
// label does when its text is first set, which is before its page is
// described; that plain interface is dropped, so the next query makes ours.
void dropPlainInterface(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (iface && !dynamic_cast<OwnInterface *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

QWidget *control(QWidget *page, const char *name)
{
    auto *found = page->findChild<QWidget *>(QLatin1String(name));
    Q_ASSERT_X(found, "ScreenReader::describe", name);
    return found;
}

QString withoutColon(QString caption)
{
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

void describeResult(QWidget *page, const ScreenReader::ResultRow &result)
{
    QWidget *field = control(page, result.field);
    QString row = QString::fromUtf8(result.row);
    if (result.caption) {
        // The caption becomes the field's label, which clients see as
        // "labelled by".
        auto *caption = qobject_cast<QLabel *>(control(page, result.caption));
        caption->setBuddy(field);
        row = withoutColon(caption->text());
    }
    field->setProperty(kRowProperty, row);
}

} // namespace

namespace ScreenReader {

void describe(QWidget *page, std::span<const Name> names, std::span<const ResultRow> results)
{
    installInterfaceFactory();

    for (const Name &entry : names)
        control(page, entry.control)->setAccessibleName(QString::fromUtf8(entry.name));
    for (const ResultRow &result : results)
        describeResult(page, result);

    QList<QWidget *> widgets = page->findChildren<QWidget *>();
    widgets.prepend(page);
    for (QWidget *widget : widgets) {
        if (const QString hint = widget->statusTip(); !hint.isEmpty())
            widget->setAccessibleDescription(hint.trimmed());
        if (wantsOwnInterface(widget))
            dropPlainInterface(widget);
    }
}

} // namespace ScreenReader
