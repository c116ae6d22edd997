#include "graphics_color.h"

#include <QWidget>

#include <array>
#include <utility>

std::optional<QPalette::ColorRole> systemColorRole(TGraphicsColor color)
{
    switch (color) {
    case clMenuHighlight: return QPalette::Highlight;
    case clForm: return QPalette::Window;
    default: return std::nullopt;
    }
}

QColor toQColor(TGraphicsColor color, const QWidget &widget)
{
    if (color == clDefault)
        return widget.palette().color(widget.backgroundRole());
    if (color & SystemColorFlag) {
        const std::optional<QPalette::ColorRole> role = systemColorRole(color);
        return role ? widget.palette().color(*role) : QColor();
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

std::optional<TGraphicsColor> colorFromName(const QString &name)
{
    static constexpr std::array<std::pair<const char *, TGraphicsColor>, 7> names{{
        {"clBlack", clBlack},
        {"clWhite", clWhite},
        {"clGreen", clGreen},
        {"clRed", clRed},
        {"clDefault", clDefault},
        {"clMenuHighlight", clMenuHighlight},
        {"clForm", clForm},
    }};
    for (const auto &[n, color] : names)
        if (name == QLatin1String(n))
            return color;
    return std::nullopt;
}
