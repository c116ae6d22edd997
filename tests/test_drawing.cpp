// The window's behaviour, driven through its real platform window and read
// back from the pixels it shows.

#include "support/main_window_fixture.h"
#include "support/shown_pixels.h"

#include <QSignalSpy>

#include <array>
#include <ostream>

namespace {

const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

const std::array<QPoint, 5> Corners{{{200, 200}, {300, 100}, {400, 200}, {350, 300}, {250, 300}}};

class Drawing : public MainWindow
{
protected:
    // A click of the real window at a point of the drawing area, as the
    // platform delivers it.
    void pressAt(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(
            form->windowHandle(), button, mods, form->PaintBox1->mapTo(form.get(), p));
    }
    void clickPolygon() { QTest::mouseClick(form->BitBtn1, Qt::LeftButton); }
    void clickClear() { QTest::mouseClick(form->BitBtn2, Qt::LeftButton); }

    QImage area() { return shown::childImage(*form, *form->PaintBox1); }

    // How many of the 21 pixels of a dot of width 5 at p have this colour.
    static int dotPixels(const QImage &image, QPoint p, const QColor &color)
    {
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (dx * dx + dy * dy <= 6)
                    n += image.pixelColor(p.x() + dx, p.y() + dy) == color;
        return n;
    }

    QString verdict() const { return form->Label2->text(); }

