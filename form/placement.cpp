#include "placement.h"

#include "compositor_bounds.h"
#include "drawn_frame.h"
#include "reachable_layout.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTimer>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

int fittedStart(int start, int length, int areaStart, int areaLength)
{
    if (length > areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

// The screen the window is on: the one under its frame's centre, which the
// program knows before Qt has been told of a move; on Wayland, where a
// program does not know its window's place, the one the compositor shows it
// on.
QScreen *screenUnder(const QWidget &window)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        if (QScreen *screen = QGuiApplication::screenAt(window.frameGeometry().center()))
            return screen;
    }
    return window.screen();
}

// Scaling by a factor of its own, Qt asks X11 window managers for sizes in
// steps of one logical pixel in device pixels, rounded: 2 at 1.5 and 1.75,
// from a base size of its own. Such a manager rounds an odd device size
// down to the step, and the window comes out a pixel short of what it asked
// for. A base size of the right remainder in each axis makes the asked size
// one of the steps.
int stepBase(int length, qreal ratio)
{
    const int step = qRound(ratio);
    const int device = qRound(length * ratio);
    for (int base = 0; base <= 2 * step; ++base) {
        if ((device - qRound(base * ratio)) % step == 0)
            return base;
    }
    return 0;
}

// Gives the window the base size from which SIZE is a whole number of steps.
void matchSizeSteps(QWidget &window, QSize size)
{
    const qreal ratio = window.devicePixelRatioF();
    if (qRound(ratio) < 2)
        return;
    const QSize base(stepBase(size.width(), ratio), stepBase(size.height(), ratio));
    if (window.baseSize() != base)
        window.setBaseSize(base);
}

