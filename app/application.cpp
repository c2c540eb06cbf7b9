#include "app/application.h"

#include "app/qttranslations.h"
#include "generated/version.h"
#include "numbers/arith.h"
#include "numbers/decimalseparator.h"
#include "platform/screenreaderstatus.h"
#include "widgets/classicstyle.h"
#include "widgets/screenreader.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLocale>
#include <QPointer>
#include <QWindow>

#include <clocale>

namespace {

// The layout names Windows fonts that Linux lacks; these are the installed
// faces of about the same size and shape that stand in for them.
void registerFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

// A click on a window that a box blocks makes Qt ask the window manager to
// activate that window, and KWin does: the window gets the input focus, and
// the box keeps only its modal state (Qt still hands the keys to the box).
// Once the box is gone the window has the focus already, so no focus-in comes
// that would make it active for the program, and its keys stay dead until a
// click into a field. A window
// that refuses the focus while it is blocked is not asked for: the window
// manager, offered the focus on a click (WM_TAKE_FOCUS), hands it to Qt,
// which passes it on to the box, and once the box is closed the window
// manager gives the window the focus anew. Only the native window's flag
// changes; the widget keeps its flags, since setting those would remap it.
void refuseFocusWhileBlocked(QWindow *window, bool blocked)
{
    window->setFlag(Qt::WindowDoesNotAcceptFocus, blocked);
}

class ApplicationFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ToolTip:
        case QEvent::WhatsThis:
            return true; // hints belong in the status bar only
        case QEvent::WindowBlocked:
        case QEvent::WindowUnblocked:
            if (auto *window = qobject_cast<QWindow *>(watched); window && window->isTopLevel())
                refuseFocusWhileBlocked(window, event->type() == QEvent::WindowBlocked);
            break;
        case QEvent::LocaleChange:
            if (watched == qApp)
                readDecimalSeparatorFromSystem();
            break;
        default:
            break;
        }
        return false;
    }
};

// The window manager activates a window on a click, also one that a modal box
// blocks; the box takes the activation back, so that Enter and Escape go on
// working on it, and flashes to show where it is.
void returnActivationToModalBox(QWindow *focused)
{
    QWindow *modal = QGuiApplication::modalWindow();
    if (!focused || !modal || focused == modal
        || modal->isAncestorOf(focused, QWindow::IncludeTransients))
        return;
    modal->raise();
    modal->requestActivate();
    if (QWidget *box = QApplication::activeModalWidget())
        QApplication::alert(box);
}

} // namespace

void setUpApplication(QApplication &app)
{
    // First, while no window exists: it recognises Qt's accessibility bridge
    // as the bridge starts.
    ScreenReaderStatus::follow(app);
    ScreenReader::serveListeners();

    // Qt adopts the environment's locale for the C library; our conversions
    // do their own locale handling, and nothing else may see a decimal comma.
    std::setlocale(LC_NUMERIC, "C");

    QApplication::setApplicationName(QStringLiteral("Jezdomat"));
    QApplication::setOrganizationName(QStringLiteral("Jezdomat"));
    QApplication::setApplicationVersion(QStringLiteral(JEZDOMAT_VERSION));
    // Qt's dialogs speak the user's language; the program's own texts are Czech
    // whatever the language, and its failure reports stay as they are.
    installQtTranslations(QLocale::system());
    // The classic style draws group box captions on the frame line and the
    // fields with a sunken edge, which is what the panel layouts are made for.
    QApplication::setStyle(new ClassicStyle);

    registerFontSubstitutes();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    QApplication::setFont(font);

    loadArithmeticSettings();
    readDecimalSeparatorFromSystem();
    app.installEventFilter(new ApplicationFilter(&app));
    // Once the activation has settled: the window manager may still be moving it.
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, &app, [](QWindow *focused) {
        QMetaObject::invokeMethod(
            qApp, [window = QPointer<QWindow>(focused)] { returnActivationToModalBox(window); },
            Qt::QueuedConnection);
    });
}
