#include "app/thlavni.h"
#include "support/widgettestmain.h"
#include "widgets/classicstyle.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(QColor colour)
{
    const auto channel
        = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The widget with its children as it draws itself on the page colour, at the
// given device pixel ratio.
QImage render(QWidget *widget, qreal dpr = 1)
{
    QImage image(widget->size() * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(widget->palette().color(QPalette::Window));
    widget->render(&image);
    return image;
}

QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

bool isInk(QColor c)
{
    return qGray(c.rgb()) < 0x40;
}

// Lengths of the runs of ink, row by row (or column by column) through the
// rectangle, leaving out the lines without any; each run must be one piece.
QList<int> inkProfile(const QImage &image, const QRect &rect, Qt::Orientation lines)
{
    QList<int> profile;
    const bool rows = lines == Qt::Horizontal;
    const int count = rows ? rect.height() : rect.width();
    const int length = rows ? rect.width() : rect.height();
    for (int i = 0; i < count; ++i) {
        int first = -1, last = -1, inked = 0;
        for (int j = 0; j < length; ++j) {
            const int x = rect.left() + (rows ? j : i), y = rect.top() + (rows ? i : j);
            if (isInk(at(image, x, y))) {
                if (first < 0)
                    first = j;
                last = j;
                ++inked;
            }
        }
        if (inked) {
            if (inked != last - first + 1)
                return {-1}; // a broken run is no triangle slice
            profile << inked;
        }
    }
    return profile;
}

QList<int> oddRuns(int depth, bool growing)
{
    QList<int> runs;
    for (int i = 0; i < depth; ++i)
        runs << (growing ? 2 * i + 1 : 2 * (depth - i) - 1);
    return runs;
}

} // namespace

class TstClassicStyle : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<THlavni> m_window;

    template <class T = QWidget>
    T *find(const char *name) const
    {
        T *child = m_window->findChild<T *>(QLatin1String(name));
        if (!child)
            qFatal("no control %s", name);
        return child;
    }

private slots:
    void init()
    {
        m_window = std::make_unique<THlavni>();
        m_window->showCentred();
    }
    void cleanup() { m_window.reset(); }

    // The greyed note and the hidden result fields that the hidden view
    // reveals: shadow-coloured text over a highlight copy a pixel down and to
    // the right. Drawn without antialiasing, so that every pixel of the text
    // shows the colour it is drawn in.
    void greyedTextIsEmbossedAndLegible_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("panel");
        for (const char *name : {"L00", "L08", "L10"})
            QTest::newRow(name) << name << 1;
        for (const char *name : {"Label33", "Label31", "Label32", "Label37", "Label38"})
            QTest::newRow(name) << name << 2;
    }

    void greyedTextIsEmbossedAndLegible()
    {
        QFETCH(QString, name);
        QFETCH(int, panel);
        panel == 1 ? m_window->HM1Click() : m_window->HM2Click();
        auto *label = find<QLabel>(qPrintable(name));
        label->setVisible(true);
        QVERIFY(!label->isEnabled());
        QFont font = label->font();
        font.setStyleStrategy(QFont::NoAntialias);
        label->setFont(font);

        const QImage image = render(label);
        const QColor page = label->palette().color(QPalette::Window);
        const QRgb highlight = label->palette().color(QPalette::Disabled, QPalette::Light).rgb();
        QRgb text = page.rgb();
        int textPixels = 0, highlightPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (c == page.rgb())
                    continue;
                if (c == highlight) {
                    ++highlightPixels;
                    continue;
                }
                if (text == page.rgb())
                    text = c;
                QCOMPARE(QColor(c).name(), QColor(text).name()); // one colour of text
                ++textPixels;
                // The copy underneath shows a pixel down and right, unless the
                // text itself lies there.
                if (x + 1 < image.width() && y + 1 < image.height()) {
                    const QRgb under = image.pixel(x + 1, y + 1);
                    QVERIFY2(under == text || under == highlight,
                        qPrintable(QStringLiteral("no highlight under %1,%2").arg(x).arg(y)));
                }
            }
        QVERIFY(textPixels > 0);
        QVERIFY(highlightPixels > 0);
        QVERIFY2(contrast(text, page) >= 3.0,
            qPrintable(QStringLiteral("%1 on %2: %3:1")
                           .arg(QColor(text).name(), page.name())
                           .arg(contrast(text, page), 0, 'f', 2)));
        QVERIFY2(contrast(text, page) < 4.5, "greyed text must still look greyed");
    }

    // A captionless group box a few pixels high is one etched line: shadow
    // from half a text height down less one, highlight under it a pixel to
    // the right, and nothing else.
    void rulesAreOneEtchedLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("panel");
        QTest::addColumn<qreal>("dpr");
        for (qreal dpr : {1.0, 2.0}) {
            const QByteArray scale = dpr == 1 ? " at 1x" : " at 2x";
            for (const char *name : {"Group_Line1", "GroupBox1"})
                QTest::newRow((name + scale).constData()) << name << 1 << dpr;
            for (const char *name : {"GroupBox2", "GroupBox4", "GroupBox6"})
                QTest::newRow((name + scale).constData()) << name << 2 << dpr;
        }
    }

    void rulesAreOneEtchedLine()
    {
        QFETCH(QString, name);
        QFETCH(int, panel);
        QFETCH(qreal, dpr);
        panel == 1 ? m_window->HM1Click() : m_window->HM2Click();
        auto *rule = find<QGroupBox>(qPrintable(name));
        QCOMPARE(rule->height(), 7);

        const QImage image = render(rule, dpr);
        const QPalette &palette = rule->palette();
        const QColor page = palette.color(QPalette::Window);
        const int d = int(dpr), width = rule->width();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int lx = x / d, ly = y / d;
                QColor expected = page;
                if (ly == 5 && lx <= width - 2)
                    expected = palette.color(QPalette::Dark);
                else if (ly == 6 && lx >= 1)
                    expected = palette.color(QPalette::Light);
                QVERIFY2(at(image, x, y).rgb() == expected.rgb(),
                    qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                   .arg(x)
                                   .arg(y)
                                   .arg(at(image, x, y).name(), expected.name())));
            }
    }

    // The same rule for the big captionless boxes, the panels: their frame
    // starts five pixels down, not at the top edge.
    void panelFramesStartHalfATextHeightDown()
    {
        m_window->HM1Click();
        auto *panel = find<QGroupBox>("Group_Naklady");
        const QImage image = render(panel);
        const QPalette &palette = panel->palette();
        const int x = panel->width() / 2;
        const QRgb page = palette.color(QPalette::Window).rgb();
        const QRgb shadow = palette.color(QPalette::Dark).rgb();
        const QRgb highlight = palette.color(QPalette::Light).rgb();
        for (int y = 0; y < 5; ++y)
            QCOMPARE(image.pixel(x, y), page);
        QCOMPARE(image.pixel(x, 5), shadow);
        QCOMPARE(image.pixel(x, 6), highlight);
        QCOMPARE(image.pixel(x, 7), page);
        QCOMPARE(image.pixel(0, 4), page);
        QCOMPARE(image.pixel(0, 40), shadow);
        QCOMPARE(image.pixel(1, 40), highlight);
    }

    // A group box with a caption is drawn by the Windows style unchanged.
    void captionedGroupBoxesAsTheWindowsStyle()
    {
        std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Windows")));
        QGroupBox classic(QStringLiteral(" Hodnoty "));
        classic.resize(209, 225);
        QGroupBox windows(QStringLiteral(" Hodnoty "));
        windows.resize(209, 225);
        windows.setStyle(plain.get());
        QCOMPARE(render(&classic), render(&windows));
    }

    // The map area's bars are 10 pixels thick; each arrow is a solid
    // triangle three pixels deep at scale 1 (six device pixels at scale 2).
    void smallScrollBarArrowsAreTriangles_data()
    {
        QTest::addColumn<Qt::Orientation>("bar");
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<qreal>("dpr");
        for (qreal dpr : {1.0, 2.0}) {
            const QByteArray scale = dpr == 1 ? " at 1x" : " at 2x";
            QTest::newRow(("up" + scale).constData()) << Qt::Vertical << true << dpr;
            QTest::newRow(("down" + scale).constData()) << Qt::Vertical << false << dpr;
            QTest::newRow(("left" + scale).constData()) << Qt::Horizontal << true << dpr;
            QTest::newRow(("right" + scale).constData()) << Qt::Horizontal << false << dpr;
        }
    }

    void smallScrollBarArrowsAreTriangles()
    {
        QFETCH(Qt::Orientation, bar);
        QFETCH(bool, atStart);
        QFETCH(qreal, dpr);
        m_window->HM5Click();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto *area = find<QScrollArea>("ScrollBox2");
        QScrollBar *scrollBar
            = bar == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
        QVERIFY(scrollBar->isVisible());
        const int thickness = bar == Qt::Vertical ? scrollBar->width() : scrollBar->height();
        QCOMPARE(thickness, 10);

        const QImage image = render(scrollBar, dpr);
        const int side = int(thickness * dpr);
        const QPoint corner
            = atStart ? QPoint(0, 0) : QPoint(image.width() - side, image.height() - side);
        const QRect button(corner, QSize(side, side));
        // Up and down arrows are stacked rows; left and right ones columns.
        const QList<int> profile
            = inkProfile(image, button, bar == Qt::Vertical ? Qt::Horizontal : Qt::Vertical);
        QCOMPARE(profile, oddRuns(int(3 * dpr), atStart));
    }

    // The caption-less check box on the title line: the classic tick leaves
    // the focus frame a free pixel all round, so neither covers the other.
    // The rule under the menu bar, beneath an item as beyond the last one, at
    // the scales a user may set.
    void menuBarRuleRunsBeneathTheItems_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
    }
    void menuBarRuleRunsBeneathTheItems()
    {
        QFETCH(qreal, scale);
        auto *bar = find<QMenuBar>("HlavniMenu");
        QImage image(bar->size() * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        bar->render(&image);
        const QRgb dark = bar->palette().dark().color().rgb();
        const auto ruleAt = [&](int logicalX) {
            const int x = static_cast<int>(logicalX * scale);
            for (int y = image.height() - 1; y >= image.height() - static_cast<int>(2 * scale); --y)
                if (image.pixel(x, y) == dark)
                    return true;
            return false;
        };
        const QRect first = bar->actionGeometry(bar->actions().first());
        QVERIFY(ruleAt(first.center().x()));
        QVERIFY(ruleAt(bar->width() - 3));
    }

    void checkBoxTickClearOfFocusFrame_data()
    {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("at 1x") << 1.0;
        QTest::newRow("at 2x") << 2.0;
    }

    void checkBoxTickClearOfFocusFrame()
    {
        QFETCH(qreal, dpr);
        m_window->HM3Click();
        auto *box = find<QCheckBox>("CheckBox1");
        QStyleOptionButton option;
        option.initFrom(box);
        option.rect = box->rect();
        option.state |= QStyle::State_On;
        const auto paint = [&](QStyle::State extra) {
            QImage image(box->size() * dpr, QImage::Format_RGB32);
            image.setDevicePixelRatio(dpr);
            image.fill(box->palette().color(QPalette::Window));
            QStyleOptionButton o = option;
            o.state |= extra;
            QPainter painter(&image);
            box->style()->drawControl(QStyle::CE_CheckBox, &o, &painter, box);
            return image;
        };
        const QImage plain = paint({});
        const QImage focused = paint(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
        const QRect indicator
            = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const int d = int(dpr);
        const QRect well(indicator.topLeft() * d + QPoint(2, 2) * d,
            QSize(9, 9) * d); // the white inside of the sunken box

        int tick = 0, frame = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const bool ink = isInk(at(plain, x, y)) && well.contains(x, y);
                tick += ink;
                if (at(plain, x, y) == at(focused, x, y))
                    continue;
                ++frame;
                QVERIFY2(!ink, "the focus frame covers the tick");
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        QVERIFY2(
                            !(well.contains(x + dx, y + dy) && isInk(at(plain, x + dx, y + dy))),
                            "the focus frame touches the tick");
            }
        QCOMPARE(tick, 21 * d * d); // seven columns three pixels high
        QVERIFY2(frame >= 16 * d, "no focus frame to be seen");
        // The tick keeps off the well's edge.
        for (int i = 0; i < well.width(); ++i)
            for (const QPoint p :
                {QPoint(well.left() + i, well.top()), QPoint(well.left() + i, well.bottom()),
                    QPoint(well.left(), well.top() + i), QPoint(well.right(), well.top() + i)})
                QVERIFY(!isInk(at(plain, p.x(), p.y())));
    }

    // The trip panel's three buttons are flat; the further panel's compute and
    // clear buttons are raised speed buttons, their edge shown at rest.
    void speedButtonFaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("panel");
        QTest::addColumn<bool>("raised");
        for (const char *name : {"Btn_Smazat", "Btn_Ulozit", "Btn_Tisk"})
            QTest::newRow(name) << name << 1 << false;
        for (int i = 1; i <= 8; ++i) {
            const QByteArray name = "SpeedButton" + QByteArray::number(i);
            QTest::newRow(name.constData()) << QString::fromLatin1(name) << 2 << true;
        }
    }

    void speedButtonFaces()
    {
        QFETCH(QString, name);
        QFETCH(int, panel);
        QFETCH(bool, raised);
        panel == 1 ? m_window->HM1Click() : m_window->HM2Click();
        auto *button = find<QToolButton>(qPrintable(name));
        QCOMPARE(button->size(), QSize(23, 22));
        QCOMPARE(button->autoRaise(), !raised);
        QVERIFY(!button->underMouse());

        const QImage image = render(button);
        const QPalette &palette = button->palette();
        const QColor page = palette.color(QPalette::Window);
        const QPoint topLeft(0, 0), bottomRight(image.width() - 1, image.height() - 1);
        const QRgb corner = image.pixel(topLeft), farCorner = image.pixel(bottomRight);
        if (raised) {
            QCOMPARE(corner, palette.color(QPalette::Light).rgb());
            QVERIFY(luminance(farCorner) < luminance(page));
        } else {
            QCOMPARE(corner, page.rgb());
            QCOMPARE(farCorner, page.rgb());
        }
    }
};

JEZDOMAT_WIDGET_TEST_MAIN(TstClassicStyle)
#include "tst_classicstyle.moc"
