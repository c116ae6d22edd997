#include "window_icon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

#include <cstring>

QIcon applicationIcon()
{
    QIcon icon;
    // Largest first, as the .ico holds them and window managers expect.
    for (const int size : {256, 128, 64, 48, 32, 16}) {
        // Plain RGBA bytes, row by row from the top, stored uncompressed.
        const QResource pixels(QStringLiteral(":/icons/pentagon-%1.rgba").arg(size));
        QImage image(size, size, QImage::Format_RGBA8888);
        if (pixels.compressionAlgorithm() != QResource::NoCompression
            || pixels.size() != image.sizeInBytes())
            continue;
        // A copy of its own, aligned as an image must be; the pixmap takes it
        // over in place.
        std::memcpy(image.bits(), pixels.data(), size_t(image.sizeInBytes()));
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}
