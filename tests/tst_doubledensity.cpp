/*
 * Shows the program's window at scale 2 and checks that its buttons draw the 32-pixel glyphs. One
 * window serves all rows: it is made and its pixel ratio confirmed before the first of them. Each
 * row opens a panel, compares the button's icon with the glyph from the resources, then looks for
 * that glyph in a grab of the button.
 */
#include "app/thlavni.h"
#include "support/widgettestmain.h"

#include <QIcon>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Images from resources, icons and grabs may be stored differently; one common format lets them be
// compared by value.
QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Whether the opaque pixels of the glyph appear in the picture, pixel for
// pixel, somewhere.
bool showsGlyph(const QImage &picture, const QImage &glyph)
{
    // Tries each offset at which the glyph fits entirely: a 32 by 32 glyph in a 46 by 44 picture
    // has 15 times 13 places. A glyph larger than the picture gives false.
    for (int oy = 0; oy + glyph.height() <= picture.height(); ++oy)
        for (int ox = 0; ox + glyph.width() <= picture.width(); ++ox) {
            bool same = true;
            for (int y = 0; same && y < glyph.height(); ++y)
                for (int x = 0; same && x < glyph.width(); ++x) {
                    const QRgb g = glyph.pixel(x, y);
                    // Pixels that are not fully opaque match anything, since the button's face
                    // shows through them. The picture's alpha is forced to 255 so that only the
                    // colour counts.
                    same = qAlpha(g) < 255 || (picture.pixel(ox + x, oy + y) | 0xff000000u) == g;
                }
            if (same)
                return true;
        }
    return false;
}

} // namespace

// The program on a screen of double density (the whole suite runs at scale 2).
class TstDoubleDensity : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<THlavni> m_window;

private slots:
    // A failure here keeps the test functions from running, so none of them measures at the wrong
    // scale.
    void initTestCase()
    {
        m_window = std::make_unique<THlavni>();
        m_window->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QCOMPARE(m_window->devicePixelRatio(), 2.0);
    }
    void cleanupTestCase() { m_window.reset(); }

    // Every glyph has a picture of its own at 32 pixels, which the buttons
    // show; not the 16-pixel one enlarged.
    void buttonsShowTheGlyphsDrawnAt32_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("Btn_Smazat") << "Btn_Smazat" << 1 << "cross";
        QTest::newRow("Btn_Ulozit") << "Btn_Ulozit" << 1 << "disk";
        QTest::newRow("Btn_Tisk") << "Btn_Tisk" << 1 << "printer";
        // Odd numbers carry the triangle and even ones the cross: SpeedButton1 is a triangle,
        // SpeedButton2 a cross.
        for (int i = 1; i <= 8; ++i) {
            const QByteArray name = "SpeedButton" + QByteArray::number(i);
            QTest::newRow(name.constData())
                << QString::fromLatin1(name) << 2 << (i % 2 ? "triangle" : "cross");
        }
    }

    void buttonsShowTheGlyphsDrawnAt32()
    {
        QFETCH(QString, button);
        QFETCH(int, panel);
        QFETCH(QString, glyph);
        panel == 1 ? m_window->HM1Click() : m_window->HM2Click();
        auto *control = m_window->findChild<QToolButton *>(button);
        QVERIFY(control);
        const QImage single = argb(QImage(QStringLiteral(":/glyphs/%1-alpha.png").arg(glyph)));
        const QImage dense = argb(QImage(QStringLiteral(":/glyphs/%1-alpha@2x.png").arg(glyph)));
        QCOMPARE(single.size(), QSize(16, 16));
        QCOMPARE(dense.size(), QSize(32, 32));
        QVERIFY2(dense != single.scaled(32, 32), "the 32-pixel glyph is the 16 one enlarged");
        QCOMPARE(qAlpha(dense.pixel(0, 0)), 0); // the magenta ground is transparent

        // An icon size of 16 by 16 logical pixels at ratio 2 asks for 32 by 32 device pixels.
        const QPixmap icon = control->icon().pixmap(control->iconSize(), 2.0);
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(argb(icon.toImage()), dense);

        const QImage face = argb(control->grab().toImage());
        // The grab is in device pixels: a button of 23 by 22 doubled.
        QCOMPARE(face.size(), QSize(46, 44));
        QVERIFY2(showsGlyph(face, dense), "the button does not show the 32-pixel glyph");
    }
};

int main(int argc, char *argv[])
{
    // Must be set before the application object is created, because Qt reads it while starting up.
    qputenv("QT_SCALE_FACTOR", "2");
    return runWidgetTests<TstDoubleDensity>(argc, argv);
}

#include "tst_doubledensity.moc"
