#include "mappainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double margin = 10.0;
constexpr double capitalDotRadius = 3.5;

QFont dejaVu(int pixelSize, QFont::Weight weight = QFont::Normal, int stretch = QFont::Unstretched)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStretch(stretch);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const QColor ink(0x20, 0x20, 0x20);
const QColor districtGrey(0x80, 0x80, 0x80);
const QColor borderGrey(0x55, 0x55, 0x55);
const QColor capitalRed(0xd0, 0x10, 0x10);

} // namespace

MapPainter::MapPainter(const QList<RegionShape> &shapes, const QSize &size)
    : m_size(size),
      m_projection(boundsOf(shapes),
                   QRectF(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin)),
      m_board(QRectF(QPointF(2, 2), QSizeF(size) - QSizeF(4, 4)))
{
    for (const RegionInfo &info : regions()) {
        const auto shape = std::find_if(shapes.cbegin(), shapes.cend(), [&](const RegionShape &s) {
            return s.isoCode == info.isoCode;
        });
        if (shape == shapes.cend()) {
            m_warnings << QStringLiteral("no boundary for %1 (%2)").arg(info.isoCode, info.letter);
            continue;
        }
        m_regions << Region{info, pathOf(*shape)};
    }
}

QPainterPath MapPainter::pathOf(const RegionShape &shape) const
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF &ring : shape.rings) {
        QPolygonF projected;
        projected.reserve(ring.size());
        for (const QPointF &lonLat : ring)
            projected << m_projection.toPixel(lonLat.x(), lonLat.y());
        path.addPolygon(projected);
        path.closeSubpath();
    }
    return path;
}

const MapPainter::Region *MapPainter::regionFor(const QString &isoCode) const
{
    for (const Region &region : m_regions)
        if (region.info.isoCode == isoCode)
            return &region;
    return nullptr;
}

MapPainter::Text MapPainter::measure(const QString &text, const QFont &font)
{
    return {text, font, QFontMetricsF(font).tightBoundingRect(text)};
}

void MapPainter::drawText(QPainter &painter, const Text &text, const QRectF &box, const QColor &colour,
                          bool halo)
{
    const QPointF origin = box.topLeft() + QPointF(Text::padding, Text::padding) - text.ink.topLeft();
    if (halo) {
        QPainterPath outline;
        outline.addText(origin, text.font, text.text);
        painter.strokePath(outline, QPen(QColor(255, 255, 255, 200), 2.5, Qt::SolidLine, Qt::RoundCap,
                                         Qt::RoundJoin));
    }
    painter.setFont(text.font);
    painter.setPen(colour);
    painter.drawText(origin, text.text);
}

QImage MapPainter::paint()
{
    QImage image(m_size, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780); // 96 dots per inch
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintRegions(painter);
    paintTitle(painter);
    reserveCapitalDots();
    // Labels with a fixed place come first, each checked against those before
    // it; the many small district codes then find room among them.
    paintCapitals(painter);
    paintRegionLabels(painter);
    paintDistrictCodes(painter);
    painter.end();
    return image;
}

void MapPainter::paintRegions(QPainter &painter)
{
    // The state border is a wide dark stroke of every region whose inner half
    // the fills then cover again, so only the outer half stays, and only
    // where no neighbour lies: along the state border.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Region &region : m_regions)
        painter.drawPath(region.path);

    painter.setPen(Qt::NoPen);
    for (const Region &region : m_regions) {
        painter.setBrush(region.info.fill);
        painter.drawPath(region.path);
    }

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(borderGrey, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Region &region : m_regions)
        painter.drawPath(region.path);
}

void MapPainter::paintTitle(QPainter &painter)
{
    const Text title = measure(QStringLiteral("Mapa ČR"), dejaVu(26, QFont::Bold));
    const Text subtitle = measure(QStringLiteral("Krajů, Krajských měst, Okresů a Registračních značek"),
                                  dejaVu(12, QFont::Normal, QFont::SemiCondensed));
    const double right = m_size.width() - margin;
    const QRectF titleBox(QPointF(right - title.boxSize().width(), margin), title.boxSize());
    const QRectF subtitleBox(QPointF(right - subtitle.boxSize().width(), titleBox.bottom() + 5),
                             subtitle.boxSize());
    drawText(painter, title, titleBox, ink);
    drawText(painter, subtitle, subtitleBox, QColor(0x40, 0x40, 0x40));
    m_board.occupy(titleBox.adjusted(-4, -4, 4, 4));
    m_board.occupy(subtitleBox.adjusted(-4, -4, 4, 4));
}

