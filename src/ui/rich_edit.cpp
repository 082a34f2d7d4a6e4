/*
 * Keeps one style per memo line in a vector parallel to the lines, and scrolls by moving topLine_.
 * A change in the line count must reach styles_, since Style and SetStyle check indexes against
 * its size. ScrollToCaret uses CaretLine and VisibleLines to move the view no further than needed.
 */
#include "src/ui/rich_edit.h"

#include <algorithm>

#include "src/ui/backend.h"

namespace pt::ui {

const ClassInfo& RichEdit::StaticClass() {
    static const auto info = ClassBuilder<RichEdit>("RichEdit", &Memo::StaticClass()).Creatable().Build();
    return *info;
}

void RichEdit::LinesChanged() {
    styles_.resize(std::size_t(Lines().Count()));
    Memo::LinesChanged();
}

void RichEdit::AddLine(std::string text, LineStyle style) {
    Lines().Add(std::move(text));
    // Resized here too, since inside an update bracket the change notification is held back and
    // back() would be another line's entry.
    styles_.resize(std::size_t(Lines().Count()));
    styles_.back() = style;
    Changed(WindowChange::Content);
}

LineStyle RichEdit::Style(int line) const {
    return line >= 0 && line < int(styles_.size()) ? styles_[std::size_t(line)] : LineStyle{};
}

void RichEdit::SetStyle(int line, LineStyle style) {
    if (line >= 0 && line < int(styles_.size())) styles_[std::size_t(line)] = style;
    Changed(WindowChange::Content);
}

int RichEdit::CaretLine() const {
    const std::string text = EditText();
    const std::size_t end = std::min(text.size(), std::size_t(SelStart()));
    return int(std::count(text.begin(), text.begin() + std::ptrdiff_t(end), '\n'));
}

int RichEdit::VisibleLines() const {
    const Backend* backend = GetBackend();
    const int line = backend ? backend->TextExtent(GetFont(), "W").height : GetFont().PixelHeight();
    return std::max(1, ClientSize().height / std::max(1, line));
}

void RichEdit::ScrollToCaret() {
    const int caret = CaretLine();
    if (caret < topLine_) topLine_ = caret;
    else if (caret >= topLine_ + VisibleLines()) topLine_ = caret - VisibleLines() + 1;
}

}  // namespace pt::ui
