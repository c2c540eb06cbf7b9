/*
 * Keeps a widget as large as its shown children need. Each child gets this object as its event
 * filter when it arrives and loses it when it leaves; arrivals, departures and the children's
 * moves, resizes, shows and hides all lead to fitToChildren().
 */
#include "panels/map/mapcontent.h"

#include <QChildEvent>
#include <QEvent>

MapContent::MapContent(QWidget *parent)
    : QWidget(parent)
{
}

QSize MapContent::childExtent() const
{
    // childrenRect() passes over hidden children and windows. A control left
    // of or above the origin cannot be scrolled to, so the extent counts from
    // the origin.
    const QRect shown = childrenRect();
    // A child 30 wide at x = -50 ends at -20, which the clamp turns into a width of 0.
    return QSize(shown.x() + shown.width(), shown.y() + shown.height()).expandedTo(QSize(0, 0));
}

bool MapContent::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        fitToChildren();
        break;
    case QEvent::ChildRemoved:
        static_cast<QChildEvent *>(event)->child()->removeEventFilter(this);
        fitToChildren();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool MapContent::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->parent() == this) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            fitToChildren();
            break;
        default:
            break;
        }
    }
    // The child still handles the event itself.
    return false;
}

void MapContent::fitToChildren()
{
    const QSize extent = childExtent();
    if (extent != size())
        resize(extent);
}
