#include "districtmap.h"

#include "polygoncentres.h"

#include <algorithm>

DistrictMap::DistrictMap(const Topology &topology, const Projection &projection)
{
    QList<QPolygonF> arcs;
    arcs.reserve(topology.arcs.size());
    for (const QPolygonF &arc : topology.arcs) {
        QPolygonF projected;
        projected.reserve(arc.size());
        for (const QPointF &lonLat : arc)
            projected << projection.toPixel(lonLat.x(), lonLat.y());
        arcs << projected;
    }
    const Topology pixels {arcs, {}}; // the same arcs, projected

    for (const TopoDistrict &source : topology.districts) {
        auto region = std::find_if(m_regions.begin(), m_regions.end(),
            [&](const Region &r) { return r.code == source.regionCode; });
        if (region == m_regions.end())
            region = m_regions.insert(m_regions.end(), Region {source.regionCode, {}});

        District district {
            source.lau1, source.name, int(region - m_regions.begin()), {}, {}, {}, {}};
        district.path.setFillRule(Qt::OddEvenFill);
        for (const QList<int> &ring : source.rings) {
            district.rings << pixels.ringPoints(ring);
            district.path.addPolygon(district.rings.last());
            district.path.closeSubpath();
        }
        district.centroid = PolygonCentres::centroid(district.rings);
        district.pole = PolygonCentres::poleOfInaccessibility(district.rings, 0.25);
        region->path = region->path.united(district.path);
        m_districts << district;
    }
    classifyLines(topology, arcs);
}

// An arc that one district alone uses lies on the state border; one that two
// districts share is a region border when they lie in different regions.
void DistrictMap::classifyLines(const Topology &topology, const QList<QPolygonF> &arcs)
{
    QList<QList<int>> users(arcs.size());
    for (qsizetype d = 0; d < topology.districts.size(); ++d)
        for (const QList<int> &ring : topology.districts.at(d).rings)
            for (const int reference : ring)
                users[Topology::arcIndex(reference)] << int(d);

    for (qsizetype a = 0; a < arcs.size(); ++a) {
        const QList<int> &by = users.at(a);
        LineKind kind = LineKind::State;
        if (by.size() == 2)
            kind = m_districts.at(by.at(0)).region == m_districts.at(by.at(1)).region
                ? LineKind::District
                : LineKind::Region;
        if (!by.isEmpty())
            m_lines << Line {arcs.at(a), kind};
    }
}

const DistrictMap::Region *DistrictMap::region(const QString &code) const
{
    for (const Region &region : m_regions)
        if (region.code == code)
            return &region;
    return nullptr;
}

QRectF DistrictMap::boundsOf(const Topology &topology)
{
    QRectF bounds;
    for (const QPolygonF &arc : topology.arcs)
        bounds = bounds.united(arc.boundingRect());
    return bounds;
}