// Places the window once it is first on the screen: only then is its frame
// known, and with it the room the window really takes; again when the
// window manager changes the frame's extents, which it may tell only later;
// and whenever the screen under the window changes (its size, its free
// area, its device-pixel ratio, or another screen altogether), when the
// window takes its designed size again where that fits, and the most of it
// that fits where not.
class Placement : public QObject
{
public:
    Placement(QWidget &window, const ReachableLayout &layout)
        : QObject(&window), window(window), layout(layout), designed(window.size())
    {
        window.installEventFilter(this);
        refit.setSingleShot(true);
        refit.setInterval(0);
        connect(&refit, &QTimer::timeout, this, [this] {
            // The screen changed: the compositor's room is asked anew.
            bounds.reset();
            if (drawsAtOldRatio())
                remake();
            place(designed);
        });
        frameWatch.setInterval(FrameWatchInterval);
        connect(&frameWatch, &QTimer::timeout, this, [this] {
            if (++frameLooks == FrameWatchLooks)
                frameWatch.stop();
            placeIfFrameChanged();
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The platform window exists from the first show on.
        if (watched == &window && event->type() == QEvent::Show && !handle) {
            handle = window.windowHandle();
            if (handle) {
                handle->installEventFilter(this);
                connect(handle, &QWindow::screenChanged, this, &Placement::watchScreen);
                watchScreen(handle->screen());
            }
            requested = window.size();
            matchSizeSteps(window, requested);
            // An X11 window maps at a size and place that fit, its frame
            // included where the window manager tells it before; no larger
            // than the screen's free area in any case.
            if (QGuiApplication::platformName() == QLatin1String("xcb"))
                place(requested, frameMarginsBeforeMapping(window).value_or(QMargins()));
        } else if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()
                   && !placed) {
            placed = true;
            // The size asked for where a window manager cut it to its own
            // idea of what fits before the window first shows (mutter); one
            // it made larger stays (a tiling manager's tile).
            place(requested.expandedTo(window.size()));
            frameWatch.start();
        } else if (watched == &window && placed
                   && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
            if (window.devicePixelRatioF() != ratio)
                refit.start();
            else if (frameWatch.isActive() && dropUnaskedMaximisation(window))
                // Made as large as the screen in an axis by the manager in
                // its first seconds on it: the size asked for, as it fits.
                place(requested);
            else if (frameWatch.isActive() && event->type() == QEvent::Resize && takeCut())
                // Cut by the compositor to the output it shows the window
                // on: laid out for that room, wider by the scroll bar.
                place(requested);
            else
                placeIfFrameChanged();
        }
        return false;
    }

private:
    // A new screen, or a change of the one the window is on, fits the window
    // again once the change has reached it.
    void watchScreen(QScreen *screen)
    {
        if (watched)
            disconnect(watched, nullptr, this, nullptr);
        watched = screen;
        forgetCut();
        if (screen) {
            madeAtRatio = screen->devicePixelRatio();
            // Connected in the placement's name, so that the disconnection
            // above ends them.
            const auto refitSoon = [this] { refit.start(); };
            for (auto signal : {&QScreen::geometryChanged, &QScreen::availableGeometryChanged})
                connect(screen, signal, this, refitSoon);
            for (auto signal :
                 {&QScreen::logicalDotsPerInchChanged, &QScreen::physicalDotsPerInchChanged})
                connect(screen, signal, this, refitSoon);
        }
        if (placed)
            refit.start();
    }

    // Whether the window still draws at a ratio its screen no longer has.
    // An X11 screen's ratio follows its logical DPI (Xft/DPI, which a
    // desktop's settings daemon may change at any time); Qt 6.4 tells no
    // window of a change, and Qt 6.8 one that keeps its size in device
    // pixels all the same: either way the window is left at its old size in
    // device pixels, drawn for a ratio it no longer has. Qt before 6.5
    // reads a Wayland output's scale only when the window enters another
    // output: a scale changed under the window leaves it drawing at the old
    // one, for the compositor to stretch. The pixels are then no longer the
    // points a press there tests.
    bool drawsAtOldRatio() const
    {
        static const QString platform = QGuiApplication::platformName();
        if (!handle || !handle->isVisible() || !watched)
            return false;
        if (platform == QLatin1String("xcb"))
            return madeAtRatio != watched->devicePixelRatio();
        if (platform.startsWith(QLatin1String("wayland")))
            return QLibraryInfo::version() < QVersionNumber(6, 5)
                   && handle->devicePixelRatio() != watched->devicePixelRatio();
        return false;
    }

    // A platform window made anew takes its screen's ratio; the window
    // system shows it again (a Wayland compositor where it sees fit).
    void remake()
    {
        window.hide();
        handle->destroy();
        // The size steps the window maps with, for the new ratio.
        matchSizeSteps(window, window.size());
        window.show();
        // Qt keeps a window's painting buffer at its size in device pixels
        // until the size changes in logical ones; one made while Qt scaled
        // nothing stays so when scaling begins, and would cover only part
        // of the window.
        if (QBackingStore *store = window.backingStore())
            store->resize(window.size());
        madeAtRatio = watched->devicePixelRatio();
        // A new window to the window system, which may cut or maximise it
        // as any it has just seen: watched for its first seconds again.
        forgetCut();
        frameLooks = 0;
        frameWatch.start();
    }

    // A Wayland compositor may cut a new window to the output it shows it
    // on (mutter does, to the output's height), and so tell the program how
    // much room there is where the screen Qt reports is larger than that
    // output: Qt 6.4 takes mutter's output at scale 2 for one of twice its
    // size. The cut length, in each axis where the window came out smaller
    // than the program asked, is the room there from then on. False when
    // there is nothing new to place the window by.
    void forgetCut()
    {
        cut = QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        cutSize = QSize();
        askedAgain = false;
    }

    bool takeCut()
    {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
            || window.windowState() != Qt::WindowNoState)
            return false;
        const QSize size = window.size();
        if (size.width() >= asked.width() && size.height() >= asked.height())
            return false;
        // The size the window was cut to once more: mutter repeats it as it
        // activates the new window, in answer to a request it had not seen
        // yet. Asked again, once, before it counts as a cut.
        if (size == cutSize && !askedAgain) {
            askedAgain = true;
            return true;
        }
        cutSize = size;
        const QSize room(size.width() < asked.width() ? size.width() : cut.width(),
                         size.height() < asked.height() ? size.height() : cut.height());
        if (room == cut)
            return false;
        cut = room;
        return true;
    }

