#include "widgets/clickfilter.h"

#include <QMouseEvent>
#include <QWidget>

ClickFilter::ClickFilter(QWidget *watched)
    : QObject(watched)
{
    watched->installEventFilter(this);
}

bool ClickFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The second press of a double click comes as MouseButtonDblClick
        // and is left alone: a double click makes one click, not two.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressed = true;
        break;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressed)
            break;
        m_pressed = false;
        const auto *widget = static_cast<QWidget *>(watched);
        if (widget->rect().contains(mouse->position().toPoint()))
            emit clicked();
        break;
    }
    default:
        break;
    }
    return false;
}
