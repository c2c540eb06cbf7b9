#include "widgets/screenreader.h"

#include "platform/accessiblerenewal.h"
#include "widgets/lazypanel.h"
#include "widgets/textinterfaces.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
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

// What describe() made of a control. The control's class chooses its
// interface; a kind only tells apart what one class serves in two ways, and
// the factory checks it against the class, so that a kind on a control of
// another class leaves it Qt's own interface.
enum class Kind {
    None,            // Qt's own interface
    Served,          // the class says which: a number or masked field, a memo,
                     // a rule, a bevel, the map picture, the window's notification
    Result,          // a result label without a caption on the page
    CaptionedResult, // a result label whose caption says its row
    Covered,         // a label or memo that another control may lie on
};

constexpr char kKindProperty[] = "screenReaderKind";
constexpr char kRowProperty[] = "screenReaderRow";
constexpr char kNoticeName[] = "ScreenReaderNotice";

bool g_serving = false;

Kind kindOf(const QObject *object)
{
    return Kind(object->property(kKindProperty).toInt());
}

void setKind(QWidget *widget, Kind kind)
{
    widget->setProperty(kKindProperty, int(kind));
}

// A result label: its text as the value, and as the name too where a caption
// says the row. The label keeps an empty accessibleName of its own, so that
// QLabel::setText goes on reporting every new text as a change of name.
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
            return kindOf(label) == Kind::CaptionedResult ? label->text()
                                                          : ScreenReader::resultText(label);
        case QAccessible::Value:
            return label->text();
        default:
            return QAccessibleWidget::text(kind);
        }
    }
};

// Qt's own interface of a password field has a text interface, through
// which the bridge hands every typed character on; this one gives stars only.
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

