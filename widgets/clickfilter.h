#pragma once

#include <QObject>

class QWidget;

// Gives a widget without a click signal of its own (a label, a picture) one:
// a left-button press followed by the release over the same widget.
class ClickFilter : public QObject
{
    Q_OBJECT

public:
    explicit ClickFilter(QWidget *watched);

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_pressed = false;
};
