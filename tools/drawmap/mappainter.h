#pragma once

#include "boundaries.h"
#include "gazetteer.h"
#include "labelboard.h"
#include "projection.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QStringList>

class QPainter;

// Paints the administrative map: region fills and borders from the boundary
// file, and the hand-typed letters, names, capitals and district codes placed
// so that they keep clear of each other.
class MapPainter
{
public:
    MapPainter(const QList<RegionShape> &shapes, const QSize &size);

    QImage paint();

    // Regions missing from the data and labels that found no free spot.
    const QStringList &warnings() const { return m_warnings; }

private:
    struct Region
    {
        RegionInfo info;
        QPainterPath path;
    };

    // A one-line text measured by its ink, so that boxes hug the glyphs.
    struct Text
    {
        QString text;
        QFont font;
        QRectF ink; // relative to the baseline origin
        QSizeF boxSize() const { return ink.size() + QSizeF(2 * padding, 2 * padding); }
        static constexpr double padding = 1.0;
    };

    static Text measure(const QString &text, const QFont &font);
    static void drawText(QPainter &painter, const Text &text, const QRectF &box, const QColor &colour,
                         bool halo = false);

    QPainterPath pathOf(const RegionShape &shape) const;
    const Region *regionFor(const QString &isoCode) const;
    QPointF pixel(double lat, double lon) const { return m_projection.toPixel(lon, lat); }
    QPointF pixel(const LatLon &at) const { return pixel(at.lat, at.lon); }

    void paintRegions(QPainter &painter);
    void paintTitle(QPainter &painter);
    void reserveCapitalDots();
    void paintRegionLabels(QPainter &painter);
    void paintCapitals(QPainter &painter);
    void paintDistrictCodes(QPainter &painter);

    QSize m_size;
    Projection m_projection;
    LabelBoard m_board;
    QList<Region> m_regions;
    QStringList m_warnings;
};
