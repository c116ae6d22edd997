#include "reachable_layout.h"

#include "tpaintbox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// The least of the drawing area a form shows however small it is: enough to
// press on and to see its scroll bars move.
constexpr int MinimumAreaShown = 64;

const char *const LayoutName = "reachableLayout";

QScrollBar *newScrollBar(Qt::Orientation orientation, QWidget &form)
{
    auto *bar = new QScrollBar(orientation, &form);
    // Only the buttons take the keyboard focus; no menu of scrolling commands
    // in another language than the window's.
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    bar->hide();
    return bar;
}

// Lays the form out for its size, from the designed places of its controls.
class ReachableLayout : public QObject
{
public:
    explicit ReachableLayout(QWidget &form) : QObject(&form), form(form), designed(form.size())
    {
        setObjectName(LayoutName);
        area = form.findChild<TPaintBox *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *control : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            places.push_back({control, control->pos()});
        if (area) {
            areaDesign = area->geometry();
            area->installEventFilter(this);
        }
        form.installEventFilter(this);
    }

    // The scroll bars' thickness in the form's style.
    int barExtent() const
    {
        return form.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &form);
    }

    QSize minimum() const
    {
        if (!area)
            return form.minimumSize();
        // The bottom row's halves close up to a space apart, and no further.
        int leftEnd = 0, rightStart = designed.width();
        for (const auto &[control, place] : places) {
            if (!inBottomRow(place))
                continue;
            if (inRightHalf(place))
                rightStart = std::min(rightStart, place.x());
            else
                leftEnd = std::max(leftEnd, place.x() + control->width());
        }
        const int space = form.fontMetrics().horizontalAdvance(QLatin1Char(' '));
        const int width = designed.width() - std::max(0, rightStart - leftEnd - space);
        // The rows above and below the area, and some of it with its
        // horizontal scroll bar, which a narrower form than designed has.
        const int height = designed.height() - areaDesign.height() + MinimumAreaShown
                           + (width < designed.width() ? barExtent() : 0);
        return {width, height};
    }

    QSize sizeFor(QSize wanted, QSize room) const
    {
        QSize size = wanted.boundedTo(room);
        if (!area || size == wanted)
            return size;
        // Where the room lets the form grow across a scroll bar, the bar hides
        // none of the drawing area, and that axis needs no bar of its own.
        const int bar = barExtent();
        if (size.height() < designed.height() && size.width() >= designed.width())
            size.setWidth(
                std::min(room.width(), std::max(size.width(), areaDesign.right() + 1 + bar)));
        if (size.width() < designed.width() && size.height() >= designed.height())
            size.setHeight(std::min(room.height(),
                                    std::max(size.height(), designed.height() + bar - rowGap())));
        return size;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &form && event->type() == QEvent::Resize)
            layOut();
        else if (watched == area && event->type() == QEvent::Wheel && vertical
                 && (!vertical->isHidden() || !horizontal->isHidden()))
            return QCoreApplication::sendEvent(
                static_cast<QWheelEvent *>(event)->angleDelta().y() != 0 && !vertical->isHidden()
                    ? vertical
                    : horizontal,
                event);
        return false;
    }

