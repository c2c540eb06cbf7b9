#pragma once

#include "projection.h"
#include "topology.h"

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

// The districts and regions in picture pixels, and every boundary line once,
// sorted by what it separates.
class DistrictMap
{
public:
    enum class LineKind { District, Region, State };

    struct Line
    {
        QPolygonF points;
        LineKind kind;
    };

    struct District
    {
        QString lau1;
        QString name;
        int region; // index into regions()
        QList<QPolygonF> rings;
        QPainterPath path;
        QPointF centroid; // may lie outside
        QPointF pole;     // the inside point farthest from the boundary
    };

    struct Region
    {
        QString code;      // KOD_CZNUTS3
        QPainterPath path; // the union of its districts
    };

    DistrictMap(const Topology &topology, const Projection &projection);

    const QList<District> &districts() const { return m_districts; }
    const QList<Region> &regions() const { return m_regions; }
    const QList<Line> &lines() const { return m_lines; }
    const Region *region(const QString &code) const;

    static QRectF boundsOf(const Topology &topology);

private:
    void classifyLines(const Topology &topology, const QList<QPolygonF> &arcs);

    QList<District> m_districts;
    QList<Region> m_regions;
    QList<Line> m_lines;
};
