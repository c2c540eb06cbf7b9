#include "pages/floatingmap.h"

#include <QCloseEvent>

FloatingMap::FloatingMap(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                         | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FloatingMap"));
    setWindowTitle(QString());
}

void FloatingMap::take(QWidget *map)
{
    m_map = map;
    map->setParent(this);
    map->setGeometry(rect());
    map->show();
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
