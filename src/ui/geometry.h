// Points, sizes and rectangles in pixels, and the rounding multiply-divide that scaling and
// dialog metrics use.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace pt::ui {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect MakeRect(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

// a * b / c with a 64-bit intermediate, rounded to the nearest integer, halves away from
// zero; -1 when c is 0 (as the system's own does).
inline int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t product = std::int64_t(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t num = std::llabs(product);
    const std::int64_t den = std::llabs(std::int64_t(c));
    const std::int64_t q = (num + den / 2) / den;
    return int(negative ? -q : q);
}

}  // namespace pt::ui
