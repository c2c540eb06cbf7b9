#pragma once

#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>

// One region outline as read from the GeoJSON file, still in lon/lat
// (x = longitude, y = latitude). The first ring is the outer one; further
// rings are holes (Středočeský kraj has one where Praha lies).
struct RegionShape
{
    QString isoCode; // "CZ-PR", "CZ-ST", ...
    QList<QPolygonF> rings;
};

// Reads a GeoJSON FeatureCollection of Natural Earth admin-1 polygons.
// Returns false and fills `error` when the file cannot be used.
bool loadRegionShapes(const QString &path, QList<RegionShape> &shapes, QString &error);

QRectF boundsOf(const QList<RegionShape> &shapes);
