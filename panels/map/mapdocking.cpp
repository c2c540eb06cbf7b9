#include "panels/map/mapdocking.h"

#include "panels/map/floatingmap.h"
#include "panels/map/mapcontent.h"
#include "panels/map/mapdockoutline.h"
#include "panels/map/mapimage.h"
#include "platform/windowplace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>

using MapDock::Action;

namespace {

bool ctrlOf(const QInputEvent *event)
{
    return event->modifiers().testFlag(Qt::ControlModifier);
}

} // namespace

MapDocking::MapDocking(QScrollArea *area, MapImage *map, QObject *parent)
    : QObject(parent)
    , m_area(area)
    , m_map(map)
    , m_mapObject(map)
    , m_outline(std::make_unique<MapDockOutline>())
    , m_model(map->naturalSize())
{
    map->installEventFilter(this);
}

MapDocking::~MapDocking()
{
    if (m_model.dragging())
        cancelDrag();
}

bool MapDocking::eventFilter(QObject *watched, QEvent *event)
{
    if (m_model.dragging()) {
        if (captureLost(event)) {
            cancelDrag();
            return false;
        }
        if (keyDuringDrag(event))
            return true;
    }
    return watched == m_mapObject && mapEvent(event);
}

// The drag holds the mouse; once anything else has it, or the program has
// lost the user's attention, the drag is over.
bool MapDocking::captureLost(QEvent *event) const
{
    if (QWidget::mouseGrabber() != m_map)
        return true;
    switch (event->type()) {
    case QEvent::WindowBlocked:
        return true;
    case QEvent::ApplicationStateChange:
        return QGuiApplication::applicationState() != Qt::ApplicationActive;
    default:
        return false;
    }
}

bool MapDocking::mapEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A second click soon after the first is a press like any other.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_model.dragging() && mouse->button() == Qt::LeftButton)
            startDrag(mouse);
        return m_model.dragging();
    }
    case QEvent::MouseMove: {
        if (!m_model.dragging())
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_ctrl = ctrlOf(mouse);
        follow(mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_model.dragging())
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            m_ctrl = ctrlOf(mouse);
            drop(mouse->globalPosition().toPoint());
        }
        return true;
    }
    default:
        return false;
    }
}

// During a drag the keyboard only steers it: Escape cancels, Ctrl pressed or
// released finds the target again at once; every other key is swallowed.
bool MapDocking::keyDuringDrag(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && event->type() == QEvent::KeyPress) {
            cancelDrag();
        } else if (key->key() == Qt::Key_Control) {
            m_ctrl = event->type() == QEvent::KeyPress;
            follow(m_model.pointer());
        }
        return true;
    }
    default:
        return false;
    }
}

MapDock::Area MapDocking::areaNow() const
{
    MapDock::Area area;
    if (!m_area)
        return {false, false, {}, {}};
    area.showing = m_area->isVisible();
    area.enabled = m_area->isEnabled();
    area.frame = QRect(m_area->mapToGlobal(QPoint(0, 0)) + m_areaShift, m_area->size());
    if (const QWidget *content = m_area->widget())
        area.contentOrigin = content->mapToGlobal(QPoint(0, 0)) + m_areaShift;
    return area;
}

void MapDocking::startDrag(const QMouseEvent *press)
{
    m_ctrl = ctrlOf(press);
    // A compositor can move the window without Qt hearing of it (XWayland);
    // the X server knows where it is. The window stays put during the drag.
    m_areaShift = {};
    if (m_area) {
        const QWidget *main = m_area->window();
        m_areaShift = WindowPlace::clientOrigin(main) - main->mapToGlobal(QPoint(0, 0));
    }
    const QRect outline = m_model.begin(press->position().toPoint(), m_map->size(),
        {press->globalPosition().toPoint(), m_ctrl}, areaNow());
    if (!m_model.dragging())
        return;
    m_map->grabMouse();
    // The keyboard is not grabbed: the keys come to the program's focused
    // window anyway, and this filter sees them all. A grab of the X keyboard
    // makes the window lose the focus and get it back (FocusOut and FocusIn
    // of the grab and of its end), and KWin 5 takes the first as the program
    // going inactive and hides the floating map, a utility window, at the
    // drop.
    qApp->installEventFilter(this);
    m_outline->showAt(outline);
}

void MapDocking::follow(QPoint pointer)
{
    m_outline->showAt(m_model.moveTo({pointer, m_ctrl}, areaNow()));
}

void MapDocking::drop(QPoint pointer)
{
    const MapDock::Drop drop = m_model.release({pointer, m_ctrl}, areaNow());
    endDrag();
    switch (drop.action) {
    case Action::Dock:
        dock(drop.geometry);
        break;
    case Action::Float:
        floatAway(drop.geometry);
        break;
    case Action::MoveWindow:
        if (m_window)
            m_window->setGeometry(drop.geometry);
        break;
    case Action::None:
        break;
    }
}

void MapDocking::cancelDrag()
{
    m_model.cancel();
    endDrag();
}

void MapDocking::endDrag()
{
    qApp->removeEventFilter(this);
    if (m_map && QWidget::mouseGrabber() == m_map)
        m_map->releaseMouse();
    m_outline->hide();
}

void MapDocking::dock(const QRect &geometry)
{
    if (!m_area || !m_map)
        return;
    auto *content = qobject_cast<MapContent *>(m_area->widget());
    if (m_map->parentWidget() != m_area->widget())
        m_map->setParent(m_area->widget());
    m_map->setGeometry(geometry);
    m_map->show();
    m_map->raise();
    if (content)
        content->fitToChildren();

    if (FloatingMap *emptied = m_window) {
        m_window = nullptr;
        emptied->hide();
        emptied->deleteLater();
        QWidget *main = m_area->window();
        main->raise();
        main->activateWindow();
    }
}

void MapDocking::floatAway(const QRect &frame)
{
    if (!m_area || !m_map)
        return;
    auto *window = new FloatingMap(m_area->window());
    connect(window, &FloatingMap::closed, this, &MapDocking::lose);
    m_window = window;
    // The outer top-left corner goes to the outline's; the client area takes its size.
    window->resize(frame.size());
    window->move(frame.topLeft());
    window->take(m_map);
    window->show();
    if (auto *content = qobject_cast<MapContent *>(m_area->widget()))
        content->fitToChildren();
}

void MapDocking::lose()
{
    if (m_model.dragging())
        cancelDrag();
    m_model.windowClosed();
    if (m_map)
        m_map->hide();
}
