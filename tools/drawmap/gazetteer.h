#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The hand-typed part of the map: what the boundary data does not say.
// Places of towns are WGS 84 degrees from general knowledge, good to a few
// kilometres, a pixel or two at this scale. Places of region letters and
// names are given in degrees too, chosen by eye on the picture; the drawing
// moves a label a little from there where it would leave its region or touch
// another label.

struct LatLon
{
    double lat;
    double lon;
};

struct RegionInfo
{
    QString code; // KOD_CZNUTS3 in the boundary data
    QChar letter; // registration letter
    QString name; // label; "\n" breaks it into lines
    QColor fill;
    LatLon letterAt; // centre of the letter
    LatLon nameAt;   // centre of the name's lines
    int nameSize;    // pixels
    int letterSize;  // pixels
    // A region too small for its name has the name outside, with a line from
    // the name to this point inside the region.
    std::optional<LatLon> leaderTo;
};

struct CityInfo
{
    enum Side {
        Right,
        Left,
        Above,
        Below,
        AboveRight,
        AboveLeft,
        BelowRight,
        BelowLeft,
        NamedByRegion
    };

    QString name;
    LatLon at;
    Side side; // where the name goes beside the dot, if it fits there
};

struct DistrictCode
{
    QString lau1; // KOD_LAU1 in the boundary data
    QString name; // NAZ_LAU1, to catch a row keyed to the wrong district
    QString code; // empty where the region letter names the district too
};

const QList<RegionInfo> &regions();
const QList<CityInfo> &regionCapitals();
const QList<DistrictCode> &districtCodes();