    // Whether the outline passes through a corner: how a 1-pixel pen meets
    // at a corner is the rasteriser's business, so one pixel of slack.
    static bool outlinedAt(const QImage &image, QPoint corner, const QColor &color)
    {
        return shown::count(image, color, QRect(corner - QPoint(1, 1), QSize(3, 3))) > 0;
    }
};

TEST_F(Drawing, PolygonButtonDrawsTheWhitePentagonOutlinedInBlack)
{
    clickPolygon();
    const QImage image = area();
    EXPECT_EQ(image.pixelColor(300, 200), White);
    for (const QPoint corner : Corners)
        EXPECT_TRUE(outlinedAt(image, corner, Black)) << corner.x() << ", " << corner.y();
    for (const QPoint outside :
         {QPoint(300, 98), QPoint(198, 200), QPoint(402, 200), QPoint(300, 302)})
        EXPECT_EQ(image.pixelColor(outside), windowColor()) << outside.x() << ", " << outside.y();
    // 24801 lattice points lie strictly inside; the outline covers a few.
    const int white = shown::count(image, White);
    EXPECT_GT(white, 24000);
    EXPECT_LE(white, 24801);
    EXPECT_EQ(white + shown::count(image, Black) + shown::count(image, windowColor()),
              image.width() * image.height())
        << "no other colours: nothing is blended";
    EXPECT_EQ(verdict(), QStringLiteral("Label2")) << "the verdict is untouched";
}

struct PressCase
{
    const char *what;
    QPoint point;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    bool inside;
};

std::ostream &operator<<(std::ostream &os, const PressCase &c) { return os << c.what; }

class Press : public Drawing, public testing::WithParamInterface<PressCase>
{};

TEST_P(Press, AnswersAndLeavesADot)
{
    const PressCase &c = GetParam();
    clickPolygon();
    pressAt(c.point, c.button, c.modifiers);
    EXPECT_EQ(verdict(), c.inside ? QStringLiteral("YES") : QStringLiteral("NO"));
    EXPECT_EQ(form->Label2->size(), form->Label2->sizeHint()) << "the label fits its verdict";
    EXPECT_EQ(dotPixels(area(), c.point, c.inside ? Green : Red), 21);
    EXPECT_EQ(form->PaintBox1->Canvas.Pen.Color, clGreen) << "the pen is left green";
    EXPECT_EQ(form->PaintBox1->Canvas.Pen.Width, 1) << "and 1 pixel wide";
}

const PressCase PressCases[] = {
    {"centre", {300, 200}, Qt::LeftButton, {}, true},
    {"on an edge", {250, 150}, Qt::LeftButton, {}, true},
    {"a pixel outside that edge", {249, 150}, Qt::LeftButton, {}, false},
    {"on a corner", {200, 200}, Qt::LeftButton, {}, true},
    {"on the bottom edge", {300, 300}, Qt::LeftButton, {}, true},
    {"far outside", {10, 10}, Qt::LeftButton, {}, false},
    {"right button inside", {300, 200}, Qt::RightButton, {}, true},
    {"right button outside", {600, 400}, Qt::RightButton, {}, false},
    {"middle button", {320, 250}, Qt::MiddleButton, {}, true},
    {"with Shift and Control",
     {300, 200},
     Qt::LeftButton,
     Qt::ShiftModifier | Qt::ControlModifier,
     true},
    {"with Alt outside", {500, 50}, Qt::LeftButton, Qt::AltModifier, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Press, testing::ValuesIn(PressCases));

TEST_F(Drawing, EachPressOfADoubleClickIsAPress)
{
    clickPolygon();
    QSignalSpy presses(form->PaintBox1, &TPaintBox::mouseDown);
    const QPoint inside(300, 200), outside(20, 400);
    pressAt(outside);
    QTest::mouseDClick(
        form->windowHandle(), Qt::LeftButton, {}, form->PaintBox1->mapTo(form.get(), inside));
    EXPECT_EQ(presses.count(), 3);
    EXPECT_EQ(verdict(), QStringLiteral("YES"));
    const QImage image = area();
    EXPECT_EQ(dotPixels(image, inside, Green), 21);
    EXPECT_EQ(dotPixels(image, outside, Red), 21);
}

TEST_F(Drawing, OutlineTakesThePenThatTheLastPressLeft)
{
    clickPolygon();
    EXPECT_TRUE(outlinedAt(area(), Corners[0], Black)) << "black before any press";
    pressAt({10, 10}); // outside: red dot, then the pen goes back to green
    clickPolygon();
    const QImage image = area();
    for (const QPoint corner : Corners) {
        EXPECT_TRUE(outlinedAt(image, corner, Green)) << corner.x() << ", " << corner.y();
        EXPECT_FALSE(outlinedAt(image, corner, Black)) << corner.x() << ", " << corner.y();
    }
    EXPECT_EQ(image.pixelColor(300, 200), White);
}

TEST_F(Drawing, PolygonButtonPaintsOverMarksInsideAndKeepsThoseOutside)
{
    clickPolygon();
    pressAt({300, 200});
    pressAt({10, 10});
    pressAt({200, 200}); // a corner: partly inside, partly outside
    clickPolygon();
    const QImage image = area();
    EXPECT_EQ(dotPixels(image, {300, 200}, White), 21);
    EXPECT_EQ(dotPixels(image, {10, 10}, Red), 21);
    EXPECT_EQ(image.pixelColor(198, 200), Green) << "the part outside the pentagon stays";
    EXPECT_EQ(image.pixelColor(202, 200), White) << "the part inside is painted over";
}

TEST_F(Drawing, ClearWipesTheMarksAndDrawsThePentagonAgain)
{
    clickPolygon();
    pressAt({300, 200});
    pressAt({10, 10});
    clickClear();
    const QImage image = area();
    EXPECT_EQ(dotPixels(image, {10, 10}, windowColor()), 21);
    EXPECT_EQ(dotPixels(image, {300, 200}, White), 21);
    for (const QPoint corner : Corners)
        EXPECT_TRUE(outlinedAt(image, corner, Green)) << "outlined with the current pen";
    EXPECT_EQ(shown::count(image, Red), 0);
    EXPECT_EQ(verdict(), QStringLiteral("NO")) << "the last verdict stays";
}

TEST_F(Drawing, ClearBeforeThePolygonButtonShowsNoPentagonAndKeepsTheCornersZero)
{
    clickClear();
    const QImage image = area();
    EXPECT_EQ(shown::count(image, White), 0);
    EXPECT_GE(shown::count(image, windowColor()), image.width() * image.height() - 1)
        << "at most the pixel at (0, 0) where all five corners lie";
    pressAt({300, 200});
    EXPECT_EQ(verdict(), QStringLiteral("NO")) << "the corners were not loaded";
}

TEST_F(Drawing, BeforeThePolygonButtonOnlyTheOriginBelongs)
{
    pressAt({300, 200});
    EXPECT_EQ(verdict(), QStringLiteral("NO"));
    EXPECT_EQ(dotPixels(area(), {300, 200}, Red), 21);
    pressAt({0, 0});
    EXPECT_EQ(verdict(), QStringLiteral("YES"));
    EXPECT_EQ(area().pixelColor(0, 0), Green);
}

TEST_F(Drawing, PressOutsideTheDrawingAreaChangesNothing)
{
    clickPolygon();
    const QImage before = area();
    QSignalSpy presses(form->PaintBox1, &TPaintBox::mouseDown);
    for (const QPoint p : {QPoint(4, 100),
                           QPoint(100, 8),
                           QPoint(676, 300),
                           QPoint(300, 520),
                           form->Label1->geometry().center(),
                           form->Label3->geometry().center()})
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, p);
    EXPECT_EQ(presses.count(), 0);
    EXPECT_EQ(verdict(), QStringLiteral("Label2"));
    EXPECT_EQ(area(), before);
}

TEST_F(Drawing, PictureSurvivesResizingAndRestoring)
{
    clickPolygon();
    pressAt({300, 200});
    pressAt({10, 10});
    const QImage before = area();
    form->resize(900, 700);
    QApplication::processEvents();
    form->showMinimized();
    QApplication::processEvents();
    form->showNormal();
    form->resize(677, 538);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(area(), before);
    EXPECT_EQ(verdict(), QStringLiteral("NO"));
}

} // namespace
