#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

// Every writer throws std::runtime_error with the path when it cannot write.

void ensureDir(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
void savePng(const QImage &image, const QString &path);
// Baseline JPEG at 96 dots per inch.
void saveJpeg(QImage image, const QString &path);
// Classic 24-bit BMP, whatever the image format in memory.
void saveBmp24(const QImage &image, const QString &path);
// One 256-colour, fully opaque image per entry, in the given order.
void saveIco(const std::vector<QImage> &images, const QString &path);
