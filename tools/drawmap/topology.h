#pragma once

#include <QList>
#include <QPolygonF>
#include <QString>

// The districts of a TopoJSON topology, still in lon/lat (x = longitude,
// y = latitude). Neighbouring districts share their boundary arcs, so every
// line of the map exists once, and a region border is the very same line as
// the district borders along it.
struct TopoDistrict
{
    QString lau1;       // KOD_LAU1, e.g. "CZ0201"
    QString name;       // NAZ_LAU1, e.g. "Benešov"
    QString regionCode; // KOD_CZNUTS3, e.g. "CZ020"
    // Each ring lists arc indices; ~i (that is -i-1) is arc i reversed. The
    // first ring is the outer one, further rings are holes (Brno-venkov has
    // one where Brno-město lies).
    QList<QList<int>> rings;
};

struct Topology
{
    QList<QPolygonF> arcs;
    QList<TopoDistrict> districts;

    static int arcIndex(int reference) { return reference < 0 ? ~reference : reference; }

    // The points of one ring: its arcs joined end to start, each shared end
    // point once.
    QPolygonF ringPoints(const QList<int> &ring) const;
};

// Reads the GeometryCollection `objectName` of a TopoJSON file whose
// coordinates are plain degrees (no quantizing transform). Returns false and
// fills `error` when the file cannot be used.
bool loadTopology(
    const QString &path, const QString &objectName, Topology &topology, QString &error);
