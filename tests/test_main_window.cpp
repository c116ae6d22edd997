#include "label_caption.h"
#include "support/main_window_fixture.h"
#include "support/shown_pixels.h"

#include <QLabel>
#include <QPushButton>

#include <vector>

namespace {

TEST_F(MainWindow, WindowAsDesigned)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form->pos(), QPoint(170, 118));
    EXPECT_EQ(form->size(), QSize(677, 538)) << "client area";
    EXPECT_EQ(form->windowState(), Qt::WindowNoState);
    // The layout was measured in this font: its texts fit as designed.
    EXPECT_EQ(form->font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(form->font().pointSizeF(), 9.0) << "not shrunk";
}

struct ControlRow
{
    const char *name;
    const char *className;
    QRect geometry; // labels: only the top-left corner is fixed
    const char *text;
};

TEST_F(MainWindow, ControlsInTheirOrderPlaceAndText)
{
    const std::vector<ControlRow> rows = {
        {"BitBtn1", "QPushButton", {0, 498, 123, 30}, "Многоугольник"},
        {"PaintBox1", "TPaintBox", {8, 16, 664, 480}, nullptr},
        {"Label1", "QLabel", {360, 505, 0, 0}, "Принадлежит ли точка многоугольнику?"},
        {"Label2", "QLabel", {600, 505, 0, 0}, "Label2"},
        {"Label3", "QLabel", {216, 0, 0, 0}, "НАЖМИТЕ НА ФОРМУ ДЛЯ ОПРЕДЕЛЕНИЯ ТОЧКИ"},
        {"BitBtn2", "QPushButton", {128, 498, 144, 30}, "Очистить"},
    };
    const QList<QWidget *> controls = form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(controls.size(), qsizetype(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ControlRow &row = rows[i];
        const QWidget *control = controls[qsizetype(i)];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(control->objectName(), QLatin1String(row.name)) << "creation order";
        EXPECT_STREQ(control->metaObject()->className(), row.className);
        EXPECT_EQ(control->pos(), row.geometry.topLeft());
        if (row.geometry.width() > 0) {
            EXPECT_EQ(control->size(), row.geometry.size());
        }
        if (auto *button = qobject_cast<const QPushButton *>(control)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(row.text));
            EXPECT_TRUE(button->icon().isNull()) << "text only";
        }
        if (auto *label = qobject_cast<const QLabel *>(control)) {
            EXPECT_EQ(label->text(), QString::fromUtf8(row.text));
            EXPECT_EQ(label->size(), label->sizeHint()) << "sized to its text";
            EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
        }
    }
}

TEST_F(MainWindow, FieldsAreTheControlsOfTheirName)
{
    EXPECT_EQ(form->BitBtn1, form->findChild<QPushButton *>(QStringLiteral("BitBtn1")));
    EXPECT_EQ(form->BitBtn2, form->findChild<QPushButton *>(QStringLiteral("BitBtn2")));
    EXPECT_EQ(form->Label1, form->findChild<QLabel *>(QStringLiteral("Label1")));
    EXPECT_EQ(form->Label2, form->findChild<QLabel *>(QStringLiteral("Label2")));
    EXPECT_EQ(form->Label3, form->findChild<QLabel *>(QStringLiteral("Label3")));
    EXPECT_EQ(form->PaintBox1, form->findChild<TPaintBox *>(QStringLiteral("PaintBox1")));
    for (QObject *field : std::initializer_list<QObject *>{form->BitBtn1,
                                                           form->BitBtn2,
                                                           form->Label1,
                                                           form->Label2,
                                                           form->Label3,
                                                           form->PaintBox1})
        EXPECT_NE(field, nullptr);
}

TEST_F(MainWindow, FocusStartsOnThePolygonButtonAndTabMovesBetweenTheButtons)
{
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->BitBtn1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->BitBtn2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->BitBtn1) << "only the buttons take focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form->BitBtn2);
}

