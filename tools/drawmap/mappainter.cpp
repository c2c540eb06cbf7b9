#include "mappainter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double margin = 10.0;
constexpr double capitalDotRadius = 3.5;
// District codes keep this far from their district's boundary.
constexpr double codeInset = 1.0;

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
const QColor codeGrey(0x80, 0x80, 0x80);
const QColor districtLineGrey(0xa4, 0xa4, 0xa4);
const QColor regionLineGrey(0x55, 0x55, 0x55);
const QColor stateLine(0x30, 0x30, 0x30);
const QColor capitalRed(0xd0, 0x10, 0x10);

QString quoted(const QString &text)
{
    return QStringLiteral("\"%1\"").arg(text);
}

const RegionInfo *infoOf(const QString &code)
{
    const auto info = std::find_if(
        regions().cbegin(), regions().cend(), [&](const RegionInfo &r) { return r.code == code; });
    return info == regions().cend() ? nullptr : &*info;
}

} // namespace

MapPainter::MapPainter(const DistrictMap &map, const Projection &projection, const QSize &size)
    : m_map(map)
    , m_projection(projection)
    , m_size(size)
    , m_board(QRectF(QPointF(2, 2), QSizeF(size) - QSizeF(4, 4)))
{
    for (const DistrictCode &row : districtCodes())
        m_codes.insert(row.lau1, row.code);
    checkGazetteer();
}

// Every district and region of the data has its row in the gazetteer, and
// every row its district or region.
void MapPainter::checkGazetteer()
{
    QHash<QString, QString> names;
    for (const DistrictCode &row : districtCodes())
        names.insert(row.lau1, row.name);
    for (const DistrictMap::District &district : m_map.districts()) {
        if (!names.contains(district.lau1))
            m_failures
                << QStringLiteral("district %1 %2 has no code").arg(district.lau1, district.name);
        else if (names.value(district.lau1) != district.name)
            m_failures << QStringLiteral("district %1 is %2 in the data, but %3 in the code table")
                              .arg(district.lau1, district.name, names.value(district.lau1));
        names.remove(district.lau1);
    }
    for (auto row = names.cbegin(); row != names.cend(); ++row)
        m_failures
            << QStringLiteral("district %1 %2 is not in the data").arg(row.key(), row.value());

    for (const RegionInfo &info : regions())
        if (!m_map.region(info.code))
            m_failures
                << QStringLiteral("region %1 (%2) is not in the data").arg(info.code, info.letter);
    for (const DistrictMap::Region &region : m_map.regions())
        if (!infoOf(region.code))
            m_failures << QStringLiteral("region %1 has no letter").arg(region.code);
}

const DistrictMap::District *MapPainter::districtAt(const QPointF &point) const
{
    for (const DistrictMap::District &district : m_map.districts())
        if (district.path.contains(point))
            return &district;
    return nullptr;
}

const DistrictMap::Region *MapPainter::regionAt(const QPointF &point) const
{
    for (const DistrictMap::Region &region : m_map.regions())
        if (region.path.contains(point))
            return &region;
    return nullptr;
}

QColor MapPainter::fillAt(const QPointF &point) const
{
    const DistrictMap::Region *region = regionAt(point);
    const RegionInfo *info = region ? infoOf(region->code) : nullptr;
    return info ? info->fill : Qt::white;
}

void MapPainter::place(
    const QString &what, const QRectF &box, double spacing, const QPainterPath *within)
{
    m_board.place(what, box, spacing);
    m_placed << Placed {what, box, within};
}

MapPainter::Text MapPainter::measure(const QString &text, const QFont &font)
{
    return {text, font, QFontMetricsF(font).tightBoundingRect(text)};
}

