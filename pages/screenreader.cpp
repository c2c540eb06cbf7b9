#include "pages/screenreader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

// The row a result field belongs to, kept on the label itself.
constexpr char kRowProperty[] = "screenReaderRow";

// A result label: its row and its text as the name, its text as the value.
// The label keeps an empty accessibleName of its own, so QLabel::setText goes
// on announcing every new text as a change of name.
class ResultFieldInterface : public QAccessibleWidget
{
public:
    explicit ResultFieldInterface(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    { }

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

QAccessibleInterface *interfaceFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QLabel") && object->property(kRowProperty).isValid())
        return new ResultFieldInterface(static_cast<QLabel *>(object));
    // The map is a picture, drawn by a widget of its own.
    if (className == QLatin1String("MapImage"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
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

// An interface an accessibility client asked for before the field had its row
// is the plain label's; it is dropped, so that the next query makes ours.
void dropPlainInterface(QLabel *field)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(field);
    if (iface && !dynamic_cast<ResultFieldInterface *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void describeResult(QWidget *page, const ScreenReader::ResultRow &result)
{
    auto *field = qobject_cast<QLabel *>(control(page, result.field));
    if (!field)
        return;
    QString row = QString::fromUtf8(result.row);
    if (result.caption) {
        // The caption labels the field, which clients see as "labelled by".
        auto *caption = qobject_cast<QLabel *>(control(page, result.caption));
        caption->setBuddy(field);
        row = withoutColon(caption->text());
    }
    field->setProperty(kRowProperty, row);
    dropPlainInterface(field);
}

} // namespace

namespace ScreenReader {

void describe(QWidget *page, std::span<const Name> names, std::span<const ResultRow> results)
{
    installInterfaceFactory();

    QList<QWidget *> widgets = page->findChildren<QWidget *>();
    widgets.prepend(page);
    for (QWidget *widget : widgets)
        if (const QString hint = widget->statusTip(); !hint.isEmpty())
            widget->setAccessibleDescription(hint.trimmed());

    for (const Name &entry : names)
        if (QWidget *widget = control(page, entry.control))
            widget->setAccessibleName(QString::fromUtf8(entry.name));

    for (const ResultRow &result : results)
        describeResult(page, result);
}

} // namespace ScreenReader
