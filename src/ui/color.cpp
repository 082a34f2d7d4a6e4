/*
 * Converts colours to text and back, with one name table serving both directions. Parsing tries
 * the "#RRGGBB" form first and then the names; writing tries the names first and falls back to
 * digits.
 */
#include "src/ui/color.h"

#include <array>
#include <cstdio>
#include <utility>

#include "src/base/win1251.h"

namespace pt::ui {
namespace {

constexpr std::array<std::pair<std::string_view, Color>, 21> kNamed = {{
    {"Black", colors::kBlack},
    {"White", colors::kWhite},
    {"Red", colors::kRed},
    {"Green", colors::kGreen},
    {"Blue", colors::kBlue},
    {"Navy", colors::kNavy},
    {"Maroon", colors::kMaroon},
    {"Gray", colors::kGray},
    {"Silver", colors::kSilver},
    {"Yellow", colors::kYellow},
    {"ActiveCaption", colors::kActiveCaption},
    {"Window", colors::kWindow},
    {"WindowText", colors::kWindowText},
    {"CaptionText", colors::kCaptionText},
    {"Highlight", colors::kHighlight},
    {"HighlightText", colors::kHighlightText},
    {"ButtonFace", colors::kButtonFace},
    {"ButtonShadow", colors::kButtonShadow},
    {"GrayText", colors::kGrayText},
    {"ButtonText", colors::kButtonText},
    {"ButtonHighlight", colors::kButtonHighlight},
}};

// The -1 for any other character is what ParseColor takes as a malformed colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> ParseColor(std::string_view text) {
    if (text.size() == 7 && text[0] == '#') {
        int v[6];
        for (int i = 0; i < 6; ++i) {
            v[i] = HexDigit(text[std::size_t(i) + 1]);
            if (v[i] < 0) return std::nullopt;
        }
        // Red ends up in the low byte: "#0080FF" gives 0, 128 and 255, which Rgb packs as
        // 0x00FF8000.
        return Rgb(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
    }
    for (const auto& [name, color] : kNamed)
        if (base::SameText(name, text)) return color;
    return std::nullopt;
}

std::string ColorToText(Color color) {
    // The whole value is compared, so a colour parsed from "#FF0000" is written back as "Red".
    for (const auto& [name, value] : kNamed)
        if (value == color) return std::string(name);
    char buf[16];
    // System colours must be split off before the hex form, which would drop the high byte:
    // 0xFF000005 would come out as "#050000", a plain dark red.
    if (IsSystemColor(color))
        std::snprintf(buf, sizeof buf, "System%u", unsigned(color & 0xFF));
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
    return buf;
}

}  // namespace pt::ui
