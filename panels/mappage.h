#pragma once

#include "widgets/lazypanel.h"

#include <memory>

namespace Ui {
class MapPage;
}

class MapDocking;
class QProxyStyle;

// The page with the map of the Czech Republic in its scrolling area. The map
// can be torn off into a floating window and docked back (MapDocking).
class MapPage : public LazyPanel
{
    Q_OBJECT

public:
    explicit MapPage(QWidget *parent = nullptr);
    ~MapPage() override;

    // The map's docking; asking for it builds the page.
    MapDocking *docking();

protected:
    void build() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void endAreaDrag();

    std::unique_ptr<Ui::MapPage> ui;
    MapDocking *m_docking = nullptr;
    QProxyStyle *m_scrollBarStyle = nullptr;
    bool m_areaDrag = false;
};
