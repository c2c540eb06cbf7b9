#include "widgets/screenreader.h"

#include "platform/accessiblevisibility.h"
#include "widgets/lazypanel.h"
#include "widgets/textinterfaces.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <utility>

namespace {

// Which interface serves a control of a page. describe() decides it once, by
// the control's class and, for a label or a memo, by what the page's table
// says of it (chooseKind); the factory only builds what the kind names. A
// control without a kind, such as the field of Qt's file dialog, keeps Qt's
// own interface.
enum class Kind {
    None,            // Qt's own interface
    NumberField,     // a line edit: its text whole, as one run
    MaskedField,     // a password field: stars only
    Memo,            // a memo, placed line by line
    CoveredMemo,     // a memo that another control may lie on
    Rule,            // an empty group box, drawn as a horizontal rule
    Bevel,           // an empty frame, drawn as a bevel
    Picture,         // a picture that its page marks as one
    Notice,          // the window's notification
    Result,          // a result label without a caption on the page
    CaptionedResult, // a result label whose caption says its row
    CoveredNote,     // a label that another control may lie on
};

// What a page's table says of a control.
enum class Purpose {
    Plain,           // nothing: its class alone decides
    Result,          // a result without a caption
    CaptionedResult, // a result beside its caption
    Covered,         // another control may lie on it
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

template <typename Interface, typename Control>
QAccessibleInterface *make(QWidget *widget)
{
    auto *control = qobject_cast<Control *>(widget);
    return control ? new Interface(control) : nullptr;
}

QAccessibleInterface *interfaceFactory(const QString &className, QObject *object)
{
    // Built once, for the object's own class, not again for each base class.
    if (className != QLatin1String(object->metaObject()->className()) || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    switch (kindOf(widget)) {
    case Kind::None:
        return nullptr;
    case Kind::NumberField:
        return make<TextFieldInterface, QLineEdit>(widget);
    case Kind::MaskedField:
        return make<MaskedFieldInterface, QLineEdit>(widget);
    case Kind::Memo:
        return make<MemoInterface, QPlainTextEdit>(widget);
    case Kind::CoveredMemo:
        return make<CoveredMemoInterface, QPlainTextEdit>(widget);
    case Kind::Result:
    case Kind::CaptionedResult:
        return make<ResultFieldInterface, QLabel>(widget);
    case Kind::CoveredNote:
        return make<NoteInterface, QLabel>(widget);
    case Kind::Rule:
        return new RuleInterface(widget, QAccessible::Separator);
    case Kind::Bevel:
        return new RuleInterface(widget, QAccessible::Whitespace);
    case Kind::Picture:
        return new OwnInterface(widget, QAccessible::Graphic);
    case Kind::Notice:
        return new OwnInterface(widget, QAccessible::Notification);
    }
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

// A reader's library keeps the states it once read of an object, and of a
// change it hears only the state the event names; Qt reports a widget that
// appears or disappears as "showing" alone, a covered one too. So a reader is
// told that the widget is a new child of its parent (when it appears) and of
// its visible state, before Qt reports it showing or hidden.
void reportAppearance(QWidget *widget, bool appears)
{
    if (appears) {
        QAccessibleEvent created(widget, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&created);
    }
    QAccessible::State visibility;
    visibility.invisible = true;
    QAccessibleStateChangeEvent changed(widget, visibility);
    QAccessible::updateAccessibility(&changed);
    // Qt's bridge does not hand this change on, and its "showing" for a
    // covered control is not what it answers when asked: once Qt has
    // reported the widget, both states are told as they stand
    // (docs/architecture.md).
    QTimer::singleShot(0, widget, [widget] { AccessibleVisibility::tell(widget); });
}

class AppearanceFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window that the desktop maps again after it was minimised was never
        // hidden from the reader.
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide) && !event->spontaneous()
            && watched->isWidgetType())
            reportAppearance(static_cast<QWidget *>(watched), type == QEvent::Show);
        return false;
    }
};

// While a reader listens, every widget of the program is reported as it
// appears and disappears.
void followAppearances(bool listening)
{
    static QPointer<AppearanceFilter> filter;
    QCoreApplication *application = QCoreApplication::instance();
    if (!filter && application)
        filter = new AppearanceFilter(application);
    if (!filter)
        return;
    if (listening)
        application->installEventFilter(filter);
    else
        application->removeEventFilter(filter);
}

void serve(bool listening)
{
    followAppearances(listening);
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

// Tells a listening reader of each control that its cover moved on or off,
// as of a control that appears or disappears.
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
        reportAppearance(control, !covered);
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

// The one place that decides which interface serves a control of ours: a
// field, a memo, or an empty frame or group box that is drawn as a bevel or a
// rule by its class; a result or a covered control by what the page's table
// says, where the class fits it. Anything else keeps Qt's own.
Kind chooseKind(const QWidget *widget, Purpose purpose)
{
    const bool label = qobject_cast<const QLabel *>(widget);
    const bool memo = qobject_cast<const QPlainTextEdit *>(widget);
    switch (purpose) {
    case Purpose::Result:
        return label ? Kind::Result : Kind::None;
    case Purpose::CaptionedResult:
        return label ? Kind::CaptionedResult : Kind::None;
    case Purpose::Covered:
        return label ? Kind::CoveredNote : memo ? Kind::CoveredMemo : Kind::None;
    case Purpose::Plain:
        break;
    }
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        return field->echoMode() == QLineEdit::Normal ? Kind::NumberField : Kind::MaskedField;
    if (memo)
        return Kind::Memo;
    if (!widget->findChildren<QWidget *>().isEmpty())
        return Kind::None;
    // A frame of the base class itself, not of one derived from it.
    if (widget->metaObject() == &QFrame::staticMetaObject)
        return Kind::Bevel;
    const auto *box = qobject_cast<const QGroupBox *>(widget);
    if (box && box->title().isEmpty() && !qobject_cast<const LazyPanel *>(box))
        return Kind::Rule;
    return Kind::None;
}

void describeResult(QWidget *page, const ScreenReader::ResultRow &result)
{
    QWidget *field = control(page, result.field);
    QString row = QString::fromUtf8(result.row);
    // The caption stays a label of its own, not the field's "labelled by":
    // Orca 51's flat review leaves out every object that labels another one,
    // so the row would not be read at all.
    if (result.caption)
        row = withoutColon(qobject_cast<QLabel *>(control(page, result.caption))->text());
    field->setProperty(kRowProperty, row);
    setKind(field, chooseKind(field, result.caption ? Purpose::CaptionedResult : Purpose::Result));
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
        if (widget != page && kindOf(widget) == Kind::None)
            setKind(widget, chooseKind(widget, Purpose::Plain));
        dropPlainInterface(widget);
    }
}

void describePictures(QWidget *page, std::span<const char *const> pictures)
{
    for (const char *name : pictures) {
        QWidget *picture = control(page, name);
        setKind(picture, Kind::Picture);
        dropPlainInterface(picture);
    }
}

void describeCovered(QWidget *page, const char *cover, std::span<const char *const> covered)
{
    QList<QWidget *> controls;
    for (const char *name : covered) {
        QWidget *control = ::control(page, name);
        setKind(control, chooseKind(control, Purpose::Covered));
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
        setKind(notice, Kind::Notice);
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
