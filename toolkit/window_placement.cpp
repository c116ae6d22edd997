#include "window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

int fittedStart(int start, int length, int areaStart, int areaLength)
{
    if (length > areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

// Places the window once it is first on the screen: only then is its frame
// known, and with it the room the window really takes. Goes away after.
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
        if (watched == &window && event->type() == QEvent::Show) {
            window.removeEventFilter(this);
            if (QWindow *handle = window.windowHandle())
                handle->installEventFilter(this);
        } else if (watched == window.windowHandle() && event->type() == QEvent::Expose
                   && window.windowHandle()->isExposed()) {
            place();
            deleteLater();
        }
        return false;
    }

private:
    void place()
    {
        const QRect frame = window.frameGeometry();
        QScreen *screen = QGuiApplication::screenAt(frame.center());
        if (!screen)
            screen = window.screen();
        const QPoint fitted = fittedPosition(frame, screen->availableGeometry());
        if (fitted != frame.topLeft())
            window.move(fitted);
    }

    QWidget &window;
};

} // namespace

QPoint fittedPosition(QRect frame, QRect available)
{
    return {fittedStart(frame.left(), frame.width(), available.left(), available.width()),
            fittedStart(frame.top(), frame.height(), available.top(), available.height())};
}

void keepOnScreen(QWidget &window) { new Placement(window); }