    void placeIfFrameChanged()
    {
        if (drawnFrameMargins(window) != margins)
            place(window.size());
    }

    void place(QSize wanted) { place(wanted, drawnFrameMargins(window)); }

    void place(QSize wanted, QMargins extents)
    {
        margins = extents;
        ratio = window.devicePixelRatioF();
        QScreen *screen = screenUnder(window);
        const QRect available = screen->availableGeometry();
        // The room for the client area: the screen's free area less the
        // frame; on Wayland no more than the compositor says a window has,
        // less the decorations it draws itself (KWin's title bar), which
        // reach the program no other way.
        QSize room = available.size();
        // Asked once a screen, not at every placement: each asking is a
        // connection and a round trip of its own.
        if (!bounds)
            bounds = compositorBounds(window);
        if (*bounds)
            room = room.boundedTo(**bounds);
        room = room.shrunkBy(margins);
        // The smallest layout without overlaps, as far as the screen has
        // room for it; below that the content scrolls inside the window.
        window.setMinimumSize(reachableMinimum(layout).boundedTo(room).expandedTo({1, 1}));
        // Within what a compositor's cut of the new window left it.
        room = room.boundedTo(cut);
        QSize size = reachableSize(layout, wanted, room);
        // At a fractional ratio the frame's place and extents reach the
        // program rounded to logical pixels, and may be half of one larger
        // on the screen: a window made to fit keeps one logical pixel to
        // spare at the right and bottom. One that fits as it is needs none.
        const bool fractional = ratio != std::round(ratio);
        const QRect spared = available.adjusted(0, 0, -1, -1);
        if (size != wanted && fractional)
            size = reachableSize(layout, wanted, room - QSize(1, 1));
        matchSizeSteps(window, size);
        asked = size;
        if (size != window.size())
            window.resize(size);
        const QRect frame = QRect(window.geometry().topLeft(), size).marginsAdded(margins);
        QPoint fitted = fittedPosition(frame, available);
        if (fitted != frame.topLeft() && fractional)
            fitted = fittedPosition(frame, spared);
        // Qt places a window by a frame of its own, which may differ from
        // the one drawn: the window moves as far as the drawn frame must.
        if (fitted != frame.topLeft())
            window.move(window.pos() + fitted - frame.topLeft());
    }

    QWidget &window;
    const ReachableLayout &layout;
    const QSize designed;
    // The size the window had when first shown, before any window manager
    // acted on it.
    QSize requested;
    // The size the program last asked for, and the room a compositor's cut
    // left it (see takeCut).
    QSize asked;
    QSize cut{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    // The room the compositor said a window has (none where it says
    // nothing), once asked.
    std::optional<std::optional<QSize>> bounds;
    QSize cutSize;
    bool askedAgain = false;
    QWindow *handle = nullptr;
    QScreen *watched = nullptr;
    QTimer refit;
    // Some window managers set the frame's extents only after the window is
    // on the screen, and without moving it: for its first seconds there the
    // window looks at its frame again now and then.
    static constexpr int FrameWatchInterval = 100, FrameWatchLooks = 30;
    QTimer frameWatch;
    int frameLooks = 0;
    bool placed = false;
    QMargins margins;
    qreal ratio = 0;
    // The ratio of the screen when the window last came to it or was made
    // anew.
    qreal madeAtRatio = 0;
};

} // namespace

QPoint fittedPosition(QRect frame, QRect available)
{
    return {fittedStart(frame.left(), frame.width(), available.left(), available.width()),
            fittedStart(frame.top(), frame.height(), available.top(), available.height())};
}

void keepOnScreen(QWidget &window, const ReachableLayout &layout) { new Placement(window, layout); }
