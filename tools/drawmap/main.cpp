// drawmap: draws the picture of the map page, an administrative map of the
// Czech Republic, from the TopoJSON boundaries of its districts.
//
//   drawmap OKRESY.topojson OUTPUT.jpg

#include "districtmap.h"
#include "mappainter.h"
#include "topology.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Fonts need a platform, but no screen is wanted for drawing into an image.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        err << "usage: drawmap OKRESY.topojson OUTPUT.jpg\n";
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
