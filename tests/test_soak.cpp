// A long run of random events on the real window: presses of every button
// anywhere in the window, with any modifiers, single and double, clicks of
// both buttons and resizes. Every press on the drawing area must answer as
// the point test does and leave its dot; nothing may crash.

#include "support/main_window_fixture.h"

#include <random>

namespace {

class Soak : public MainWindow
{
protected:
    bool onDrawingArea(QPoint windowPoint) const
    {
        return form->PaintBox1->geometry().contains(windowPoint);
    }
    bool onAButton(QPoint windowPoint) const
    {
        return form->BitBtn1->geometry().contains(windowPoint)
               || form->BitBtn2->geometry().contains(windowPoint);
    }
};

TEST_F(Soak, HundredThousandRandomEvents)
{
    std::mt19937 random(20261222);
    auto uniform = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const Qt::KeyboardModifier modifiers[] = {
        Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier};

    TVertices corners{}; // what the window should hold: zero until the polygon button
    int answered = 0, polygonClicks = 0, clearClicks = 0, resizes = 0;
    for (int event = 0; event < 100000; ++event) {
        const int kind = uniform(0, 99);
        if (kind < 80) {
            // A press somewhere in the window's current client area, but not
            // on a button: those come as clicks of their own below.
            QPoint at;
            do
                at = QPoint(uniform(0, form->width() - 1), uniform(0, form->height() - 1));
            while (onAButton(at));
            const Qt::MouseButton button = buttons[uniform(0, 2)];
            Qt::KeyboardModifiers mods;
            for (const Qt::KeyboardModifier m : modifiers)
                if (uniform(0, 3) == 0)
                    mods |= m;
            const QString before = form->Label2->text();
            if (kind < 4)
                QTest::mouseDClick(form->windowHandle(), button, mods, at);
            else
                QTest::mouseClick(form->windowHandle(), button, mods, at);

            if (!onDrawingArea(at)) {
                ASSERT_EQ(form->Label2->text(), before)
                    << "event " << event << ": a press off the drawing area";
                continue;
            }
            // The drawing area's own coordinates, however far it is scrolled.
            const QPoint p =
                form->PaintBox1->mapFrom(form.get(), at) + form->PaintBox1->scrollPosition();
            const bool inside = PointInPentagon(corners, {p.x(), p.y()});
            ASSERT_EQ(form->Label2->text(), inside ? QStringLiteral("YES") : QStringLiteral("NO"))
                << "event " << event << " at " << p.x() << ", " << p.y();
            ASSERT_EQ(form->PaintBox1->Canvas.image().pixelColor(p),
                      inside ? QColor(0, 128, 0) : QColor(255, 0, 0))
                << "event " << event << ": the dot at " << p.x() << ", " << p.y();
            ++answered;
        } else if (kind < 88) {
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            corners = DefaultVertices;
            ++polygonClicks;
        } else if (kind < 96) {
            QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
            ++clearClicks;
        } else {
            form->resize(uniform(150, 900), uniform(100, 700));
            ++resizes;
        }
    }
    EXPECT_EQ(form->PaintBox1->Canvas.Pen.Color, clGreen);
    EXPECT_EQ(form->PaintBox1->Canvas.Pen.Width, 1);
    // The mix really exercised every kind of event.
    EXPECT_GT(answered, 30000);
    EXPECT_GT(polygonClicks, 1000);
    EXPECT_GT(clearClicks, 1000);
    EXPECT_GT(resizes, 1000);
}

} // namespace
