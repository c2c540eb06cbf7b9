#include "panels/mappanel.h"

#include "panels/map/mapcontent.h"
#include "panels/map/mapdocking.h"
#include "panels/map/mapimage.h"
#include "ui_mappanel.h"
#include "widgets/classicstyle.h"
#include "widgets/screenreader.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScrollBar>

namespace {

// What a screen reader calls the controls; the two labels are read by their text.
constexpr ScreenReader::Name kNames[] = {
    {"ScrollBox2", "Oblast mapy"},
    {"Image1", "Mapa ČR"},
};

// The map is a picture the panel draws itself.
constexpr const char *kPictures[] = {"Image1"};

// The notes under the map, seen only once it has left its place.
constexpr const char *kNotes[] = {"Label29", "Label30"};

// Both scroll bars of the map area are 10 pixels thick, arrows included.
class ThinScrollBarStyle : public QProxyStyle
{
public:
    static constexpr int kExtent = 10;

    ThinScrollBarStyle()
        : QProxyStyle(new ClassicStyle)
    {
    }

    int pixelMetric(
        PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_ScrollBarExtent)
            return kExtent;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

MapPanel::MapPanel(QWidget *parent)
    : LazyPanel(parent)
    , ui(std::make_unique<Ui::MapPanel>())
{
    setObjectName(QStringLiteral("Group_Mapa"));
}

MapPanel::~MapPanel()
{
    endAreaDrag();
}

MapDocking *MapPanel::docking()
{
    ensureBuilt();
    return m_docking;
}

void MapPanel::build()
{
    ui->setupUi(this);

    QScrollArea *area = ui->ScrollBox2;
    area->viewport()->setBackgroundRole(QPalette::Window);
    m_scrollBarStyle = new ThinScrollBarStyle;
    m_scrollBarStyle->setParent(this);
    area->horizontalScrollBar()->setStyle(m_scrollBarStyle);
    area->verticalScrollBar()->setStyle(m_scrollBarStyle);
    area->horizontalScrollBar()->setSingleStep(42);
    area->verticalScrollBar()->setSingleStep(8);
    ui->ScrollBox2Content->fitToChildren();

    m_docking = new MapDocking(area, ui->Image1, this);

    area->viewport()->installEventFilter(this);
    ui->ScrollBox2Content->installEventFilter(this);

    ScreenReader::describe(this, kNames);
    ScreenReader::describePictures(this, kPictures);
    ScreenReader::describeCovered(this, "Image1", kNotes);
}

// A press on an empty part of the map area starts a drag of the area itself,
// which nothing accepts: the pointer says so until the button is let go.
bool MapPanel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A press on a label passes through here on its way up; it does nothing.
        const QWidget *hit = static_cast<QWidget *>(watched)->childAt(mouse->position().toPoint());
        const bool onLabel = qobject_cast<const QLabel *>(hit);
        if (mouse->button() == Qt::LeftButton && !onLabel && !m_areaDrag) {
            m_areaDrag = true;
            QGuiApplication::setOverrideCursor(Qt::ForbiddenCursor);
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        endAreaDrag();
        break;
    default:
        break;
    }
    return LazyPanel::eventFilter(watched, event);
}

void MapPanel::hideEvent(QHideEvent *event)
{
    endAreaDrag();
    LazyPanel::hideEvent(event);
}

void MapPanel::endAreaDrag()
{
    if (m_areaDrag) {
        m_areaDrag = false;
        QGuiApplication::restoreOverrideCursor();
    }
}