// A rule or a decoration has nothing to say; Qt would name it after its frame.
class RuleInterface : public OwnInterface
{
public:
    RuleInterface(QWidget *rule, QAccessible::Role role)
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

class CoveredMemoInterface : public MemoInterface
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

QAccessibleInterface *labelInterface(QLabel *label, Kind kind)
{
    switch (kind) {
    case Kind::Result:
    case Kind::CaptionedResult:
        return new ResultFieldInterface(label);
    case Kind::Covered:
        return new NoteInterface(label);
    default:
        return nullptr;
    }
}

QAccessibleInterface *interfaceFactory(const QString &className, QObject *object)
{
    // Decided once, for the object's own class, not again for each base class.
    if (className != QLatin1String(object->metaObject()->className()) || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    const Kind kind = kindOf(widget);
    if (kind == Kind::None)
        return nullptr;
    if (auto *label = qobject_cast<QLabel *>(widget))
        return labelInterface(label, kind);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
        if (kind == Kind::Covered)
            return new CoveredMemoInterface(memo);
        return kind == Kind::Served ? new MemoInterface(memo) : nullptr;
    }
    if (kind != Kind::Served)
        return nullptr;
    if (auto *field = qobject_cast<QLineEdit *>(widget)) {
        if (field->echoMode() == QLineEdit::Normal)
            return new TextFieldInterface(field);
        return new MaskedFieldInterface(field);
    }
    if (qobject_cast<QGroupBox *>(widget))
        return new RuleInterface(widget, QAccessible::Separator);
    if (widget->inherits("MapImage"))
        return new OwnInterface(widget, QAccessible::Graphic);
    // A frame or a widget of the base class itself, not of one derived from it.
    if (widget->metaObject() == &QFrame::staticMetaObject)
        return new RuleInterface(widget, QAccessible::Whitespace);
    if (widget->metaObject() == &QWidget::staticMetaObject)
        return new OwnInterface(widget, QAccessible::Notification);
    return nullptr;
}

// Qt makes a control's interface as soon as the control reports a change,
// reader or not; a plain one made before ours applied is dropped, so that the
// next query makes ours.
void dropPlainInterface(QWidget *widget)
{
    if (!g_serving || kindOf(widget) == Kind::None)
        return;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (iface && !dynamic_cast<OwnInterface *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void serve(bool listening)
{
    AccessibleRenewal::follow(listening);
    if (!listening || g_serving)
        return;
    QAccessible::installFactory(interfaceFactory);
    g_serving = true;
    for (QWidget *widget : QApplication::allWidgets())
        dropPlainInterface(widget);
}

class ActivationObserver : public QAccessible::ActivationObserver
{
public:
    void accessibilityActiveChanged(bool active) override { serve(active); }
};

QWidget *control(QWidget *page, const char *name)
{
    auto *found = page->findChild<QWidget *>(QLatin1String(name));
    Q_ASSERT_X(found, "ScreenReader::describe", name);
    return found;
}

// Tells a listening reader of each control that its cover moved on or off:
// the control becomes a new object, whose states the reader asks afresh.
class CoverWatch : public QObject
{
public:
    CoverWatch(QWidget *cover, const QList<QWidget *> &covered)
        : QObject(cover)
    {
        for (QWidget *control : covered)
            m_covered.append({control, isCovered(control)});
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
            for (auto &[control, wasCovered] : m_covered)
                if (control)
                    report(control, wasCovered);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void report(QWidget *control, bool &wasCovered)
    {
        const bool covered = isCovered(control);
        if (covered == wasCovered)
            return;
        wasCovered = covered;
        if (!QAccessible::isActive())
            return;
        AccessibleRenewal::renew(control);
        QAccessibleEvent changed(
            control, covered ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&changed);
    }

    QList<std::pair<QPointer<QWidget>, bool>> m_covered;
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
        // Clients see the caption as the field's "labelled by".
        auto *caption = qobject_cast<QLabel *>(control(page, result.caption));
        caption->setBuddy(field);
        row = withoutColon(caption->text());
    }
    field->setProperty(kRowProperty, row);
    setKind(field, result.caption ? Kind::CaptionedResult : Kind::Result);
}

// Whether a control gets an interface of its own by its class and contents
// alone: a field, a memo, the map picture, or an empty frame or group box that
// is drawn as a bevel or a rule.
bool servedByClass(const QWidget *widget)
{
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || widget->inherits("MapImage"))
        return true;
    const auto *box = qobject_cast<const QGroupBox *>(widget);
    const bool frame = widget->metaObject() == &QFrame::staticMetaObject;
    if ((!box && !frame) || !widget->findChildren<QWidget *>().isEmpty())
        return false;
    return frame || (box->title().isEmpty() && !qobject_cast<const LazyPanel *>(box));
}

} // namespace

namespace ScreenReader {

void serveListeners()
{
    static ActivationObserver observer;
    QAccessible::installActivationObserver(&observer);
    if (QAccessible::isActive())
        serve(true);
}

void describe(QWidget *page, std::span<const Name> names, std::span<const ResultRow> results)
{
    for (const Name &entry : names)
        control(page, entry.control)->setAccessibleName(QString::fromUtf8(entry.name));
    for (const ResultRow &result : results)
        describeResult(page, result);

    QList<QWidget *> widgets = page->findChildren<QWidget *>();
    widgets.prepend(page);
    for (QWidget *widget : widgets) {
        if (const QString hint = widget->statusTip(); !hint.isEmpty())
            widget->setAccessibleDescription(hint.trimmed());
        if (widget != page && servedByClass(widget))
            setKind(widget, Kind::Served);
        dropPlainInterface(widget);
    }
}

void describeCovered(QWidget *page, const char *cover, std::span<const char *const> covered)
{
    QList<QWidget *> controls;
    for (const char *name : covered) {
        QWidget *control = ::control(page, name);
        setKind(control, Kind::Covered);
        dropPlainInterface(control);
        controls << control;
    }
    new CoverWatch(::control(page, cover), controls);
}

QString resultText(const QLabel *field)
{
    return field->property(kRowProperty).toString() + QStringLiteral(": ") + field->text();
}

void announce(QWidget *context, const QString &text)
{
    if (!QAccessible::isActive())
        return;
    QWidget *window = context->window();
    auto *notice
        = window->findChild<QWidget *>(QLatin1String(kNoticeName), Qt::FindDirectChildrenOnly);
    if (!notice) {
        // Never shown: only the reader hears it, and nothing on the screen moves.
        notice = new QWidget(window);
        notice->setObjectName(QLatin1String(kNoticeName));
        notice->hide();
        setKind(notice, Kind::Served);
        dropPlainInterface(notice);
    }
    // The new name first, so that the reader does not say the one it keeps.
    notice->setAccessibleName(text);
    QAccessibleEvent appeared(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&appeared);
}

void announceResults(QWidget *page, std::span<const char *const> fields)
{
    if (!QAccessible::isActive())
        return;
    QStringList rows;
    for (const char *name : fields)
        rows << resultText(qobject_cast<QLabel *>(control(page, name)));
    announce(page, rows.join(QStringLiteral(", ")));
}

} // namespace ScreenReader
