#pragma once

#include "panels/map/floatingmap.h"
#include "panels/map/mapdock.h"

#include <QObject>
#include <QPointer>

#include <memory>

class MapDockOutline;
class MapImage;
class QMouseEvent;
class QScrollArea;

// Carries out the docking drag of the map: a press on the map, or anywhere in
// its floating window, starts it at once; the outline follows the pointer; a
// release docks the map into the map area, floats it or moves its window, as
// the dock model decides. Escape or a lost mouse capture cancels it.
class MapDocking : public QObject
{
    Q_OBJECT

public:
    MapDocking(QScrollArea *area, MapImage *map, QObject *parent = nullptr);
    ~MapDocking() override;

    MapDock::Place place() const { return m_model.place(); }
    bool dragging() const { return m_model.dragging(); }
    // Whether a release now would dock the map into the area.
    bool overTarget() const { return m_model.overTarget(); }
    // The outline on the screen while a drag is under way.
    QRect outline() const { return m_model.outline(); }
    const MapDockOutline *outlineWindow() const { return m_outline.get(); }
    // The map's window while it floats, or after it was closed.
    FloatingMap *floatingWindow() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool captureLost(QEvent *event) const;
    bool mapEvent(QEvent *event);
    bool keyDuringDrag(QEvent *event);

    MapDock::Area areaNow() const;
    void startDrag(const QMouseEvent *press);
    void follow(QPoint pointer);
    void drop(QPoint pointer);
    void cancelDrag();
    void endDrag();

    void dock(const QRect &geometry);
    void floatAway(const QRect &frame);
    void lose();

    QPointer<QScrollArea> m_area;
    QPointer<MapImage> m_map;
    // The map as the event filter sees it: compared by address only, so it is
    // safe while the map is being destroyed, when it is no longer a MapImage.
    const QObject *m_mapObject;
    QPointer<FloatingMap> m_window;
    std::unique_ptr<MapDockOutline> m_outline;
    MapDock::DockModel m_model;
    bool m_ctrl = false;
    // How far the main window lies from where Qt last heard it was.
    QPoint m_areaShift;
};
