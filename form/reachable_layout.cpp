#include "reachable_layout.h"

#include "tpaintbox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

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

void keepReachable(QWidget &form) { new ReachableLayout(form); }
