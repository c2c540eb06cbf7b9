#pragma once

#include <QObject>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <array>
#include <memory>

// The outline that follows the pointer during a drag of the map: a frame of
// the drag's size, four pixels wide, in a black-and-white check pattern. Each
// side is a small window of its own above all others that lets every input
// through, so the middle shows the screen as it is: a window shaped to a frame
// shows as a filled black rectangle under a compositor through XWayland, and
// a translucent one needs a compositor on plain X.
class MapDockOutline : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWidth = 4;

    MapDockOutline();
    ~MapDockOutline() override;

    void showAt(const QRect &screenRect);
    // Gone from the screen at once, not when the program next waits for input.
    void hide();

    bool isVisible() const { return m_visible; }
    QRect geometry() const { return m_rect; }
    // What the outline covers, relative to its top-left corner.
    QRegion region() const;
    const QWidget *side(int index) const { return m_sides.at(index).get(); }

private:
    std::array<std::unique_ptr<QWidget>, 4> m_sides;
    QRect m_rect;
    bool m_visible = false;
};