TEST_F(MainWindow, QuestionAndInstructionAreHighlightBars)
{
    const QColor highlight = form->palette().color(QPalette::Highlight);
    const QColor text = form->palette().color(QPalette::WindowText);
    for (QLabel *bar : {form->Label1, form->Label3}) {
        SCOPED_TRACE(bar->objectName().toStdString());
        const QImage shown = shown::childImage(*form, *bar);
        EXPECT_EQ(shown::dominant(shown), highlight);
        EXPECT_GT(shown::count(shown, text), 0) << "text in the default text colour";
    }
    const QImage verdict = shown::childImage(*form, *form->Label2);
    EXPECT_EQ(shown::dominant(verdict), windowColor()) << "the verdict label is transparent";
    EXPECT_EQ(shown::count(verdict, highlight), 0);
}

TEST_F(MainWindow, VerdictLabelFitsEachNewText)
{
    const int startWidth = form->Label2->width();
    for (const char *text : {"YES", "NO", "Label2"}) {
        setCaption(*form->Label2, QString::fromLatin1(text));
        EXPECT_EQ(form->Label2->size(), form->Label2->sizeHint()) << text;
        EXPECT_EQ(form->Label2->pos(), QPoint(600, 505)) << text;
    }
    EXPECT_EQ(form->Label2->width(), startWidth);
    setCaption(*form->Label2, QStringLiteral("NO"));
    const int noWidth = form->Label2->width();
    setCaption(*form->Label2, QStringLiteral("YES"));
    EXPECT_LT(noWidth, form->Label2->width());
}

TEST_F(MainWindow, DrawingAreaStartsEmpty)
{
    const QImage area = shown::childImage(*form, *form->PaintBox1);
    EXPECT_EQ(shown::count(area, windowColor()), area.width() * area.height())
        << "the window's background shows through";
}

TEST_F(MainWindow, LargerThanDesignedNothingMoves)
{
    std::vector<QRect> before;
    for (QWidget *w : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        before.push_back(w->geometry());
    form->resize(900, 700);
    form->resize(677, 538);
    std::size_t i = 0;
    for (QWidget *w : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        EXPECT_EQ(w->geometry(), before[i++]) << w->objectName().toStdString();
}

// Made smaller than designed, the window keeps its bottom row at its
// distance from the bottom edge and the right half of it from the right
// edge; the instruction stays; the drawing area shows what fits and scrolls
// over the whole area, which keeps its coordinates.
TEST_F(MainWindow, SmallerThanDesignedEveryControlStaysWithinReach)
{
    form->resize(600, 400);
    const int dx = 600 - 677, dy = 400 - 538;
    EXPECT_EQ(form->BitBtn1->pos(), QPoint(0, 498 + dy));
    EXPECT_EQ(form->BitBtn2->pos(), QPoint(128, 498 + dy));
    EXPECT_EQ(form->Label1->pos(), QPoint(360 + dx, 505 + dy));
    EXPECT_EQ(form->Label2->pos(), QPoint(600 + dx, 505 + dy));
    EXPECT_EQ(form->Label3->pos(), QPoint(216, 0));
    for (QWidget *w : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isHidden()) {
            EXPECT_TRUE(form->rect().contains(w->geometry())) << w->objectName().toStdString();
        }
    }
    TPaintBox &area = *form->PaintBox1;
    EXPECT_EQ(area.pos(), QPoint(8, 16));
    EXPECT_LE(area.geometry().bottom(), form->BitBtn1->y() - 1) << "clear of the bottom row";
    EXPECT_EQ(area.areaSize(), QSize(664, 480)) << "the whole area is still there";
    area.scrollTo(QPoint(10000, 10000));
    EXPECT_EQ(area.scrollPosition() + QPoint(area.width(), area.height()), QPoint(664, 480))
        << "it scrolls as far as its last point and no further";
    form->resize(677, 538);
    EXPECT_EQ(area.geometry(), QRect(8, 16, 664, 480));
    EXPECT_EQ(area.scrollPosition(), QPoint(0, 0));
    EXPECT_EQ(form->BitBtn1->pos(), QPoint(0, 498));
}

} // namespace
