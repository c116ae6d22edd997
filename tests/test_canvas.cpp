#include "tpaintbox.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A paint box on a parent with a known background, shown, with every
// repainted rectangle recorded.
class Canvas : public testing::Test, public QObject
{
protected:
    void SetUp() override
    {
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, QColor(10, 20, 30));
        parent.setPalette(palette);
        parent.resize(200, 150);
        box->setGeometry(20, 10, 100, 80);
        box->installEventFilter(this);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        QApplication::processEvents();
        repainted.clear();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            repainted.push_back(static_cast<QPaintEvent *>(event)->rect());
        return false;
    }

    QColor at(int x, int y) const { return box->Canvas.image().pixelColor(x, y); }

    QWidget parent;
    TPaintBox *box = new TPaintBox(&parent);
    std::vector<QRect> repainted;
};

TEST_F(Canvas, StartsTransparentWithDefaultPenAndBrush)
{
    EXPECT_EQ(box->Canvas.Pen.Color, clBlack);
    EXPECT_EQ(box->Canvas.Pen.Width, 1);
    EXPECT_EQ(box->Canvas.Brush.Color, clWhite);
    EXPECT_EQ(box->Canvas.image().size(), QSize(100, 80));
    EXPECT_EQ(at(50, 40).alpha(), 0);
}

TEST_F(Canvas, LineOfNoLengthLeavesARoundDotOfThePensWidth)
{
    struct DotCase
    {
        int width;
        int pixels;
    };
    for (const DotCase c : {DotCase{1, 1}, DotCase{3, 9}, DotCase{5, 21}}) {
        TPaintBox fresh;
        fresh.resize(40, 40);
        fresh.Canvas.Pen.Color = clRed;
        fresh.Canvas.Pen.Width = c.width;
        fresh.Canvas.Line(20, 20, 20, 20);
        const QImage &image = fresh.Canvas.image();
        int red = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool isRed = image.pixelColor(x, y) == QColor(255, 0, 0);
                red += isRed;
                // Every painted pixel's centre lies within half the width.
                if (isRed) {
                    EXPECT_LE((x - 20) * (x - 20) + (y - 20) * (y - 20), c.width * c.width / 4.0)
                        << "width " << c.width << " at " << x << ", " << y;
                }
            }
        EXPECT_EQ(red, c.pixels) << "width " << c.width;
    }
}

TEST_F(Canvas, DotAtTheEdgeIsClipped)
{
    box->Canvas.Pen.Width = 5;
    box->Canvas.Line(0, 0, 0, 0);
    box->Canvas.Line(99, 79, 99, 79);
    EXPECT_EQ(at(0, 0), QColor(Qt::black));
    EXPECT_EQ(at(2, 0), QColor(Qt::black));
    EXPECT_EQ(at(99, 79), QColor(Qt::black));
    EXPECT_EQ(box->Canvas.image().size(), QSize(100, 80));
}

TEST_F(Canvas, OnlyTheChangedRectangleIsRepainted)
{
    box->Canvas.Pen.Width = 5;
    box->Canvas.Line(50, 40, 50, 40);
    QApplication::processEvents();
    ASSERT_FALSE(repainted.empty());
    for (const QRect &r : repainted) {
        EXPECT_TRUE(r.contains(QRect(48, 38, 5, 5))) << "the dot is repainted";
        EXPECT_LE(r.width() * r.height(), 100) << "and little else";
    }
}

TEST_F(Canvas, EraseFillsEverythingWithTheBrush)
{
    box->Canvas.Line(5, 5, 5, 5);
    box->Canvas.Brush.Color = clGreen;
    box->Canvas.Erase();
    for (const QPoint p : {QPoint(0, 0), QPoint(5, 5), QPoint(99, 79)})
        EXPECT_EQ(at(p.x(), p.y()), QColor(0, 128, 0));
    box->Canvas.Brush.Color = clDefault;
    box->Canvas.Erase();
    EXPECT_EQ(at(42, 42), QColor(10, 20, 30)) << "the parent's background";
}

TEST_F(Canvas, PolygonIsFilledWithTheBrushAndOutlinedWithThePen)
{
    box->Canvas.Pen.Color = clRed;
    box->Canvas.Brush.Color = clWhite;
    box->Canvas.Polygon({{10, 10}, {90, 10}, {90, 70}, {10, 70}}, true);
    EXPECT_EQ(at(50, 40), QColor(Qt::white));
    for (const QPoint corner : {QPoint(10, 10), QPoint(90, 10), QPoint(90, 70), QPoint(10, 70)})
        EXPECT_EQ(at(corner.x(), corner.y()), QColor(Qt::red));
    EXPECT_EQ(at(50, 10), QColor(Qt::red));
    EXPECT_EQ(at(5, 5).alpha(), 0) << "nothing outside";
    EXPECT_EQ(box->Canvas.Pen.Color, clRed) << "settings persist";
    EXPECT_EQ(box->Canvas.Brush.Color, clWhite);
}

TEST_F(Canvas, WindingFillsOverlapsThatOddEvenLeavesOpen)
{
    // A pentagram: its centre is wound twice.
    const QList<QPoint> star{{50, 5}, {75, 75}, {10, 30}, {90, 30}, {25, 75}};
    box->Canvas.Pen.Color = clBlack;
    box->Canvas.Brush.Color = clRed;
    box->Canvas.Polygon(star, true);
    EXPECT_EQ(at(50, 42), QColor(Qt::red));
    box->Canvas.Brush.Color = clWhite;
    box->Canvas.Polygon(star, false);
    EXPECT_EQ(at(50, 42), QColor(Qt::red)) << "odd-even leaves the centre unfilled";
}

TEST_F(Canvas, PictureSurvivesRepaintsAndResizes)
{
    box->Canvas.Pen.Color = clGreen;
    box->Canvas.Pen.Width = 5;
    box->Canvas.Line(30, 30, 30, 30);
    box->resize(150, 120);
    parent.hide();
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const QImage shown = box->grab().toImage();
    EXPECT_EQ(shown.pixelColor(30, 30), QColor(0, 128, 0));
    EXPECT_EQ(shown.pixelColor(140, 110), QColor(10, 20, 30)) << "the new strip is see-through";
}

} // namespace
