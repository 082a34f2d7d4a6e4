// A control's font. The height is in pixels (negative: the character height without the
// internal leading, as designers give it); the size in points follows from the screen's
// pixels per inch the font was made for.
#pragma once

#include <string>

#include "src/ui/color.h"
#include "src/ui/geometry.h"

namespace pt::ui {

enum FontStyle : unsigned {
    kFontBold = 1,
    kFontItalic = 2,
    kFontUnderline = 4,
    kFontStrikeOut = 8,
};

inline constexpr int kDefaultCharset = 1;
inline constexpr int kCyrillicCharset = 204;
inline constexpr int kSymbolCharset = 2;

struct Font {
    std::string name = "MS Sans Serif";
    int height = -11;
    unsigned style = 0;
    Color color = colors::kWindowText;
    int charset = kDefaultCharset;
    int pixelsPerInch = 96;

    // Points: |height| * 72 / pixels per inch, rounded.
    int Size() const { return MulDiv(height < 0 ? -height : height, 72, pixelsPerInch); }
    void SetSize(int points) { height = -MulDiv(points, pixelsPerInch, 72); }
    // Character height in pixels, the measure the text metrics use.
    int PixelHeight() const { return height < 0 ? -height : height; }
    bool Bold() const { return (style & kFontBold) != 0; }

    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace pt::ui
