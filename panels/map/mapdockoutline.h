#pragma once

#include <QWidget>

// The outline that follows the pointer during a drag of the map: a frame of
// the drag's size, four pixels wide, in a black-and-white check pattern. It
// is a window of its own above all others that lets every input through.
class MapDockOutline : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 4;

    MapDockOutline();

    void showAt(const QRect &screenRect);

protected:
    void paintEvent(QPaintEvent *event) override;
};
