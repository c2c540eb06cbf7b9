/*
 * Reads a TopoJSON file into a list of shared arcs and districts that refer to them by number, and
 * joins those arcs into the points of a ring. loadTopology() fills the arcs first, since it checks
 * the references of each district against their count before it adds the district. ringPoints()
 * relies on that check when it looks an arc up.
 */
#include "topology.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

QPolygonF arcFromJson(const QJsonArray &points)
{
    QPolygonF arc;
    arc.reserve(points.size());
    for (const QJsonValue &point : points) {
        const QJsonArray pair = point.toArray();
        arc << QPointF(pair.at(0).toDouble(), pair.at(1).toDouble());
    }
    return arc;
}

QList<int> ringFromJson(const QJsonArray &references)
{
    QList<int> ring;
    ring.reserve(references.size());
    for (const QJsonValue &reference : references)
        ring << reference.toInt();
    return ring;
}

// A missing property, or one that is not a string, gives an empty string and no error.
QString property(const QJsonObject &geometry, const char *key)
{
    return geometry.value(QLatin1String("properties"))
        .toObject()
        .value(QLatin1String(key))
        .toString();
}

} // namespace

QPolygonF Topology::ringPoints(const QList<int> &ring) const
{
    QPolygonF points;
    for (const int reference : ring) {
        // A copy, because reversing must leave the shared arc as it is for the neighbouring
        // district. Reference -2 stands for arc 1 read backwards.
        QPolygonF arc = arcs.at(arcIndex(reference));
        if (reference < 0)
            std::reverse(arc.begin(), arc.end());
        // The last point so far is also the first of the next arc. Arcs A-B-C and C-D-A give
        // A-B-C-D-A: C comes once, while the closing A stays.
        if (!points.isEmpty())
            points.removeLast();
        points << arc;
    }
    return points;
}

bool loadTopology(
    const QString &path, const QString &objectName, Topology &topology, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("%1 is not JSON: %2").arg(path, parseError.errorString());
        return false;
    }
    if (root.value(QLatin1String("type")).toString() != QLatin1String("Topology")
        || root.contains(QLatin1String("transform"))) {
        error = QStringLiteral("%1 is no TopoJSON topology with plain coordinates").arg(path);
        return false;
    }

    // The arcs are appended, so `topology` must come in empty: references count from 0, and arcs
    // already there would shift them. After a failure further down, it keeps what was read so far.
    for (const QJsonValue &arc : root.value(QLatin1String("arcs")).toArray())
        topology.arcs << arcFromJson(arc.toArray());

    // A missing key gives an empty object at each step, so a wrong `objectName` ends at the check
    // for no districts below.
    const QJsonObject collection
        = root.value(QLatin1String("objects")).toObject().value(objectName).toObject();
    for (const QJsonValue &value : collection.value(QLatin1String("geometries")).toArray()) {
        const QJsonObject geometry = value.toObject();
        TopoDistrict district {property(geometry, "KOD_LAU1"), property(geometry, "NAZ_LAU1"),
            property(geometry, "KOD_CZNUTS3"), {}};
        // A MultiPolygon nests its arcs one level deeper, which the ring reading below does not
        // expect.
        if (geometry.value(QLatin1String("type")).toString() != QLatin1String("Polygon")) {
            error = QStringLiteral("%1: %2 is no single polygon").arg(path, district.name);
            return false;
        }
        for (const QJsonValue &ring : geometry.value(QLatin1String("arcs")).toArray())
            district.rings << ringFromJson(ring.toArray());
        // With 5 arcs, references 4 and -5 (~-5 is 4) are the last to pass; 5 and -6 are refused.
        for (const QList<int> &ring : std::as_const(district.rings))
            for (const int reference : ring)
                if (Topology::arcIndex(reference) >= topology.arcs.size()) {
                    error = QStringLiteral("%1: %2 names a missing arc").arg(path, district.name);
                    return false;
                }
        topology.districts << district;
    }
    if (topology.districts.isEmpty()) {
        error = QStringLiteral("%1 holds no object \"%2\" with polygons").arg(path, objectName);
        return false;
    }
    return true;
}
