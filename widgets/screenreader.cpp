#include "widgets/screenreader.h"

#include "widgets/accessiblerenewal.h"
#include "widgets/lazypanel.h"
#include "widgets/memointerface.h"
#include "widgets/textfieldinterface.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>

#include <utility>

namespace {

// The row a result field belongs to, and whether a caption on the page says
// it, kept on the label itself.
constexpr char kRowProperty[] = "screenReaderRow";
constexpr char kCaptionedProperty[] = "screenReaderCaptioned";
// Marks the number fields and the memos of a described page.
constexpr char kFieldProperty[] = "screenReaderField";
constexpr char kMemoProperty[] = "screenReaderMemo";
// Marks a control that another may cover, and keeps whether it was covered
// when the reader last heard of it.
constexpr char kCoverableProperty[] = "screenReaderCoverable";
constexpr char kCoveredProperty[] = "screenReaderCovered";
// Marks an empty frame of a described page.
constexpr char kBevelProperty[] = "screenReaderBevel";
// The window's notification, which says the announcements.
constexpr char kNoticeName[] = "ScreenReaderNotice";

QStringList *g_announcementRecorder = nullptr;

// The interfaces this file makes, told apart from Qt's own.
class OwnInterface : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;
};

// A result label: its text as the value, and as the name too where a caption
// says the row; elsewhere its row and its text. The label keeps an empty
// accessibleName of its own, so QLabel::setText goes on reporting every new
// text as a change of name.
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
            return label->property(kCaptionedProperty).toBool() ? label->text()
                                                                : ScreenReader::resultText(label);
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

// A horizontal rule, or a decoration, has nothing to say; Qt would name it
// after its frame.
class RuleInterface : public OwnInterface
{
public:
    explicit RuleInterface(QWidget *rule, QAccessible::Role role = QAccessible::Separator)
        : OwnInterface(rule, role)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? QString() : QAccessibleWidget::text(kind);
    }
};

// Whether a later sibling, which lies on top of it, hides the whole control.
bool isCovered(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    if (!parent)
        return false;
    const QObjectList &siblings = parent->children();
    for (qsizetype i = siblings.indexOf(control) + 1; i < siblings.size(); ++i) {
        const auto *sibling = qobject_cast<const QWidget *>(siblings.at(i));
        if (sibling && !sibling->isHidden() && sibling->geometry().contains(control->geometry()))
            return true;
    }
    return false;
}

bool isCoverable(const QObject *object)
{
    return object->property(kCoverableProperty).toBool();
}

// A note is read by its text, and not at all while it is covered.
class NoteInterface : public OwnInterface
{
public:
    explicit NoteInterface(QLabel *note)
        : OwnInterface(note, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.offscreen = state.offscreen || isCovered(widget());
        return state;
    }
};

bool isNote(const QObject *object)
{
    return qobject_cast<const QLabel *>(object) && isCoverable(object);
}

// A list that another list may lie on is not read while it is covered.
class CoverableMemoInterface : public MemoInterface
{
public:
    using MemoInterface::MemoInterface;

    QAccessible::State state() const override
    {
        QAccessible::State state = MemoInterface::state();
        state.offscreen = state.offscreen || isCovered(widget());
        return state;
    }
};

// A drawn frame with nothing in it, such as the bevel around the about
// page's picture, is decoration; Qt would call it a window frame.
bool isBevel(const QObject *object)
{
    return object->metaObject() == &QFrame::staticMetaObject
        && object->property(kBevelProperty).toBool();
}

bool isResultField(const QObject *object)
{
    return qobject_cast<const QLabel *>(object) && object->property(kRowProperty).isValid();
}

bool isMaskedField(const QObject *object)
{
    const auto *field = qobject_cast<const QLineEdit *>(object);
    return field && field->echoMode() != QLineEdit::Normal;
}

bool isNumberField(const QObject *object)
{
    return qobject_cast<const QLineEdit *>(object) && object->property(kFieldProperty).toBool()
        && !isMaskedField(object);
}

bool isMemo(const QObject *object)
{
    return qobject_cast<const QPlainTextEdit *>(object) && object->property(kMemoProperty).toBool();
}

