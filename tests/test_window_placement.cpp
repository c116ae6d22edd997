// Where the window opens: its designed place where the screen has room for
// it, moved just enough to fit where it has not. Runs on a 1366x768 screen at
// 125 %, which is too short for the designed place.

#include "support/main_window_fixture.h"
#include "window_placement.h"

#include <QScreen>

#include <ostream>

namespace {

struct FitCase
{
    const char *what;
    QRect frame;
    QPoint fitted;
};

std::ostream &operator<<(std::ostream &os, const FitCase &c) { return os << c.what; }

const QRect Available(0, 0, 1000, 600);

const FitCase FitCases[] = {
    {"fits as it is", {170, 118, 677, 400}, {170, 118}},
    {"touches every edge", {0, 0, 1000, 600}, {0, 0}},
    {"too low", {170, 118, 677, 538}, {170, 62}},
    {"too far right", {500, 10, 677, 300}, {323, 10}},
    {"above and left of the area", {-40, -5, 100, 100}, {0, 0}},
    {"taller than the area", {170, 118, 677, 700}, {170, 0}},
    {"larger than the area", {170, 118, 1200, 700}, {0, 0}},
};

class Fit : public testing::TestWithParam<FitCase>
{};

TEST_P(Fit, MovesByTheLeastThatMakesTheFrameFit)
{
    const FitCase &c = GetParam();
    EXPECT_EQ(fittedPosition(c.frame, Available), c.fitted);
    // The same on an area that does not start at the origin, as beside a
    // panel or on a second screen.
    const QPoint offset(1920, 32);
    EXPECT_EQ(fittedPosition(c.frame.translated(offset), Available.translated(offset)),
              c.fitted + offset);
}

INSTANTIATE_TEST_SUITE_P(Cases, Fit, testing::ValuesIn(FitCases));

TEST_F(MainWindow, OnASmallScreenTheWholeWindowIsOnIt)
{
    const QRect available = form->screen()->availableGeometry();
    ASSERT_LT(available.height(), 118 + 538) << "the screen must be too short for the design";
    EXPECT_TRUE(available.contains(form->frameGeometry())) << "every control within reach";
    EXPECT_EQ(form->x(), 170) << "it moves only as far as it must";
    EXPECT_EQ(form->frameGeometry().bottom(), available.bottom());
    EXPECT_EQ(form->size(), QSize(677, 538)) << "the size stays as designed";
}

} // namespace
