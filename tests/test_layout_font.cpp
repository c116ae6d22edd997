// No text of the window runs into another or is cut off, whatever fonts the
// machine has. Runs where fontconfig offers only DejaVu, whose letters are
// wider than those of the font the layout was designed in.

#include "label_caption.h"
#include "layout_font.h"
#include "support/main_window_fixture.h"

#include <QApplication>
#include <QFontDatabase>

namespace {

class LayoutFont : public MainWindow
{
protected:
    void expectNoTextCollides()
    {
        const QRect question(form->Label1->pos(), form->Label1->sizeHint());
        EXPECT_LT(question.right(), 600) << "the question ends before the verdict begins";
        for (const char *verdict : {"Label2", "YES", "NO"}) {
            setCaption(*form->Label2, QString::fromLatin1(verdict));
            const QRect box = form->Label2->geometry();
            EXPECT_GT(box.left(), question.right()) << verdict << " lies right of the question";
            EXPECT_LE(box.right(), form->width() - 1) << verdict << " within the window";
        }
        const QRect instruction(form->Label3->pos(), form->Label3->sizeHint());
        EXPECT_TRUE(form->rect().contains(instruction)) << "the instruction stays in the window";
        EXPECT_LE(instruction.bottom(), form->PaintBox1->y() - 1)
            << "and clear of the drawing area";
        for (QPushButton *button : {form->BitBtn1, form->BitBtn2}) {
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_LE(button->sizeHint().width(), button->width()) << "the whole caption shows";
            EXPECT_LE(button->fontMetrics().height(), button->height());
        }
    }
};

TEST_F(LayoutFont, OnlyDejaVuIsInstalled)
{
    ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        << "the test needs a machine without the design font";
    expectNoTextCollides();
}

// A desktop with a 14-point font: the window takes the largest size at which
// its texts still fit.
TEST_F(LayoutFont, LargeDesktopFontShrinksToTheLargestThatFits)
{
    const QFont desktop = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    form = std::make_unique<TForm1>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    expectNoTextCollides();
    const double chosen = form->font().pointSizeF();
    EXPECT_LT(chosen, 14);
    QFont larger = form->font();
    larger.setPointSizeF(chosen + 0.5);
    form->setFont(larger);
    for (QLabel *label : {form->Label1, form->Label2, form->Label3})
        label->adjustSize();
    EXPECT_FALSE(textsFitLayout(*form)) << "half a point more would not fit: " << chosen;
    QApplication::setFont(desktop);
}

} // namespace