// The halo, in the colour of the ground, parts the boundary lines that run
// under a text.
void MapPainter::drawText(QPainter &painter, const Text &text, const QRectF &box,
    const QColor &colour, const QColor &halo)
{
    const QPointF origin
        = box.topLeft() + QPointF(Text::padding, Text::padding) - text.ink.topLeft();
    QPainterPath outline;
    outline.addText(origin, text.font, text.text);
    painter.strokePath(outline, QPen(halo, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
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
    paintAreas(image);
    checkFills(image);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintTitle(painter);
    // The capitals' dots and the codes of their districts come first, as the
    // city districts have little room. Then the labels with a place chosen by
    // eye, each moved a little if need be; the other codes find room last.
    placeCapitalDots(painter);
    paintCapitals(painter);
    paintRegionLabels(painter);
    paintDistrictCodes(painter);
    painter.end();

    checkPlacement();
    return image;
}

void MapPainter::paintAreas(QImage &image)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The state border is a wide stroke whose inner half the fills then cover
    // again, so that it grows outwards only.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(stateLine, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const DistrictMap::Line &line : m_map.lines())
        if (line.kind == DistrictMap::LineKind::State)
            painter.drawPolyline(line.points);

    painter.setPen(Qt::NoPen);
    for (const RegionInfo &info : regions())
        if (const DistrictMap::Region *region = m_map.region(info.code)) {
            painter.setBrush(info.fill);
            painter.drawPath(region->path);
        }

    // Each boundary line once, the lighter ones first.
    const struct
    {
        DistrictMap::LineKind kind;
        QPen pen;
    } styles[] = {
        {DistrictMap::LineKind::District,
            QPen(districtLineGrey, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)},
        {DistrictMap::LineKind::Region,
            QPen(regionLineGrey, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)},
        {DistrictMap::LineKind::State,
            QPen(stateLine, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)},
    };
    painter.setBrush(Qt::NoBrush);
    for (const auto &style : styles) {
        painter.setPen(style.pen);
        for (const DistrictMap::Line &line : m_map.lines())
            if (line.kind == style.kind)
                painter.drawPolyline(line.points);
    }
}

// Every district shows its region's colour deep inside, where no line runs.
void MapPainter::checkFills(const QImage &image)
{
    for (const DistrictMap::District &district : m_map.districts()) {
        const RegionInfo *info = infoOf(m_map.regions().at(district.region).code);
        const QPoint pole = district.pole.toPoint();
        if (!info || !image.rect().contains(pole) || image.pixelColor(pole) != info->fill)
            m_failures << QStringLiteral("district %1 is not drawn in its region's colour")
                              .arg(district.name);
    }
}

void MapPainter::paintTitle(QPainter &painter)
{
    const Text title = measure(QStringLiteral("Mapa ČR"), dejaVu(26, QFont::Bold));
    const Text subtitle
        = measure(QStringLiteral("Krajů, Krajských měst, Okresů a Registračních značek"),
            dejaVu(12, QFont::Normal, QFont::SemiCondensed));
    const double right = m_size.width() - margin;
    const QRectF titleBox(QPointF(right - title.boxSize().width(), margin), title.boxSize());
    const QRectF subtitleBox(
        QPointF(right - subtitle.boxSize().width(), titleBox.bottom() + 5), subtitle.boxSize());
    drawText(painter, title, titleBox, ink, Qt::white);
    drawText(painter, subtitle, subtitleBox, QColor(0x40, 0x40, 0x40), Qt::white);
    place(QStringLiteral("the title"), titleBox, 4, nullptr);
    place(QStringLiteral("the subtitle"), subtitleBox, 4, nullptr);
}

// A dot stands at its town's place unless the code of the district around it
// finds no room there; then the dot moves by a few pixels, still inside the
// district (the town itself in the city districts), to where the code fits.
void MapPainter::placeCapitalDots(QPainter &painter)
{
    constexpr double r = capitalDotRadius + 0.5;
    const QSizeF dotSize(2 * r, 2 * r);
    for (const CityInfo &city : regionCapitals()) {
        const QPointF town = pixel(city.at);
        const DistrictMap::District *district = districtAt(town);
        const QString code = district ? m_codes.value(district->lau1) : QString();
        const Text text = measure(code, codeFont());
        auto codeBeside = [&](const QRectF &dot) {
            return codeSpot(
                *district, text, [&](const QRectF &box) { return !box.intersects(dot); });
        };
        auto fits = [&](const QRectF &dot) {
            return district && district->path.contains(dot) && (code.isEmpty() || codeBeside(dot));
        };
        const QPointF dot = m_board.findSpot(dotSize, town, 8.0, fits).value_or(town);
        const QRectF dotBox = LabelBoard::boxAround(dot, dotSize);
        if (!code.isEmpty())
            if (const auto spot = codeBeside(dotBox))
                paintCode(painter, *district, text, *spot);
        const DistrictMap::Region *region = regionAt(dot);
        place(QStringLiteral("the dot of %1").arg(city.name), dotBox, 0,
            region ? &region->path : nullptr);
        m_dots << dot;
    }
}

void MapPainter::paintCapitals(QPainter &painter)
{
    painter.setPen(QPen(QColor(0x60, 0x00, 0x00), 0.8));
    painter.setBrush(capitalRed);
    for (const QPointF &dot : std::as_const(m_dots))
        painter.drawEllipse(dot, capitalDotRadius, capitalDotRadius);

    const QFont font = dejaVu(11, QFont::Bold);
    for (qsizetype i = 0; i < regionCapitals().size(); ++i) {
        const CityInfo &city = regionCapitals().at(i);
        if (city.side == CityInfo::NamedByRegion)
            continue;
        const QPointF dot = m_dots.at(i);
        const DistrictMap::Region *region = regionAt(dot);
        const Block name = Block::of(city.name, font);
        const QPointF centre = capitalNameCentre(dot, name, city.side, region);
        paintBlock(painter, name, centre, Qt::black, QColor(255, 255, 255, 200), 1,
            region ? &region->path : nullptr);
    }
}

// The name beside its dot: on the chosen side if it fits there inside the
// region, maybe moved by a few pixels, else on the first side where it does.
QPointF MapPainter::capitalNameCentre(const QPointF &dot, const Block &name, CityInfo::Side side,
    const DistrictMap::Region *region) const
{
    const double w = name.size().width() / 2;
    const double h = name.size().height() / 2;
    const double gap = capitalDotRadius + 1.5;
    // On a slant, the name's lower or upper edge is level with the dot.
    const QPointF offsets[] = {{gap + w, 0}, {-gap - w, 0}, {0, -gap - h}, {0, gap + h},
        {gap + w, -h}, {-gap - w, -h}, {gap + w, h}, {-gap - w, h}};
    QList<int> order = {int(side)};
    for (int other = 0; other < int(std::size(offsets)); ++other)
        if (other != int(side))
            order << other;
    for (const int candidate : std::as_const(order))
        if (const auto spot = nudged(name, dot + offsets[candidate], region, 6.0))
            return *spot;
    return dot + offsets[side];
}

void MapPainter::paintRegionLabels(QPainter &painter)
{
    for (const RegionInfo &info : regions()) {
        const DistrictMap::Region *region = m_map.region(info.code);
        if (!region)
            continue;
        const Block letter = Block::of(info.letter, dejaVu(info.letterSize, QFont::Bold));
        const QPointF letterAt = pixel(info.letterAt);
        paintBlock(painter, letter, nudged(letter, letterAt, region, 24.0).value_or(letterAt),
            Qt::black, info.fill, 2, &region->path, QStringLiteral("the letter %1"));

        // A name outside its region stands on a neighbour's ground.
        const Block name
            = Block::of(info.name, dejaVu(info.nameSize, QFont::Bold, QFont::SemiCondensed));
        const QPointF nameAt = pixel(info.nameAt);
        const DistrictMap::Region *ground = info.leaderTo ? regionAt(nameAt) : region;
        const QPointF centre = nudged(name, nameAt, ground, 24.0).value_or(nameAt);
        paintBlock(
            painter, name, centre, ink, fillAt(centre), 1.5, ground ? &ground->path : nullptr);
        if (info.leaderTo)
            paintLeader(painter, LabelBoard::boxAround(centre, name.size()), pixel(*info.leaderTo),
                quoted(name.lines.first().text));
    }
}

MapPainter::Block MapPainter::Block::of(const QString &text, const QFont &font)
{
    Block block;
    for (const QString &line : text.split(u'\n'))
        block.lines << measure(line, font);
    return block;
}

QSizeF MapPainter::Block::size() const
{
    double width = 0;
    double height = -lineGap;
    for (const Text &line : lines) {
        width = std::max(width, line.boxSize().width());
        height += line.boxSize().height() + lineGap;
    }
    return {width, height};
}

QList<QRectF> MapPainter::Block::boxes(const QPointF &centre) const
{
    QList<QRectF> boxes;
    double top = centre.y() - size().height() / 2;
    for (const Text &line : lines) {
        boxes << QRectF(QPointF(centre.x() - line.boxSize().width() / 2, top), line.boxSize());
        top += line.boxSize().height() + lineGap;
    }
    return boxes;
}

// Where the block's lines all lie inside the region and clear of other
// labels: at `centre`, or as near to it as can be within `reach` pixels.
std::optional<QPointF> MapPainter::nudged(const Block &block, const QPointF &centre,
    const DistrictMap::Region *region, double reach) const
{
    auto inside = [&](const QRectF &rect) {
        const QList<QRectF> boxes = block.boxes(rect.center());
        return region && std::all_of(boxes.cbegin(), boxes.cend(), [&](const QRectF &box) {
            return region->path.contains(Text::inkOf(box));
        });
    };
    return m_board.findSpot(block.size(), centre, reach, inside);
}

void MapPainter::paintBlock(QPainter &painter, const Block &block, const QPointF &centre,
    const QColor &colour, const QColor &halo, double spacing, const QPainterPath *within,
    const QString &what)
{
    const QList<QRectF> boxes = block.boxes(centre);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const Text &line = block.lines.at(i);
        drawText(painter, line, boxes.at(i), colour, halo);
        place(
            what.isEmpty() ? quoted(line.text) : what.arg(line.text), boxes.at(i), spacing, within);
    }
}

