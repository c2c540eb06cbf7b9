#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QStatusBar;
class QWidget;

// Shows in the status bar the hint (status tip) of the control under the mouse
// pointer, in any of the program's windows.
class HintLine : public QObject
{
    Q_OBJECT

public:
    HintLine(QStatusBar *bar, QObject *parent = nullptr);

    // The control that counts as being under the pointer when `hit` is the
    // topmost visible widget there: disabled controls that have a window of
    // their own (fields, lists, memos, buttons) are passed over, so the control
    // they lie on is taken; labels and images count even when disabled.
    static QWidget *hintTarget(QWidget *hit);

    // The hint of a control, or of its nearest parent that has one; only the
    // part after a "|" is used.
    static QString hintOf(QWidget *control);

    // Looks at the pointer position again and updates the status bar.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(const QString &text);

    QPointer<QStatusBar> m_bar;
    QString m_last;
    bool m_pending = false;
    // The pointer left the program's windows and entered none since: XWayland
    // goes on reporting its last place in them while it is over the desktop.
    bool m_outside = false;
    // Looks again while a hint shows: the pointer can leave without a crossing event.
    QTimer m_recheck;
};
