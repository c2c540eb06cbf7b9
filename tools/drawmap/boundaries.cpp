#include "boundaries.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QPolygonF ringFromJson(const QJsonArray &points)
{
    QPolygonF ring;
    ring.reserve(points.size());
    for (const QJsonValue &point : points) {
        const QJsonArray pair = point.toArray();
        ring << QPointF(pair.at(0).toDouble(), pair.at(1).toDouble());
    }
    return ring;
}

// A Polygon is a list of rings; a MultiPolygon a list of those.
void appendGeometry(const QJsonObject &geometry, QList<QPolygonF> &rings)
{
    const QString type = geometry.value(QLatin1String("type")).toString();
    const QJsonArray coordinates = geometry.value(QLatin1String("coordinates")).toArray();
    if (type == QLatin1String("Polygon")) {
        for (const QJsonValue &ring : coordinates)
            rings << ringFromJson(ring.toArray());
    } else if (type == QLatin1String("MultiPolygon")) {
        for (const QJsonValue &polygon : coordinates)
            for (const QJsonValue &ring : polygon.toArray())
                rings << ringFromJson(ring.toArray());
    }
}

} // namespace

bool loadRegionShapes(const QString &path, QList<RegionShape> &shapes, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (document.isNull()) {
        error = QStringLiteral("%1 is not JSON: %2").arg(path, parseError.errorString());
        return false;
    }
    const QJsonArray features = document.object().value(QLatin1String("features")).toArray();
    for (const QJsonValue &value : features) {
        const QJsonObject feature = value.toObject();
        RegionShape shape;
        shape.isoCode = feature.value(QLatin1String("properties")).toObject()
                            .value(QLatin1String("iso_3166_2")).toString();
        appendGeometry(feature.value(QLatin1String("geometry")).toObject(), shape.rings);
        if (!shape.isoCode.isEmpty() && !shape.rings.isEmpty())
            shapes << shape;
    }
    if (shapes.isEmpty()) {
        error = QStringLiteral("%1 holds no admin-1 polygons with an iso_3166_2 code").arg(path);
        return false;
    }
    return true;
}

QRectF boundsOf(const QList<RegionShape> &shapes)
{
    QRectF bounds;
    for (const RegionShape &shape : shapes)
        for (const QPolygonF &ring : shape.rings)
            bounds = bounds.united(ring.boundingRect());
    return bounds;
}
