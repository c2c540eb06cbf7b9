#pragma once

#include "districtmap.h"
#include "gazetteer.h"
#include "labelboard.h"
#include "projection.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class QPainter;

// Paints the administrative map: the region fills, the district, region and
// state boundaries from the boundary data, and the hand-typed letters, names
// and capitals and the district codes, placed so that they keep clear of each
// other. Whatever it could not do right it lists as a failure.
class MapPainter
{
public:
    MapPainter(const DistrictMap &map, const Projection &projection, const QSize &size);

    QImage paint();

    const QStringList &failures() const { return m_failures; }

private:
    // A one-line text measured by its ink, so that boxes hug the glyphs.
    struct Text
    {
        QString text;
        QFont font;
        QRectF ink; // relative to the baseline origin
        QSizeF boxSize() const { return ink.size() + QSizeF(2 * padding, 2 * padding); }
        static constexpr double padding = 1.0;
        static QRectF inkOf(const QRectF &box)
        {
            return box.adjusted(padding, padding, -padding, -padding);
        }
    };

    // Lines of text stacked, each centred on the other.
    struct Block
    {
        QList<Text> lines;
        static constexpr double lineGap = 1.0;

        static Block of(const QString &text, const QFont &font); // "\n" breaks lines
        QSizeF size() const;
        QList<QRectF> boxes(const QPointF &centre) const;
    };

    // A label placed on the map, and the area its ink must not leave.
    struct Placed
    {
        QString what;
        QRectF box;
        const QPainterPath *within;
    };

    static Text measure(const QString &text, const QFont &font);
    static void drawText(QPainter &painter, const Text &text, const QRectF &box,
        const QColor &colour, const QColor &halo);

    QPointF pixel(const LatLon &at) const { return m_projection.toPixel(at.lon, at.lat); }
    const DistrictMap::District *districtAt(const QPointF &point) const;
    const DistrictMap::Region *regionAt(const QPointF &point) const;
    QColor fillAt(const QPointF &point) const;
    void place(const QString &what, const QRectF &box, double spacing, const QPainterPath *within);

    void checkGazetteer();
    void paintAreas(QImage &image);
    void checkFills(const QImage &image);
    void paintTitle(QPainter &painter);
    void placeCapitalDots(QPainter &painter);
    void paintCapitals(QPainter &painter);
    QPointF capitalNameCentre(const QPointF &dot, const Block &name, CityInfo::Side side,
        const DistrictMap::Region *region) const;
    std::optional<QPointF> nudged(const Block &block, const QPointF &centre,
        const DistrictMap::Region *region, double reach) const;
    void paintBlock(QPainter &painter, const Block &block, const QPointF &centre,
        const QColor &colour, const QColor &halo, double spacing, const QPainterPath *within,
        const QString &what = QString());
    void paintRegionLabels(QPainter &painter);
    void paintLeader(QPainter &painter, const QRectF &from, const QPointF &to, const QString &what);
    void paintDistrictCodes(QPainter &painter);
    static QFont codeFont();
    std::optional<QPointF> codeSpot(const DistrictMap::District &district, const Text &text,
        const std::function<bool(const QRectF &)> &acceptable) const;
    void paintCode(QPainter &painter, const DistrictMap::District &district, const Text &text,
        const QPointF &centre);
    void checkPlacement();

    const DistrictMap &m_map;
    const Projection &m_projection;
    QSize m_size;
    LabelBoard m_board;
    QList<Placed> m_placed;
    QHash<QString, QString> m_codes; // district code by KOD_LAU1
    QSet<QString> m_codesDone;
    QList<QPointF> m_dots; // by regionCapitals()
    QStringList m_failures;
};
