#include "panels/map/floatingmap.h"

#include <QCloseEvent>
#include <QWindow>

FloatingMap::FloatingMap(QWidget *owner)
    : QWidget(owner,
        Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FloatingMap"));
    // A window of its own takes the application's direction, not its owner's.
    setLayoutDirection(Qt::LeftToRight);
    // The title is the map's text, which is empty.
    setWindowTitle(QString());
    // The blank title tells a screen reader nothing; it reads this name instead.
    setAccessibleName(QStringLiteral("Plovoucí mapa ČR"));
}

void FloatingMap::take(QWidget *map)
{
    m_map = map;
    map->setParent(this);
    map->setGeometry(rect());
    map->show();
}

bool FloatingMap::event(QEvent *event)
{
    // A box or dialog that blocks the map must not open under it: while one
    // is up the map steps back among the ordinary windows, and returns after.
    if (event->type() == QEvent::WindowBlocked)
        stayOnTop(false);
    else if (event->type() == QEvent::WindowUnblocked)
        stayOnTop(true);
    return QWidget::event(event);
}

// Only the window system's side changes: for the program the map stays a
// stay-on-top window, and setting the widget's flags would hide and remap it.
void FloatingMap::stayOnTop(bool on)
{
    if (QWindow *handle = windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
}

void FloatingMap::changeEvent(QEvent *event)
{
    // A tool window is never maximised, but some window managers offer it
    // for any resizable window (openbox); the map would cover the screen
    // above every window. It returns to its size at once.
    if (event->type() == QEvent::WindowStateChange && isMaximized())
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(windowState() & ~Qt::WindowMaximized); },
            Qt::QueuedConnection);
    QWidget::changeEvent(event);
}

void FloatingMap::showEvent(QShowEvent *event)
{
    // Given an empty title the platform shows the application's name instead,
    // so the title bar gets a blank. Not before this: a window that exists
    // already is placed by its client area, and ours is placed by its frame.
    if (QWindow *handle = windowHandle())
        handle->setTitle(QStringLiteral(" "));
    QWidget::showEvent(event);
}

void FloatingMap::resizeEvent(QResizeEvent *event)
{
    if (m_map && m_map->parentWidget() == this)
        m_map->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void FloatingMap::closeEvent(QCloseEvent *event)
{
    // Accepting hides the window; nothing could bring it back, so the map is lost.
    event->accept();
    emit closed();
}