private:
    bool inBottomRow(QPoint place) const { return area && place.y() >= areaDesign.bottom(); }
    bool inRightHalf(QPoint place) const { return place.x() > designed.width() / 2; }

    void layOut()
    {
        if (!area) {
            for (const auto &[control, place] : places)
                control->move(place);
            return;
        }
        // Below its minimum the form shows a part of its content laid out at
        // that minimum, and scrolls over it.
        const QSize least = minimum();
        const int bar = barExtent();
        QSize view = form.size();
        bool outerV = false, outerH = false;
        for (int pass = 0; pass < 2; ++pass) {
            outerV = view.height() < least.height();
            outerH = view.width() < least.width();
            view = form.size() - QSize(outerV ? bar : 0, outerH ? bar : 0);
        }
        if ((outerV || outerH) && !outerVertical) {
            outerVertical = newScrollBar(Qt::Vertical, form);
            outerHorizontal = newScrollBar(Qt::Horizontal, form);
            for (QScrollBar *outer : {outerVertical, outerHorizontal})
                connect(outer, &QScrollBar::valueChanged, this, [this] { layOut(); });
        }
        const QSize content = view.expandedTo(least);
        QPoint offset;
        if (outerVertical) {
            outerVertical->setVisible(outerV);
            outerHorizontal->setVisible(outerH);
            outerVertical->setGeometry(view.width(), 0, bar, view.height());
            outerHorizontal->setGeometry(0, view.height(), view.width(), bar);
            const QSignalBlocker blockV(outerVertical), blockH(outerHorizontal);
            outerVertical->setRange(0, content.height() - view.height());
            outerVertical->setPageStep(view.height());
            outerHorizontal->setRange(0, content.width() - view.width());
            outerHorizontal->setPageStep(view.width());
            offset =
                -QPoint(outerH ? outerHorizontal->value() : 0, outerV ? outerVertical->value() : 0);
            outerVertical->raise();
            outerHorizontal->raise();
        }
        layOutContent(content, offset);
    }

    // Lays the controls out for a content of the given size, shifted by the
    // offset.
    void layOutContent(QSize content, QPoint offset)
    {
        // The drawing area takes the room left between the rows, less the
        // scroll bars that room makes necessary; the right margin and the
        // strip above the bottom row hold a bar where they are wide enough.
        const int bar = barExtent();
        const int rightMargin = designed.width() - (areaDesign.right() + 1);
        const int belowArea = designed.height() - (areaDesign.bottom() + 1);
        const int rowGap = this->rowGap();
        const QSize whole = area->areaSize().expandedTo(areaDesign.size());
        bool needsVertical = false, needsHorizontal = false;
        QSize shown = areaDesign.size();
        for (int pass = 0; pass < 3; ++pass) {
            shown.setWidth(std::min(whole.width(),
                                    content.width() - areaDesign.left()
                                        - std::max(rightMargin, needsVertical ? bar : 0)));
            shown.setHeight(std::min(whole.height(),
                                     content.height() - areaDesign.top() - belowArea
                                         - (needsHorizontal ? std::max(0, bar - rowGap) : 0)));
            needsVertical = shown.height() < whole.height();
            needsHorizontal = shown.width() < whole.width();
        }
        shown = shown.expandedTo(QSize(1, 1));

        // The bottom row stands its designed gap below the area and its bar;
        // its right half keeps its distance from the right edge where the
        // form is narrower than designed.
        const int dx = std::min(0, content.width() - designed.width());
        const int barBelow = needsHorizontal ? bar : 0;
        const int dy =
            areaDesign.top() + shown.height() + std::max(barBelow, rowGap) - bottomRowTop();
        for (const auto &[control, place] : places) {
            if (control == area)
                continue;
            if (inBottomRow(place))
                control->move(place + offset + QPoint(inRightHalf(place) ? dx : 0, dy));
            else
                control->move(place + offset);
        }
        const QRect shownArea(areaDesign.topLeft() + offset, shown);
        area->setGeometry(shownArea);

        if (!vertical && (needsVertical || needsHorizontal)) {
            vertical = newScrollBar(Qt::Vertical, form);
            horizontal = newScrollBar(Qt::Horizontal, form);
            for (QScrollBar *inner : {vertical, horizontal})
                connect(inner, &QScrollBar::valueChanged, this, [this] { scrollArea(); });
            if (outerVertical) {
                outerVertical->raise();
                outerHorizontal->raise();
            }
        }
        if (!vertical)
            return;
        vertical->setVisible(needsVertical);
        horizontal->setVisible(needsHorizontal);
        vertical->setGeometry(shownArea.right() + 1, shownArea.top(), bar, shown.height());
        horizontal->setGeometry(shownArea.left(), shownArea.bottom() + 1, shown.width(), bar);
        vertical->setRange(0, std::max(0, whole.height() - shown.height()));
        vertical->setPageStep(shown.height());
        horizontal->setRange(0, std::max(0, whole.width() - shown.width()));
        horizontal->setPageStep(shown.width());
        scrollArea();
    }

    // The strip between the drawing area and the bottom row.
    int rowGap() const { return std::max(0, bottomRowTop() - (areaDesign.bottom() + 1)); }

    int bottomRowTop() const
    {
        int top = designed.height();
        for (const auto &[control, place] : places) {
            if (control != area && inBottomRow(place))
                top = std::min(top, place.y());
        }
        return top;
    }

    void scrollArea() { area->scrollTo(QPoint(horizontal->value(), vertical->value())); }

    QWidget &form;
    const QSize designed;
    TPaintBox *area = nullptr;
    QRect areaDesign;
    QScrollBar *vertical = nullptr;
    QScrollBar *horizontal = nullptr;
    QScrollBar *outerVertical = nullptr;
    QScrollBar *outerHorizontal = nullptr;
    struct Place
    {
        QWidget *control;
        QPoint place;
    };
    std::vector<Place> places;
};

const ReachableLayout *layoutOf(const QWidget &form)
{
    return static_cast<const ReachableLayout *>(
        form.findChild<QObject *>(LayoutName, Qt::FindDirectChildrenOnly));
}

} // namespace

void keepReachable(QWidget &form) { new ReachableLayout(form); }

QSize reachableMinimum(const QWidget &form)
{
    const ReachableLayout *layout = layoutOf(form);
    return layout ? layout->minimum() : form.minimumSize();
}

QSize reachableSize(const QWidget &form, QSize wanted, QSize room)
{
    const ReachableLayout *layout = layoutOf(form);
    return layout ? layout->sizeFor(wanted, room) : wanted.boundedTo(room);
}
