// drawmap: draws the picture of the map page, an administrative map of the
// Czech Republic, from the TopoJSON boundaries of its districts.
//
//   drawmap OKRESY.topojson OUTPUT.jpg
//   drawmap --compare DRAWN.jpg COMMITTED.jpg
//
// The second form tells whether a picture drawn again is still the committed
// one, within what releases differ by (picturecompare.h): exit status 0 when
// it is, 4 when it is not.

#include "districtmap.h"
#include "mappainter.h"
#include "picturecompare.h"
#include "topology.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QTextStream>

namespace {

int compare(const QString &drawnFile, const QString &committedFile)
{
    QTextStream out(stdout);
    QImage pictures[2];
    const QString files[2] = {drawnFile, committedFile};
    for (int i = 0; i < 2; ++i) {
        QImageReader reader(files[i]);
        if (!reader.read(&pictures[i])) {
            out << "drawmap: cannot read " << files[i] << ": " << reader.errorString() << '\n';
            return 1;
        }
    }
    if (pictures[0].size() != pictures[1].size()) {
        out << "drawmap: the pictures differ in size\n";
        return 4;
    }
    const PictureCompare::Difference difference = PictureCompare::between(pictures[0], pictures[1]);
    out << "drawmap: detail " << difference.detail << " (at most " << PictureCompare::detailBound
        << ") at " << difference.detailAt.x() << ',' << difference.detailAt.y() << ", "
        << difference.changedPixels << " pixels changed (at most "
        << PictureCompare::changedPixelsBound << "), colour "
        << QString::number(difference.colour, 'f', 2) << " (at most " << PictureCompare::colourBound
        << ") in the block at " << difference.colourAt.x() << ',' << difference.colourAt.y()
        << '\n';
    return PictureCompare::withinBounds(difference) ? 0 : 4;
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts need a platform, but no screen is wanted for drawing into an image.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--compare"))
        return compare(args.at(2), args.at(3));
    if (args.size() != 3) {
        err << "usage: drawmap OKRESY.topojson OUTPUT.jpg\n"
               "       drawmap --compare DRAWN.jpg COMMITTED.jpg\n";
        return 2;
    }

    Topology topology;
    QString error;
    if (!loadTopology(args.at(1), QStringLiteral("okresy"), topology, error)) {
        err << "drawmap: " << error << '\n';
        return 1;
    }

    constexpr int width = 838;
    constexpr int height = 527;
    constexpr double margin = 10.0;
    const Projection projection(DistrictMap::boundsOf(topology),
        QRectF(margin, margin, width - 2 * margin, height - 2 * margin));
    const DistrictMap map(topology, projection);
    MapPainter painter(map, projection, QSize(width, height));
    const QImage image = painter.paint();
    for (const QString &failure : painter.failures())
        err << "drawmap: " << failure << '\n';

    QImageWriter writer(args.at(2), "jpg");
    writer.setQuality(100);
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(image)) {
        err << "drawmap: cannot write " << args.at(2) << ": " << writer.errorString() << '\n';
        return 1;
    }
    return painter.failures().isEmpty() ? 0 : 3;
}
