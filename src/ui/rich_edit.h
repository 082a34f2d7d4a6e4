// RichEdit: a memo whose lines each have a style (bold, colour). AddLine appends a line in
// a style; lines added through Lines take the plain style. The styles follow the lines by
// index. ScrollToCaret brings the caret's line into view (TopLine).
#pragma once

#include <vector>

#include "src/ui/memo.h"

namespace pt::ui {

// A line colour that means the editor's own font colour.
inline constexpr Color kDefaultColor = 0x1FFFFFFF;

struct LineStyle {
    bool bold = false;
    Color color = kDefaultColor;
    friend bool operator==(const LineStyle&, const LineStyle&) = default;
};

class RichEdit : public Memo {
public:
    explicit RichEdit(Component* owner) : Memo(owner) {}

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    void AddLine(std::string text, LineStyle style = {});
    LineStyle Style(int line) const;
    void SetStyle(int line, LineStyle style);

    // The line the caret is on, and the first line in view.
    int CaretLine() const;
    int TopLine() const { return topLine_; }
    void ScrollToCaret();
    // Lines that fit in the client area in the editor's font.
    int VisibleLines() const;

protected:
    void LinesChanged() override;

private:
    std::vector<LineStyle> styles_;
    int topLine_ = 0;
};

}  // namespace pt::ui
