#pragma once

#include <QWidget>

// The scrolled content of the map area. It is as large as the extent of its
// shown children, so the area's scroll bars follow what lies in it: the map,
// or only the two labels once the map has left.
class MapContent : public QWidget
{
    Q_OBJECT

public:
    explicit MapContent(QWidget *parent = nullptr);

    // The bottom-right extent of the shown children, from the origin.
    QSize childExtent() const;
    // Children that are not shown yet report their moves late; this catches up.
    void fitToChildren();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
