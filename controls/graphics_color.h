#pragma once

// Colours as the window's form description and handlers name them: 32-bit
// values, $00BBGGRR for plain colours (red in the low byte); with the top bit
// set, a system colour by its index in the low byte; clDefault for the
// default colour of whatever widget it is used on.

#include <QColor>
#include <QPalette>

#include <cstdint>
#include <optional>

class QWidget;

using TGraphicsColor = std::uint32_t;

inline constexpr TGraphicsColor SystemColorFlag = 0x80000000;

inline constexpr TGraphicsColor clBlack = 0x000000;
inline constexpr TGraphicsColor clWhite = 0xFFFFFF;
inline constexpr TGraphicsColor clGreen = 0x008000;
inline constexpr TGraphicsColor clRed = 0x0000FF;
inline constexpr TGraphicsColor clDefault = 0x20000000;
inline constexpr TGraphicsColor clMenuHighlight = SystemColorFlag | 29;
inline constexpr TGraphicsColor clForm = SystemColorFlag | 31;

// The palette role that stands for a system colour, so that the colour
// follows the platform's palette; nothing for plain colours, clDefault and
// system colours this program does not use.
std::optional<QPalette::ColorRole> systemColorRole(TGraphicsColor color);

// The colour on the given widget: system colours through its palette,
// clDefault as its default background, plain colours as they are. An unknown
// system colour gives an invalid QColor.
QColor toQColor(TGraphicsColor color, const QWidget &widget);

// The colour a form description names ("clMenuHighlight"), if it is one of
// the constants above.
std::optional<TGraphicsColor> colorFromName(const QString &name);
