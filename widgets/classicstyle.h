#pragma once

#include <QProxyStyle>

// Qt's "Windows" style with the finishing touches of the classic look that
// the panels are laid out for:
// - greyed text is embossed: the shadow colour over a highlight copy one pixel
//   down and to the right;
// - a group box without a caption draws its etched frame from half a text
//   height down, so a box a few pixels high is a single etched rule;
// - the arrows of small scroll-bar buttons are crisp triangles, not specks;
// - a check box has the classic tick, which keeps clear of the focus frame;
// - the rule under the menu bar runs beneath the menu items too, also at a
//   fractional scale.
class ClassicStyle : public QProxyStyle
{
public:
    ClassicStyle();

    using QProxyStyle::polish;
    void polish(QPalette &palette) override;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
        QPainter *painter, const QWidget *widget) const override;
};