// A thin line from the side of the name's block to a point of the region.
void MapPainter::paintLeader(
    QPainter &painter, const QRectF &from, const QPointF &to, const QString &what)
{
    const QPointF start(std::clamp(to.x(), from.left(), from.right()),
        std::clamp(to.y(), from.top(), from.bottom()));
    QLineF line(start, to);
    line.setP1(line.pointAt(2.0 / line.length()));
    painter.setPen(QPen(ink, 0.9, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(line);
    painter.setBrush(ink);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(to, 1.6, 1.6);
    m_board.placeLeader(what, line);
}

void MapPainter::paintDistrictCodes(QPainter &painter)
{
    for (const DistrictMap::District &district : m_map.districts()) {
        const QString code = m_codes.value(district.lau1);
        if (code.isEmpty() || m_codesDone.contains(district.lau1))
            continue;
        const Text text = measure(code, codeFont());
        if (const auto spot = codeSpot(district, text, [](const QRectF &) { return true; }))
            paintCode(painter, district, text, *spot);
    }
}

QFont MapPainter::codeFont()
{
    return dejaVu(8, QFont::Bold);
}

// Near the district's centroid where that lies well inside, else near its
// pole of inaccessibility.
std::optional<QPointF> MapPainter::codeSpot(const DistrictMap::District &district, const Text &text,
    const std::function<bool(const QRectF &)> &acceptable) const
{
    auto wellInside = [&](const QRectF &box) {
        return district.path.contains(box.adjusted(-codeInset, -codeInset, codeInset, codeInset));
    };
    const bool centroidFits = wellInside(LabelBoard::boxAround(district.centroid, text.boxSize()));
    const QPointF anchor = centroidFits ? district.centroid : district.pole;
    return m_board.findSpot(text.boxSize(), anchor, 60.0,
        [&](const QRectF &box) { return wellInside(box) && acceptable(box); });
}

void MapPainter::paintCode(QPainter &painter, const DistrictMap::District &district,
    const Text &text, const QPointF &centre)
{
    const QRectF box = LabelBoard::boxAround(centre, text.boxSize());
    drawText(painter, text, box, codeGrey, fillAt(centre));
    place(QStringLiteral("the code %1").arg(text.text), box, 1, &district.path);
    m_codesDone << district.lau1;
}

// Checked once all is drawn, from the boxes alone: every district that has a
// code shows it, no label overlaps another or a leader line, and each one's
// ink stays inside its area (a code's inside its district).
void MapPainter::checkPlacement()
{
    for (const DistrictMap::District &district : m_map.districts())
        if (!m_codes.value(district.lau1).isEmpty() && !m_codesDone.contains(district.lau1))
            m_failures << QStringLiteral("district %1 (%2): no free spot for its code")
                              .arg(district.name, m_codes.value(district.lau1));
    m_failures << m_board.collisions();
    for (const Placed &placed : std::as_const(m_placed))
        if (placed.within && !placed.within->contains(Text::inkOf(placed.box)))
            m_failures << QStringLiteral("%1 crosses a boundary").arg(placed.what);
}
