#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>

// Two centres of a polygon given as rings (the first the outer one, further
// rings holes), computed by GEOS.
namespace PolygonCentres {

// The centre of mass of the area. It may lie outside a bent polygon.
QPointF centroid(const QList<QPolygonF> &rings);

// The pole of inaccessibility: the point inside the polygon farthest from its
// boundary, found to within `tolerance`.
QPointF poleOfInaccessibility(const QList<QPolygonF> &rings, double tolerance);

} // namespace PolygonCentres
