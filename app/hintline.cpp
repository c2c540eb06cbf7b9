#include "app/hintline.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace {

// Labels, pictures and speed buttons are drawn on their parent and have no
// window of their own; such a control keeps its hint while disabled.
bool isWindowless(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QToolButton *>(w)
        || w->property("windowless").toBool();
}

} // namespace

HintLine::HintLine(QStatusBar *bar, QObject *parent)
    : QObject(parent)
    , m_bar(bar)
{
    // No crossing event comes when the pointer leaves while the mouse is held
    // (a drag of the map, a press dragged off a control), and the line would
    // keep a hint that belongs nowhere. A few looks a second cost one query each.
    m_recheck.setInterval(250);
    connect(&m_recheck, &QTimer::timeout, this, &HintLine::refresh);
    qApp->installEventFilter(this);
}

QWidget *HintLine::hintTarget(QWidget *hit)
{
    QWidget *w = hit;
    while (w && !w->isEnabled() && !isWindowless(w) && !w->isWindow())
        w = w->parentWidget();
    return w;
}

QString HintLine::hintOf(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget()) {
        const QString hint = w->statusTip();
        if (!hint.isEmpty()) {
            const qsizetype bar = hint.indexOf(QLatin1Char('|'));
            return bar < 0 ? hint : hint.mid(bar + 1);
        }
    }
    return QString();
}

void HintLine::refresh()
{
    m_pending = false;
    QWidget *hit = m_outside ? nullptr : QApplication::widgetAt(QCursor::pos());
    show(hit ? hintOf(hintTarget(hit)) : QString());
}

bool HintLine::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        m_outside = false;
        break;
    case QEvent::Leave:
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            m_outside = true;
        break;
    default:
        break;
    }
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverMove:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::WindowDeactivate:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::EnabledChange:
        // Look once the event queue has emptied, so a burst of events costs one look.
        if (!m_pending && watched->isWidgetType()) {
            m_pending = true;
            QTimer::singleShot(0, this, &HintLine::refresh);
        }
        break;
    case QEvent::StatusTip:
        return true; // our own rule decides what the status bar shows
    default:
        break;
    }
    return false;
}

void HintLine::show(const QString &text)
{
    if (text.isEmpty())
        m_recheck.stop();
    else if (!m_recheck.isActive())
        m_recheck.start();
    if (!m_bar || text == m_last)
        return;
    m_last = text;
    if (text.isEmpty())
        m_bar->clearMessage();
    else
        m_bar->showMessage(text);
}
