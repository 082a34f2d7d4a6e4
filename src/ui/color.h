// Colours: 0x00BBGGRR for a plain colour; a value with the high byte 0xFF names a system
// colour (the low byte is its index), which the backend resolves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pt::ui {

using Color = std::uint32_t;

constexpr Color Rgb(int r, int g, int b) {
    return Color(r & 0xFF) | (Color(g & 0xFF) << 8) | (Color(b & 0xFF) << 16);
}
constexpr int RedOf(Color c) { return int(c & 0xFF); }
constexpr int GreenOf(Color c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return int((c >> 16) & 0xFF); }
constexpr bool IsSystemColor(Color c) { return (c >> 24) == 0xFF; }

namespace colors {
inline constexpr Color kBlack = Rgb(0, 0, 0);
inline constexpr Color kWhite = Rgb(255, 255, 255);
inline constexpr Color kRed = Rgb(255, 0, 0);
inline constexpr Color kGreen = Rgb(0, 128, 0);
inline constexpr Color kBlue = Rgb(0, 0, 255);
inline constexpr Color kNavy = Rgb(0, 0, 128);
inline constexpr Color kMaroon = Rgb(128, 0, 0);
inline constexpr Color kGray = Rgb(128, 128, 128);
inline constexpr Color kSilver = Rgb(192, 192, 192);
inline constexpr Color kYellow = Rgb(255, 255, 0);

inline constexpr Color kActiveCaption = 0xFF000002;
inline constexpr Color kWindow = 0xFF000005;
inline constexpr Color kWindowText = 0xFF000008;
inline constexpr Color kCaptionText = 0xFF000009;
inline constexpr Color kHighlight = 0xFF00000D;
inline constexpr Color kHighlightText = 0xFF00000E;
inline constexpr Color kButtonFace = 0xFF00000F;
inline constexpr Color kButtonShadow = 0xFF000010;
inline constexpr Color kGrayText = 0xFF000011;
inline constexpr Color kButtonText = 0xFF000012;
inline constexpr Color kButtonHighlight = 0xFF000014;
}  // namespace colors

// Layout notation: "#RRGGBB" or a name of the table in color.cpp (Black, White, Navy,
// ButtonFace, Window, WindowText, ...), names matched without regard to case.
std::optional<Color> ParseColor(std::string_view text);
// The table name of a colour, else "#RRGGBB"; a system colour without a name gives its index.
std::string ColorToText(Color color);

}  // namespace pt::ui
