#include "placement.h"

#include "tpaintbox.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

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

// Lays the form out for its size, from the designed places of its controls.
class ReachableLayout : public QObject
{
public:
    explicit ReachableLayout(QWidget &form) : QObject(&form), form(form), designed(form.size())
    {
        area = form.findChild<TPaintBox *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *control : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            places.push_back({control, control->pos()});
        if (area) {
            areaDesign = area->geometry();
            area->installEventFilter(this);
        }
        form.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &form && event->type() == QEvent::Resize)
            layOut();
        else if (watched == area && event->type() == QEvent::Wheel && vertical
                 && !vertical->isHidden())
            return QCoreApplication::sendEvent(
                static_cast<QWheelEvent *>(event)->angleDelta().y() != 0 || horizontal->isHidden()
                    ? vertical
                    : horizontal,
                event);
        return false;
    }

private:
    void layOut()
    {
        // How far the window falls short of its design, along each axis.
        const int dx = std::min(0, form.width() - designed.width());
        const int dy = std::min(0, form.height() - designed.height());
        for (const auto &[control, place] : places) {
            if (control == area)
                continue;
            // Below the drawing area: the bottom row, kept at its distance
            // from the bottom, and its right half from the right edge.
            if (area && place.y() >= areaDesign.bottom()) {
                const bool right = place.x() > designed.width() / 2;
                control->move(place + QPoint(right ? dx : 0, dy));
            } else {
                control->move(place);
            }
        }
        if (area)
            layOutArea(dx, dy);
    }

    // The drawing area takes the room left between the rows, less the scroll
    // bars that room makes necessary.
    void layOutArea(int dx, int dy)
    {
        // The scroll bars, from the first time the window is smaller than
        // designed.
        if (!vertical && (dx < 0 || dy < 0)) {
            for (QScrollBar **bar : {&vertical, &horizontal}) {
                *bar = new QScrollBar(bar == &vertical ? Qt::Vertical : Qt::Horizontal, &form);
                // Only the buttons take the keyboard focus; no menu of
                // scrolling commands in another language than the window's.
                (*bar)->setFocusPolicy(Qt::NoFocus);
                (*bar)->setContextMenuPolicy(Qt::NoContextMenu);
                connect(*bar, &QScrollBar::valueChanged, this, [this] { scrollArea(); });
            }
        }
        if (!vertical)
            return;
        const QRect room(areaDesign.topLeft(), areaDesign.size() + QSize(dx, dy));
        const QSize whole = area->areaSize().expandedTo(areaDesign.size());
        bool needsVertical = false, needsHorizontal = false;
        QSize shown = room.size();
        for (int pass = 0; pass < 2; ++pass) {
            needsVertical = shown.height() < whole.height();
            needsHorizontal = shown.width() < whole.width();
            shown = room.size()
                    - QSize(needsVertical ? vertical->sizeHint().width() : 0,
                            needsHorizontal ? horizontal->sizeHint().height() : 0);
        }
        shown = shown.expandedTo(QSize(1, 1));
        area->resize(shown);
        vertical->setVisible(needsVertical);
        horizontal->setVisible(needsHorizontal);
        vertical->setGeometry(
            room.left() + shown.width(), room.top(), room.width() - shown.width(), shown.height());
        horizontal->setGeometry(room.left(),
                                room.top() + shown.height(),
                                shown.width(),
                                room.height() - shown.height());
        vertical->setRange(0, std::max(0, whole.height() - shown.height()));
        vertical->setPageStep(shown.height());
        horizontal->setRange(0, std::max(0, whole.width() - shown.width()));
        horizontal->setPageStep(shown.width());
        scrollArea();
    }

    void scrollArea() { area->scrollTo(QPoint(horizontal->value(), vertical->value())); }

    QWidget &form;
    const QSize designed;
    TPaintBox *area = nullptr;
    QRect areaDesign;
    QScrollBar *vertical = nullptr;
    QScrollBar *horizontal = nullptr;
    struct Place
    {
        QWidget *control;
        QPoint place;
    };
    std::vector<Place> places;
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

void keepOnScreen(QWidget &window)
{
    new ReachableLayout(window);
    new Placement(window);
}
