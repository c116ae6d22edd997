#include "window_icon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QtEndian>

namespace {

// The icon's pixels at one size, 32-bit ARGB words stored little-endian:
// read in place where they already are this machine's words at an address
// that holds them, copied otherwise.
QImage iconImage(const uchar *bytes, int size)
{
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && quintptr(bytes) % alignof(quint32) == 0)
        return QImage(bytes, size, size, QImage::Format_ARGB32);
    QImage image(size, size, QImage::Format_ARGB32);
    auto *pixels = reinterpret_cast<quint32 *>(image.bits());
    for (int i = 0; i < size * size; ++i)
        pixels[i] = qFromLittleEndian<quint32>(bytes + 4 * i);
    return image;
}

} // namespace

QIcon applicationIcon()
{
    QIcon icon;
    // Largest first, as the .ico holds them and window managers expect.
    for (const int size : {256, 128, 64, 48, 32, 16}) {
        const QResource pixels(QStringLiteral(":/icons/pentagon-%1.bgra").arg(size));
        if (pixels.compressionAlgorithm() != QResource::NoCompression
            || pixels.size() != qint64(size) * size * 4)
            continue;
        // Kept as they are, unpremultiplied, which is how the window system
        // takes them (on X11 the window's _NET_WM_ICON): neither converted
        // now nor back when the window is shown.
        icon.addPixmap(QPixmap::fromImage(iconImage(pixels.data(), size), Qt::NoFormatConversion));
    }
    return icon;
}
