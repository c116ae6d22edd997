// Checks a screenshot of the real window: every pixel of the drawing area
// must show the pentagon through the fixed corners on the pixel lattice,
// outlined with the given pen colour, on the given background.
//   check_picture SCREENSHOT AREA-LEFT AREA-TOP PEN BACKGROUND [RATIO]
// Colours as #RRGGBB; the area's corner in screen pixels; at a device-pixel
// ratio, device pixel d of the area shows the lattice point nearest d / RATIO. Exits 0 when every
// pixel agrees, 1 (naming the first few that do not) otherwise, 2 on bad arguments.

#include "pentagon.h"
#include "support/lattice_picture.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr,
                     "usage: check_picture SCREENSHOT AREA-LEFT AREA-TOP PEN BACKGROUND [RATIO]\n");
        return 2;
    }
    const QImage screenshot(QString::fromLocal8Bit(argv[1]));
    bool leftOk = false, topOk = false;
    const QPoint origin(QString::fromLatin1(argv[2]).toInt(&leftOk),
                        QString::fromLatin1(argv[3]).toInt(&topOk));
    const QColor pen = QColor::fromString(QLatin1String(argv[4]));
    const QColor background = QColor::fromString(QLatin1String(argv[5]));
    bool ratioOk = true;
    const double ratio = argc == 7 ? QString::fromLatin1(argv[6]).toDouble(&ratioOk) : 1.0;
    if (screenshot.isNull() || !leftOk || !topOk || !pen.isValid() || !background.isValid()
        || !ratioOk || ratio <= 0) {
        std::fprintf(stderr, "check_picture: cannot read the screenshot or the arguments\n");
        return 2;
    }

    const QSize areaSize(664, 480);
    const QImage onLattice = lattice::expectedPicture(
        areaSize,
        [](QPoint p) {
            return PointInPentagon(DefaultVertices, {p.x(), p.y()});
        },
        pen,
        Qt::white,
        background);
    const QImage want = lattice::onDevice(onLattice, ratio);
    const QImage got =
        screenshot.copy(QRect(origin, want.size())).convertToFormat(QImage::Format_ARGB32);
    const lattice::Difference difference = lattice::compare(got, want);
    if (difference.pixels != 0) {
        std::fprintf(stderr,
                     "%d pixels of the drawing area disagree with the point test: %s\n",
                     difference.pixels,
                     qPrintable(difference.firstFew));
        return 1;
    }
    return 0;
}
