#include "widgets/classicstyle.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace {

// Greyed text in the shadow colour, 3.4:1 on the button face, and the
// highlight of its embossed copy.
const QColor kGreyedText(0x80, 0x80, 0x80);
const QColor kGreyedTextHighlight(0xff, 0xff, 0xff);

// The Windows style draws a scroll-bar arrow into its button less a margin of
// four pixels; in a button smaller than this much plus the margins the arrow
// would be a speck.
constexpr int kSmallArrowArea = 6;
// Depth of the triangle drawn instead, in pixels at scale 1.
constexpr int kSmallArrowDepth = 3;

// The density of what is really painted on: a widget rendered into a picture
// paints on the picture, whatever the widget's own screen is.
qreal devicePixelRatio(QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    const QPaintDevice *device
        = engine && engine->paintDevice() ? engine->paintDevice() : painter->device();
    return device ? device->devicePixelRatioF() : 1.0;
}

// Fills the outline of rect one pixel wide, as classic frame rectangles are
// drawn: a rectangle one pixel high comes out as a single line.
void frameRect(QPainter *painter, const QRect &rect, const QColor &colour)
{
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), colour);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colour);
    painter->fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), colour);
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), colour);
}

bool isCaptionlessFrame(const QStyleOptionGroupBox &box)
{
    return box.text.isEmpty() && !(box.subControls & QStyle::SC_GroupBoxCheckBox)
        && (box.subControls & QStyle::SC_GroupBoxFrame)
        && !(box.features & QStyleOptionFrame::Flat);
}

// Without a caption the frame still starts where a caption's middle would be,
// half a text height down less one; the shadow rectangle lies over a
// highlight one a pixel down and to the right.
void drawCaptionlessFrame(QPainter *painter, const QStyleOptionGroupBox &box)
{
    const QRect &r = box.rect;
    const int top = box.fontMetrics.height() / 2 - 1;
    const QRect shadow(r.left(), r.top() + top, r.width() - 1, r.height() - top - 1);
    frameRect(painter, shadow.translated(1, 1), box.palette.color(QPalette::Light));
    frameRect(painter, shadow, box.palette.color(QPalette::Dark));
}

bool isArrow(QStyle::PrimitiveElement element)
{
    return element == QStyle::PE_IndicatorArrowUp || element == QStyle::PE_IndicatorArrowDown
        || element == QStyle::PE_IndicatorArrowLeft || element == QStyle::PE_IndicatorArrowRight;
}

// A solid triangle kSmallArrowDepth pixels deep with a base twice as long less
// one, centred on centre and drawn a device pixel at a time, so that its edges
// are even steps at any whole scale.
void fillArrow(QPainter *painter, QStyle::PrimitiveElement element, QPointF centre, qreal dpr,
    const QColor &colour)
{
    const int depth = std::max(1, int(std::lround(kSmallArrowDepth * dpr)));
    const int base = 2 * depth - 1;
    const bool upright
        = element == QStyle::PE_IndicatorArrowUp || element == QStyle::PE_IndicatorArrowDown;
    const int width = upright ? base : depth;
    const int height = upright ? depth : base;
    const int left = int(std::floor(centre.x() * dpr - width / 2.0));
    const int top = int(std::floor(centre.y() * dpr - height / 2.0));
    const qreal unit = 1 / dpr;
    for (int i = 0; i < depth; ++i) { // slice i from the point, 2i + 1 long
        const int inset = depth - 1 - i;
        const int length = 2 * i + 1;
        QRect slice;
        switch (element) {
        case QStyle::PE_IndicatorArrowUp:
            slice = QRect(left + inset, top + i, length, 1);
            break;
        case QStyle::PE_IndicatorArrowDown:
            slice = QRect(left + inset, top + depth - 1 - i, length, 1);
            break;
        case QStyle::PE_IndicatorArrowLeft:
            slice = QRect(left + i, top + inset, 1, length);
            break;
        default:
            slice = QRect(left + depth - 1 - i, top + inset, 1, length);
            break;
        }
        painter->fillRect(
            QRectF(slice.x() * unit, slice.y() * unit, slice.width() * unit, slice.height() * unit),
            colour);
    }
}

// The classic tick: seven columns three pixels high in the 13-pixel box,
// leaving a pixel of the white well free on every side. Each device pixel
// column takes the top of the logical column through its middle.
void drawTick(QPainter *painter, const QRect &box, qreal dpr, const QColor &colour)
{
    const auto topAt = [](qreal x) { return std::min(x + 1.5, 12.5 - x); };
    const int first = int(std::lround(3 * dpr));
    const int last = int(std::lround(10 * dpr));
    const qreal unit = 1 / dpr;
    const qreal left = box.x() * dpr;
    const qreal top = box.y() * dpr;
    for (int column = first; column < last; ++column) {
        const qreal x = (column + 0.5) / dpr;
        const qreal columnTop = std::floor(topAt(x) * dpr + 0.5);
        painter->fillRect(QRectF((left + column) * unit, (top + columnTop) * unit, unit,
                              std::lround(3 * dpr) * unit),
            colour);
    }
}

} // namespace

ClassicStyle::ClassicStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows")))
{
}

void ClassicStyle::polish(QPalette &palette)
{
    QProxyStyle::polish(palette);
    for (const QPalette::ColorRole role :
        {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, kGreyedText);
    palette.setColor(QPalette::Disabled, QPalette::Light, kGreyedTextHighlight);
}

int ClassicStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
    QStyleHintReturn *returnData) const
{
    if (hint == SH_EtchDisabledText)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    if (isArrow(element) && qobject_cast<const QScrollBar *>(widget)
        && std::min(option->rect.width(), option->rect.height()) < kSmallArrowArea) {
        QPointF centre = QRectF(option->rect).center();
        if (option->state & State_Sunken)
            centre += QPointF(proxy()->pixelMetric(PM_ButtonShiftHorizontal, option, widget),
                proxy()->pixelMetric(PM_ButtonShiftVertical, option, widget));
        const qreal dpr = devicePixelRatio(painter);
        if (option->state & State_Enabled) {
            fillArrow(painter, element, centre, dpr, option->palette.color(QPalette::ButtonText));
        } else {
            fillArrow(painter, element, centre + QPointF(1, 1), dpr,
                option->palette.color(QPalette::Disabled, QPalette::Light));
            fillArrow(painter, element, centre, dpr,
                option->palette.color(QPalette::Disabled, QPalette::ButtonText));
        }
        return;
    }
    if (element == PE_IndicatorCheckBox && (option->state & State_On)) {
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            QStyleOptionButton box(*button);
            box.state = (box.state & ~State_On) | State_Off;
            QProxyStyle::drawPrimitive(element, &box, painter, widget);
            drawTick(painter, option->rect, devicePixelRatio(painter),
                option->palette.color(QPalette::Text));
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ClassicStyle::drawControl(ControlElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // The menu bar draws its rule with its empty area, clipped to where no
    // item is; at a fractional scale the items' rounded rectangles take the
    // rule's row. The rule runs the bar's whole width, beneath the items too.
    if (element == CE_MenuBarEmptyArea && widget) {
        const int y = option->rect.bottom();
        painter->save();
        painter->setClipping(false);
        painter->setPen(option->palette.dark().color());
        painter->drawLine(QPoint(option->rect.left(), y), QPoint(option->rect.right(), y));
        painter->restore();
    }
}

void ClassicStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
    QPainter *painter, const QWidget *widget) const
{
    if (control == CC_GroupBox) {
        const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (box && isCaptionlessFrame(*box)) {
            drawCaptionlessFrame(painter, *box);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}
