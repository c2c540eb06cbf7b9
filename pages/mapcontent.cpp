#include "pages/mapcontent.h"

#include <QChildEvent>
#include <QEvent>

MapContent::MapContent(QWidget *parent)
    : QWidget(parent)
{
}

QSize MapContent::childExtent() const
{
    QSize extent(0, 0);
    for (const QObject *object : children()) {
        const auto *child = qobject_cast<const QWidget *>(object);
        if (!child || child->isHidden() || child->isWindow())
            continue;
        // A control left of or above the origin cannot be scrolled to.
        const QRect g = child->geometry();
        extent = extent.expandedTo({g.x() + g.width(), g.y() + g.height()});
    }
    return extent;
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
    return false;
}

void MapContent::fitToChildren()
{
    const QSize extent = childExtent();
    if (extent != size())
        resize(extent);
}
