// What assistive technology is told about the window, read through Qt's
// accessibility interfaces, as the platform bridges read them.

#include "support/main_window_fixture.h"

#include <QAccessible>

namespace {

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

TEST_F(MainWindow, WindowIsAWindowNamedByItsCaptionAndDescribed)
{
    QAccessibleInterface *window = accessible(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Form1"));
    EXPECT_TRUE(window->text(QAccessible::Description).contains(QStringLiteral("многоугольник")));
}

TEST_F(MainWindow, DrawingAreaIsANamedDescribedCanvasThatTakesNoFocus)
{
    QAccessibleInterface *area = accessible(form->PaintBox1);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->role(), QAccessible::Canvas);
    EXPECT_FALSE(area->text(QAccessible::Name).isEmpty());
    EXPECT_FALSE(area->text(QAccessible::Description).isEmpty());
    EXPECT_FALSE(area->state().focusable);
    EXPECT_EQ(form->PaintBox1->focusPolicy(), Qt::NoFocus);
}

TEST_F(MainWindow, ButtonsAndBarsKeepQtsOwnRoles)
{
    EXPECT_EQ(accessible(form->BitBtn1)->role(), QAccessible::Button);
    EXPECT_EQ(accessible(form->BitBtn1)->text(QAccessible::Name), QStringLiteral("Многоугольник"));
    EXPECT_EQ(accessible(form->BitBtn2)->role(), QAccessible::Button);
    EXPECT_EQ(accessible(form->Label1)->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible(form->Label3)->role(), QAccessible::StaticText);
}

// Announcing it is for the platform's bridge, which the offscreen platform
// lacks: the real window's test listens for it.
TEST_F(MainWindow, VerdictLabelIsANotificationNamedByItsText)
{
    QAccessibleInterface *verdict = accessible(form->Label2);
    ASSERT_NE(verdict, nullptr);
    EXPECT_EQ(verdict->role(), QAccessible::Notification);
    EXPECT_EQ(verdict->text(QAccessible::Name), QStringLiteral("Label2"));
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    QTest::mouseClick(form->windowHandle(),
                      Qt::LeftButton,
                      {},
                      form->PaintBox1->mapTo(form.get(), QPoint(300, 200)));
    EXPECT_EQ(accessible(form->Label2)->text(QAccessible::Name), QStringLiteral("YES"));
}

} // namespace