void MapPainter::reserveCapitalDots()
{
    for (const CityInfo &city : regionCapitals()) {
        const QPointF centre = pixel(city.lat, city.lon);
        const double r = capitalDotRadius + 1.0;
        m_board.occupy(QRectF(centre - QPointF(r, r), centre + QPointF(r, r)));
    }
}

void MapPainter::paintRegionLabels(QPainter &painter)
{
    const QFont letterFont = dejaVu(30, QFont::Bold);
    const QFont smallLetterFont = dejaVu(22, QFont::Bold); // for Praha, beside its capital dot
    for (const Region &region : m_regions) {
        const RegionInfo &info = region.info;
        const bool small = info.name.isEmpty();
        QList<Text> texts = {measure(info.letter, small ? smallLetterFont : letterFont)};
        QList<QRectF> boxes = {LabelBoard::boxAround(pixel(info.letterAt), texts.first().boxSize())};

        const QFont nameFont = dejaVu(info.nameSize, QFont::Bold, QFont::SemiCondensed);
        const QStringList lines = info.name.split(u'\n', Qt::SkipEmptyParts);
        constexpr double lineGap = 1.0;
        double height = -lineGap;
        for (const QString &line : lines) {
            texts << measure(line, nameFont);
            height += texts.last().boxSize().height() + lineGap;
        }
        double top = pixel(info.nameAt).y() - height / 2;
        for (qsizetype i = 1; i < texts.size(); ++i) {
            const QSizeF size = texts.at(i).boxSize();
            boxes << QRectF(QPointF(pixel(info.nameAt).x() - size.width() / 2, top), size);
            top += size.height() + lineGap;
        }

        for (qsizetype i = 0; i < texts.size(); ++i) {
            // The ink may touch the border line, not cross it.
            const QRectF glyphs = boxes.at(i).adjusted(2, 2, -2, -2);
            if (!region.path.contains(glyphs))
                m_warnings << QStringLiteral("region %1: \"%2\" crosses the region's border")
                                  .arg(info.letter)
                                  .arg(texts.at(i).text);
            if (!m_board.isFree(boxes.at(i)))
                m_warnings << QStringLiteral("region %1: \"%2\" overlaps another label")
                                  .arg(info.letter)
                                  .arg(texts.at(i).text);
            drawText(painter, texts.at(i), boxes.at(i), i == 0 ? Qt::black : ink);
            m_board.occupy(boxes.at(i).adjusted(-2, -1, 2, 1));
        }
    }
}

void MapPainter::paintCapitals(QPainter &painter)
{
    const QFont font = dejaVu(11, QFont::Bold);
    painter.setPen(QPen(QColor(0x60, 0x00, 0x00), 0.8));
    painter.setBrush(capitalRed);
    for (const CityInfo &city : regionCapitals())
        painter.drawEllipse(pixel(city.lat, city.lon), capitalDotRadius, capitalDotRadius);

    for (const CityInfo &city : regionCapitals()) {
        const QPointF dot = pixel(city.lat, city.lon);
        const Text name = measure(city.name, font);
        const QSizeF size = name.boxSize();
        const double dx = capitalDotRadius + 2.0 + size.width() / 2;
        const double dy = capitalDotRadius + 1.0 + size.height() / 2;
        const QPointF offsets[] = {{dx, 0}, {-dx, 0}, {0, -dy}, {0, dy}};
        const QRectF box = LabelBoard::boxAround(dot + offsets[city.side], size);
        if (!m_board.isFree(box))
            m_warnings << QStringLiteral("capital %1: its name overlaps another label").arg(city.name);
        drawText(painter, name, box, Qt::black, true);
        m_board.occupy(box.adjusted(-1, -1, 1, 1));
    }
}

void MapPainter::paintDistrictCodes(QPainter &painter)
{
    const QFont font = dejaVu(9, QFont::Bold);
    for (const DistrictInfo &district : districts()) {
        const Region *region = regionFor(district.isoCode);
        const Text code = measure(district.code, font);
        const QPointF anchor = pixel(district.lat, district.lon);
        // The glyphs stay within the district's own region.
        auto inside = [region](const QRectF &box) {
            return !region || region->path.contains(box.adjusted(1, 1, -1, -1));
        };
        const auto spot = m_board.findSpot(code.boxSize(), anchor, 30.0, inside);
        if (!spot)
            m_warnings << QStringLiteral("district %1: no free spot").arg(district.code);
        const QRectF box = LabelBoard::boxAround(spot.value_or(anchor), code.boxSize());
        drawText(painter, code, box, districtGrey);
        m_board.occupy(box.adjusted(-1, -1, 1, 1));
    }
}
