#pragma once

#include "widgets/lazypanel.h"

#include <memory>

namespace Ui {
class MapPanel;
}

class MapDocking;
class QProxyStyle;

// The page with the map of the Czech Republic in its scrolling area. The map
// can be torn off into a floating window and docked back (MapDocking).
class MapPanel : public LazyPanel
{
    Q_OBJECT

public:
    explicit MapPanel(QWidget *parent = nullptr);
    ~MapPanel() override;

    // The map's docking; asking for it builds the page.
    MapDocking *docking();

protected:
    void build() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void endAreaDrag();

    std::unique_ptr<Ui::MapPanel> ui;
    MapDocking *m_docking = nullptr;
    QProxyStyle *m_scrollBarStyle = nullptr;
    bool m_areaDrag = false;
};
