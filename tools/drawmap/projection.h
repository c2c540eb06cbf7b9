#pragma once

#include <QPointF>
#include <QRectF>

#include <cmath>
#include <numbers>

// Plain equirectangular projection. Longitudes are shortened by the cosine of
// the country's middle latitude, which keeps the shapes true enough for a
// country this small without any projection library.
class Projection
{
public:
    static constexpr double middleLatitude = 49.8;

    // Fits the lon/lat box `bounds` (x = lon, y = lat) into `target` pixels,
    // keeping the aspect ratio; the map is centred horizontally and pushed to
    // the bottom, so the free band at the top can carry the title.
    Projection(const QRectF &bounds, const QRectF &target)
        : m_west(bounds.left())
        , m_north(bounds.bottom())
    {
        const double width = bounds.width() * shrink();
        m_scale = std::min(target.width() / width, target.height() / bounds.height());
        m_left = target.left() + (target.width() - width * m_scale) / 2.0;
        m_top = target.bottom() - bounds.height() * m_scale;
    }

    QPointF toPixel(double lon, double lat) const
    {
        return {m_left + (lon - m_west) * shrink() * m_scale, m_top + (m_north - lat) * m_scale};
    }

private:
    static double shrink() { return std::cos(middleLatitude * std::numbers::pi / 180.0); }

    double m_west;
    double m_north;
    double m_scale = 1.0;
    double m_left = 0.0;
    double m_top = 0.0;
};
