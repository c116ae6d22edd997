#include "placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

int fittedStart(int start, int length, int areaStart, int areaLength)
{
    if (length > areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

QMargins frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry(), client = window.geometry();
    return {client.left() - frame.left(),
            client.top() - frame.top(),
            frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// Places the window once it is first on the screen: only then is its frame
// known, and with it the room the window really takes; and again when the
// window manager changes the frame's extents, which it may tell only later.
class Placement : public QObject
{
public:
    explicit Placement(QWidget &window) : QObject(&window), window(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The platform window exists from the first show on.
        if (watched == &window && event->type() == QEvent::Show && !placed) {
            if (QWindow *handle = window.windowHandle())
                handle->installEventFilter(this);
        } else if (watched == window.windowHandle() && event->type() == QEvent::Expose
                   && window.windowHandle()->isExposed() && !placed) {
            placed = true;
            place();
        } else if (watched == &window && placed
                   && (event->type() == QEvent::Move || event->type() == QEvent::Resize)
                   && frameMargins(window) != margins) {
            place();
        }
        return false;
    }

private:
    void place()
    {
        margins = frameMargins(window);
        QScreen *screen = QGuiApplication::screenAt(window.frameGeometry().center());
        if (!screen)
            screen = window.screen();
        const QRect available = screen->availableGeometry();
        QSize size = fittedSize(window.size(), margins, available);
        // At a fractional ratio the frame's place and extents reach the
        // program rounded to logical pixels, and may be half of one larger
        // on the screen: a window made to fit keeps one logical pixel to
        // spare at the right and bottom.
        const qreal ratio = window.devicePixelRatioF();
        const bool fractional = ratio != std::round(ratio);
        const QRect spared = available.adjusted(0, 0, -1, -1);
        if (size != window.size() && fractional)
            size = fittedSize(window.size(), margins, spared);
        if (size != window.size())
            window.resize(size);
        const QRect frame(window.frameGeometry().topLeft(), size.grownBy(margins));
        QPoint fitted = fittedPosition(frame, available);
        if (fitted != frame.topLeft() && fractional)
            fitted = fittedPosition(frame, spared);
        if (fitted != frame.topLeft())
            window.move(fitted);
    }

    QWidget &window;
    bool placed = false;
    QMargins margins;
};

} // namespace

QPoint fittedPosition(QRect frame, QRect available)
{
    return {fittedStart(frame.left(), frame.width(), available.left(), available.width()),
            fittedStart(frame.top(), frame.height(), available.top(), available.height())};
}

QSize fittedSize(QSize client, QMargins frame, QRect available)
{
    const QSize room = available.size().shrunkBy(frame);
    return client.boundedTo(room);
}

void keepOnScreen(QWidget &window) { new Placement(window); }
