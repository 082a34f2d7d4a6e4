/*
 * Answers questions about text size, colours and waiting by plain arithmetic, without a window
 * system. Text is split into lines, each line is counted in columns, and the columns are
 * multiplied by a fixed character cell taken from the font's pixel height. The wait mode and menu
 * mode given to the constructor decide whether time is simulated or slept through, and whether an
 * opened menu runs a loop. The menu loop also needs Attach to have been called first.
 */
#include "src/ui/headless_backend.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "src/platform/clock.h"
#include "src/ui/application.h"

namespace pt::ui {
namespace {

// Width of a run of text in characters, tabs expanded to multiples of 8 when asked.
int Columns(std::string_view line, bool expandTabs) {
    int col = 0;
    // A tab at column 3 leads to 8 and one at column 8 leads to 16; unexpanded, it counts as one
    // column.
    for (char c : line) col = (c == '\t' && expandTabs) ? (col / 8 + 1) * 8 : col + 1;
    return col;
}

// The pieces are views into `text`, which must outlive them. A break at the end gives a last empty
// line: "a\r\nb\n" becomes "a", "b" and "".
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise count as a second line break.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Breaks one line into lines of at most `maxCols` columns at blanks; returns the column
// widths of the pieces.
std::vector<int> WrapLine(std::string_view line, int maxCols, bool expandTabs) {
    std::vector<int> widths;
    std::string current;
    std::size_t i = 0;
    // The `<=` gives an empty line one pass, and lets a trailing blank add an empty last word, so
    // that blank counts in the width.
    while (i <= line.size()) {
        std::size_t end = line.find(' ', i);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view word = line.substr(i, end - i);
        std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
        // An empty `current` takes a word of whatever width, so an overlong word still gets a
        // line. With maxCols 5, "aa bbb c" gives widths 2 and 5.
        if (!current.empty() && Columns(candidate, expandTabs) > maxCols) {
            widths.push_back(Columns(current, expandTabs));
            current = std::string(word);
        } else {
            current = std::move(candidate);
        }
        i = end + 1;
    }
    widths.push_back(Columns(current, expandTabs));
    return widths;
}

}  // namespace

// Rounds up in integers: a height of 13 gives (39 + 4) / 5 = 8, and LineHeight gives (65 + 3) / 4
// = 17.
int HeadlessBackend::CharWidth(const Font& font) { return (3 * font.PixelHeight() + 4) / 5; }

int HeadlessBackend::LineHeight(const Font& font) { return (5 * font.PixelHeight() + 3) / 4; }

// Treats the text as a single line: a tab or line break counts as one character like any other.
Size HeadlessBackend::TextExtent(const Font& font, std::string_view text) const {
    return {int(text.size()) * CharWidth(font), LineHeight(font)};
}

Size HeadlessBackend::MeasureText(const Font& font, std::string_view text, int width, unsigned format) const {
    const bool tabs = (format & kTextExpandTabs) != 0;
    const int cw = CharWidth(font);
    // A width below one character gives 0 columns, which breaks at each blank that follows a
    // non-empty piece.
    const int maxCols = cw > 0 ? width / cw : 0;
    int widest = 0;
    int lines = 0;
    for (std::string_view line : SplitLines(text)) {
        if (format & kTextWordBreak) {
            for (int w : WrapLine(line, maxCols, tabs)) {
                widest = std::max(widest, w);
                ++lines;
            }
        } else {
            widest = std::max(widest, Columns(line, tabs));
            ++lines;
        }
    }
    return {widest * cw, lines * LineHeight(font)};
}

Color HeadlessBackend::ResolveColor(Color color) const {
    if (!IsSystemColor(color)) return color & 0xFFFFFF;
    switch (color) {
        case colors::kActiveCaption: return Rgb(10, 36, 106);
        case colors::kWindow: return colors::kWhite;
        case colors::kCaptionText: return colors::kWhite;
        case colors::kHighlight: return Rgb(10, 36, 106);
        case colors::kHighlightText: return colors::kWhite;
        case colors::kButtonFace: return Rgb(212, 208, 200);
        case colors::kButtonShadow: return Rgb(128, 128, 128);
        case colors::kGrayText: return Rgb(128, 128, 128);
        case colors::kButtonHighlight: return colors::kWhite;
        default: return colors::kBlack;
    }
}

bool HeadlessBackend::Wait(std::optional<std::uint64_t> untilMs) {
    const std::uint64_t now = platform::MonotonicMs();
    if (mode_ == WaitMode::AdvanceTestClock) {
        // With simulated time and no deadline, nothing would ever end the wait, so the caller is
        // told so.
        if (!untilMs) return false;
        if (*untilMs > now) platform::AdvanceTestClock(*untilMs - now);
        return true;
    }
    // The comparison comes before the subtraction because the values are unsigned; a deadline
    // already past gives a sleep of 0 ms.
    const std::uint64_t step = untilMs ? (*untilMs > now ? *untilMs - now : 0) : 10;
    std::this_thread::sleep_for(std::chrono::milliseconds(step));
    return true;
}

void HeadlessBackend::MenuOpened(PopupMenu& menu) {
    if (menus_ == MenuMode::Loop && app_) app_->RunMenuLoop(menu);
}

}  // namespace pt::ui
