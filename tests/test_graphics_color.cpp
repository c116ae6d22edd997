#include "graphics_color.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct ColorCase
{
    const char *name;
    TGraphicsColor color;
    QColor expected;
};

// A widget whose palette gives every role in use its own colour.
class PaletteWidget : public testing::Test
{
protected:
    void SetUp() override
    {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Highlight, QColor(0x12, 0x34, 0x56));
        palette.setColor(QPalette::Window, QColor(0xab, 0xcd, 0xef));
        palette.setColor(QPalette::Base, QColor(0x01, 0x02, 0x03));
        widget.setPalette(palette);
    }
    QWidget widget;
};

TEST_F(PaletteWidget, ResolvesEveryColourTheProgramUses)
{
    const ColorCase cases[] = {
        {"clBlack", clBlack, QColor(0, 0, 0)},
        {"clWhite", clWhite, QColor(255, 255, 255)},
        {"clGreen", clGreen, QColor(0, 128, 0)},
        {"clRed", clRed, QColor(255, 0, 0)},
        {"$00BBGGRR order", 0x00563412, QColor(0x12, 0x34, 0x56)},
        {"clMenuHighlight", clMenuHighlight, QColor(0x12, 0x34, 0x56)},
        {"clForm", clForm, QColor(0xab, 0xcd, 0xef)},
        {"clDefault", clDefault, QColor(0xab, 0xcd, 0xef)},
    };
    for (const ColorCase &c : cases)
        EXPECT_EQ(toQColor(c.color, widget), c.expected) << c.name;
}

TEST_F(PaletteWidget, SystemColoursFollowThePalette)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Highlight, Qt::magenta);
    widget.setPalette(palette);
    EXPECT_EQ(toQColor(clMenuHighlight, widget), QColor(Qt::magenta));
    EXPECT_EQ(systemColorRole(clMenuHighlight), QPalette::Highlight);
    EXPECT_EQ(systemColorRole(clForm), QPalette::Window);
    EXPECT_EQ(systemColorRole(clRed), std::nullopt);
}

TEST_F(PaletteWidget, DefaultIsTheWidgetsOwnBackground)
{
    widget.setBackgroundRole(QPalette::Base);
    EXPECT_EQ(toQColor(clDefault, widget), QColor(0x01, 0x02, 0x03));
}

TEST_F(PaletteWidget, UnknownSystemColourIsInvalid)
{
    EXPECT_FALSE(toQColor(SystemColorFlag | 5, widget).isValid());
}

TEST(ColorFromName, KnowsTheConstantsOnly)
{
    EXPECT_EQ(colorFromName(QStringLiteral("clMenuHighlight")), clMenuHighlight);
    EXPECT_EQ(colorFromName(QStringLiteral("clGreen")), clGreen);
    EXPECT_EQ(colorFromName(QStringLiteral("clDefault")), clDefault);
    EXPECT_EQ(colorFromName(QStringLiteral("clPurple")), std::nullopt);
    EXPECT_EQ(colorFromName(QStringLiteral("clmenuhighlight")), std::nullopt);
    EXPECT_EQ(colorFromName(QString()), std::nullopt);
}

} // namespace
