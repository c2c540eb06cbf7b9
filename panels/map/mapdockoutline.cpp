/*
 * Draws a hollow frame from four borderless windows that take neither focus nor input. showAt()
 * cuts the rectangle into sides, then places, shows and repaints the windows that have something
 * to cover; hide() takes them away and flushes. The last rectangle outlives hide(), so region()
 * still describes it.
 */
#include "panels/map/mapdockoutline.h"

#include "platform/windowplace.h"

#include <QPainter>

namespace {

class Side : public QWidget
{
public:
    Side()
        : QWidget(nullptr,
            Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus
                | Qt::BypassWindowManagerHint)
    {
        setObjectName(QStringLiteral("MapDockOutline"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The dense brush paints only its dots, so the white underneath shows between them.
        painter.fillRect(rect(), Qt::white);
        // The checks stay fixed to the screen as the outline moves.
        painter.setBrushOrigin(-pos());
        painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

// Top, bottom, left and right, the upright sides between the other two.
std::array<QRect, 4> sidesOf(const QRect &r)
{
    const int w = MapDockOutline::kWidth;
    // With no room for a hole, 8 pixels or less either way, the first side covers the whole
    // rectangle.
    if (r.width() <= 2 * w || r.height() <= 2 * w)
        return {r, QRect(), QRect(), QRect()};
    // A 100 by 50 rectangle at (0, 0) has bottom() 49 and right() 99, so its bottom side starts at
    // y = 46 and its right one at x = 96; the upright sides are 42 high.
    return {QRect(r.left(), r.top(), r.width(), w),
        QRect(r.left(), r.bottom() - w + 1, r.width(), w),
        QRect(r.left(), r.top() + w, w, r.height() - 2 * w),
        QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w)};
}

} // namespace

MapDockOutline::MapDockOutline()
{
    for (auto &side : m_sides)
        side = std::make_unique<Side>();
}

MapDockOutline::~MapDockOutline() = default;

void MapDockOutline::showAt(const QRect &screenRect)
{
    const bool moved = screenRect != m_rect || !m_visible;
    m_rect = screenRect;
    m_visible = true;
    const auto rects = sidesOf(screenRect);
    for (std::size_t i = 0; i < m_sides.size(); ++i) {
        QWidget *side = m_sides[i].get();
        if (rects[i].isEmpty()) {
            side->hide();
            continue;
        }
        if (moved)
            side->setGeometry(rects[i]);
        if (side->isHidden()) {
            side->show();
            side->raise();
        }
        // The checks are fixed to the screen, so a side that moved needs its pattern drawn anew.
        side->update();
    }
}

void MapDockOutline::hide()
{
    m_visible = false;
    for (auto &side : m_sides)
        side->hide();
    // The drop may take a while (a new window, a large picture); the outline
    // must not stay on the screen meanwhile.
    WindowPlace::flush();
}

QRegion MapDockOutline::region() const
{
    QRegion covered;
    for (const QRect &r : sidesOf(m_rect))
        covered += r.translated(-m_rect.topLeft());
    return covered;
}
