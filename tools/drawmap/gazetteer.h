#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The hand-typed part of the map: what the boundary file does not say.
// Places of towns are WGS 84 degrees from general knowledge, good to a few
// kilometres, a pixel or two at this scale. Places of region letters and
// names are given in degrees too, but they were chosen by eye on the picture
// so that each label sits inside its region and clear of the capitals.

struct LatLon
{
    double lat;
    double lon;
};

struct RegionInfo
{
    QString isoCode;  // key into the boundary file (Natural Earth iso_3166_2)
    QChar letter;     // registration letter
    QString name;     // label; "\n" breaks it into lines
    QColor fill;
    LatLon letterAt;  // centre of the letter
    LatLon nameAt;    // centre of the name's lines
    int nameSize;     // pixels
};

struct CityInfo
{
    QString name;
    double lat;
    double lon;
    int side; // where the name goes beside the dot: 0 right, 1 left, 2 above, 3 below
};

struct DistrictInfo
{
    QString code;
    QString isoCode; // the region the district belongs to
    double lat;      // the district seat, or the middle of the district where
    double lon;      // the seat lies outside it (Praha-východ, Brno-venkov, ...)
};

const QList<RegionInfo> &regions();
const QList<CityInfo> &regionCapitals();
const QList<DistrictInfo> &districts();