bool isNotice(const QObject *object)
{
    return object->objectName() == QLatin1String(kNoticeName);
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
    return isResultField(object) || isMaskedField(object) || isNumberField(object) || isMemo(object)
        || isRule(object) || isMapPicture(object) || isNotice(object) || isNote(object)
        || isBevel(object);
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
    if (isNumberField(object))
        return new TextFieldInterface(static_cast<QLineEdit *>(widget));
    if (isMemo(object) && isCoverable(object))
        return new CoverableMemoInterface(static_cast<QPlainTextEdit *>(widget));
    if (isMemo(object))
        return new MemoInterface(static_cast<QPlainTextEdit *>(widget));
    if (isNotice(object))
        return new OwnInterface(widget, QAccessible::Notification);
    if (isNote(object))
        return new NoteInterface(static_cast<QLabel *>(widget));
    if (isBevel(object))
        return new RuleInterface(widget, QAccessible::Whitespace);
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
    const bool own = dynamic_cast<OwnInterface *>(iface)
        || dynamic_cast<TextFieldInterface *>(iface) || dynamic_cast<MemoInterface *>(iface);
    if (iface && !own)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

QWidget *control(QWidget *page, const char *name)
{
    auto *found = page->findChild<QWidget *>(QLatin1String(name));
    Q_ASSERT_X(found, "ScreenReader::describe", name);
    return found;
}

// Tells the reader of each control whose cover moved on or off it: the
// control is a new object to the reader, which therefore asks for its states
// afresh.
class CoverWatch : public QObject
{
public:
    CoverWatch(QWidget *cover, QList<QPointer<QWidget>> covered)
        : QObject(cover)
        , m_covered(std::move(covered))
    {
        cover->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
        case QEvent::Show:
        case QEvent::Hide:
            for (QWidget *control : m_covered)
                if (control)
                    report(control);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void report(QWidget *control)
    {
        const bool covered = isCovered(control);
        if (control->property(kCoveredProperty).toBool() == covered)
            return;
        control->setProperty(kCoveredProperty, covered);
        if (QAccessible::isActive())
            AccessibleRenewal::renew(control);
        QAccessibleEvent changed(
            control, covered ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&changed);
    }

    QList<QPointer<QWidget>> m_covered;
};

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
    field->setProperty(kCaptionedProperty, result.caption != nullptr);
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

    for (QLineEdit *field : page->findChildren<QLineEdit *>())
        field->setProperty(kFieldProperty, true);
    for (QPlainTextEdit *memo : page->findChildren<QPlainTextEdit *>())
        memo->setProperty(kMemoProperty, true);
    for (QFrame *frame : page->findChildren<QFrame *>())
        if (frame->metaObject() == &QFrame::staticMetaObject
            && frame->findChildren<QWidget *>().isEmpty())
            frame->setProperty(kBevelProperty, true);

    QList<QWidget *> widgets = page->findChildren<QWidget *>();
    widgets.prepend(page);
    for (QWidget *widget : widgets) {
        if (const QString hint = widget->statusTip(); !hint.isEmpty())
            widget->setAccessibleDescription(hint.trimmed());
        if (wantsOwnInterface(widget))
            dropPlainInterface(widget);
    }
}

void describeCovered(QWidget *page, const char *cover, std::span<const char *const> covered)
{
    installInterfaceFactory();
    QList<QPointer<QWidget>> controls;
    for (const char *name : covered) {
        QWidget *control = ::control(page, name);
        control->setProperty(kCoverableProperty, true);
        control->setProperty(kCoveredProperty, isCovered(control));
        dropPlainInterface(control);
        controls << control;
    }
    new CoverWatch(::control(page, cover), std::move(controls));
}

QString resultText(const QLabel *field)
{
    return field->property(kRowProperty).toString() + QStringLiteral(": ") + field->text();
}

void announce(QWidget *context, const QString &text)
{
    installInterfaceFactory();
    QWidget *window = context->window();
    auto *notice
        = window->findChild<QWidget *>(QLatin1String(kNoticeName), Qt::FindDirectChildrenOnly);
    if (!notice) {
        // Never shown: only the reader hears it, and nothing on the screen
        // moves for it.
        notice = new QWidget(window);
        notice->setObjectName(QLatin1String(kNoticeName));
        notice->hide();
        dropPlainInterface(notice);
    }
    if (g_announcementRecorder)
        g_announcementRecorder->append(text);
    // The new name first, so that the reader does not say the one it keeps.
    notice->setAccessibleName(text);
    QAccessibleEvent appeared(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&appeared);
}

void announceResults(QWidget *page, std::span<const char *const> fields)
{
    QStringList rows;
    for (const char *name : fields)
        rows << resultText(qobject_cast<QLabel *>(control(page, name)));
    announce(page, rows.join(QStringLiteral(", ")));
}

void setAnnouncementRecorder(QStringList *recorder)
{
    g_announcementRecorder = recorder;
}

} // namespace ScreenReader
