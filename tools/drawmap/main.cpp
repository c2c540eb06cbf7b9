// drawmap: draws the picture of the map page, an administrative map of the
// Czech Republic, from a Natural Earth admin-1 GeoJSON file.
//
//   drawmap REGIONS.geojson OUTPUT.jpg

#include "boundaries.h"
#include "mappainter.h"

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
        err << "usage: drawmap REGIONS.geojson OUTPUT.jpg\n";
        return 2;
    }

    QList<RegionShape> shapes;
    QString error;
    if (!loadRegionShapes(args.at(1), shapes, error)) {
        err << "drawmap: " << error << '\n';
        return 1;
    }

    MapPainter painter(shapes, QSize(838, 527));
    const QImage image = painter.paint();
    for (const QString &warning : painter.warnings())
        err << "drawmap: warning: " << warning << '\n';

    QImageWriter writer(args.at(2), "jpg");
    writer.setQuality(100);
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(image)) {
        err << "drawmap: cannot write " << args.at(2) << ": " << writer.errorString() << '\n';
        return 1;
    }
    return painter.warnings().isEmpty() ? 0 : 3;
}
