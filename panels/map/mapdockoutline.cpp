#include "panels/map/mapdockoutline.h"

#include <QPainter>
#include <QRegion>

MapDockOutline::MapDockOutline()
    : QWidget(nullptr,
        Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
            | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus
            | Qt::BypassWindowManagerHint)
{
    setObjectName(QStringLiteral("MapDockOutline"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MapDockOutline::showAt(const QRect &screenRect)
{
    if (geometry() != screenRect || isHidden()) {
        setGeometry(screenRect);
        // Only the frame is part of the window, so the screen shows through
        // its middle without needing a compositor.
        const QRect all(QPoint(0, 0), screenRect.size());
        setMask(QRegion(all) - QRegion(all.adjusted(kWidth, kWidth, -kWidth, -kWidth)));
    }
    if (isHidden()) {
        show();
        raise();
    }
    update();
}

void MapDockOutline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The checks stay fixed to the screen as the outline moves.
    painter.setBrushOrigin(-pos());
    painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
}
