#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

// The car scene cut to `view` (in scene units) and drawn into an image of
// `size` pixels, painted `oversample` times as large and scaled down so the
// curves come out smooth.
QImage renderCarScene(QSize size, const QRectF &view, int oversample);
