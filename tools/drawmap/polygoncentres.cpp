#include "polygoncentres.h"

#include <geos_c.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace PolygonCentres {
namespace {

// A GEOS context that owns the geometries made in it.
class Geos
{
public:
    Geos()
        : m_context(GEOS_init_r())
    {
    }
    ~Geos()
    {
        for (GEOSGeometry *geometry : m_owned)
            GEOSGeom_destroy_r(m_context, geometry);
        GEOS_finish_r(m_context);
    }
    Geos(const Geos &) = delete;
    Geos &operator=(const Geos &) = delete;

    GEOSContextHandle_t context() const { return m_context; }

    GEOSGeometry *own(GEOSGeometry *geometry)
    {
        if (!geometry)
            throw std::runtime_error("GEOS failed");
        m_owned.push_back(geometry);
        return geometry;
    }

    // The polygon's rings, each closed as GEOS wants it. GEOS takes the rings
    // over into the polygon, so only the polygon is owned.
    GEOSGeometry *polygon(const QList<QPolygonF> &rings)
    {
        std::vector<GEOSGeometry *> linearRings;
        for (QPolygonF ring : rings) {
            if (ring.first() != ring.last())
                ring << ring.first();
            std::vector<double> xy;
            for (const QPointF &point : ring)
                xy.insert(xy.end(), {point.x(), point.y()});
            GEOSCoordSequence *sequence
                = GEOSCoordSeq_copyFromBuffer_r(m_context, xy.data(), unsigned(ring.size()), 0, 0);
            linearRings.push_back(GEOSGeom_createLinearRing_r(m_context, sequence));
        }
        return own(GEOSGeom_createPolygon_r(m_context, linearRings.front(), linearRings.data() + 1,
            unsigned(linearRings.size() - 1)));
    }

    QPointF point(const GEOSGeometry *point) const
    {
        double x = 0;
        double y = 0;
        GEOSGeomGetX_r(m_context, point, &x);
        GEOSGeomGetY_r(m_context, point, &y);
        return {x, y};
    }

private:
    GEOSContextHandle_t m_context;
    std::vector<GEOSGeometry *> m_owned;
};

} // namespace

QPointF centroid(const QList<QPolygonF> &rings)
{
    Geos geos;
    return geos.point(geos.own(GEOSGetCentroid_r(geos.context(), geos.polygon(rings))));
}

QPointF poleOfInaccessibility(const QList<QPolygonF> &rings, double tolerance)
{
    Geos geos;
    // The circle comes as a line from its centre to the nearest boundary point.
    GEOSGeometry *radius
        = geos.own(GEOSMaximumInscribedCircle_r(geos.context(), geos.polygon(rings), tolerance));
    return geos.point(geos.own(GEOSGeomGetStartPoint_r(geos.context(), radius)));
}

} // namespace PolygonCentres
