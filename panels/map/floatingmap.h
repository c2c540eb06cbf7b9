#pragma once

#include <QPointer>
#include <QWidget>

// The tool window that holds the map while it floats: a small title bar with
// only a close button, no title text, resizable, above other windows. The map
// fills its client area. Closing it only hides it.
class FloatingMap : public QWidget
{
    Q_OBJECT

public:
    // `owner` is the main window: the floating window lives and ends with it.
    explicit FloatingMap(QWidget *owner);

    // Moves the map into this window, filling it.
    void take(QWidget *map);
    QWidget *map() const { return m_map; }

signals:
    void closed();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void stayOnTop(bool on);

    QPointer<QWidget> m_map;
};
