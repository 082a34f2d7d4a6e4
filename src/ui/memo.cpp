/*
 * Holds the content twice, as the edit's single string and as a list of lines, and copies
 * whichever side changed to the other. The syncing_ flag is set during each copy so that a change
 * reported by the receiving side is not copied back.
 */
#include "src/ui/memo.h"

namespace pt::ui {
namespace {

// Lines "a" and "b" give "a\r\nb". An empty list and a list of one empty line both give an empty
// string.
std::string Joined(const Strings& lines) {
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

}  // namespace

const ClassInfo& Memo::StaticClass() {
    static const auto info =
        ClassBuilder<Memo>("Memo", &CustomEdit::StaticClass())
            .Creatable()
            .StringList("Lines", [](Memo& m) -> Strings& { return m.Lines(); })
            .Boolean("WantReturns", &Memo::WantReturns, &Memo::SetWantReturns)
            .Boolean("WantTabs", &Memo::WantTabs, &Memo::SetWantTabs)
            .Boolean("WordWrap", &Memo::WordWrap, &Memo::SetWordWrap)
            .Enumeration("ScrollBars", {"None", "Horizontal", "Vertical", "Both"}, &Memo::GetScrollBars,
                         [](Memo& m, int v) { m.SetScrollBars(static_cast<ScrollBars>(v)); })
            .Build();
    return *info;
}

Memo::Memo(Component* owner) : CustomEdit(owner) {
    SetAutoSelect(false);
    SetBounds(0, 0, 185, 89);
    lines_.SetOnChange([this] { LinesChanged(); });
}

void Memo::LinesChanged() {
    if (syncing_) return;
    syncing_ = true;
    // The qualified call bypasses Memo::SetText, which would otherwise be the one to refill the
    // lines.
    CustomEdit::SetText(Joined(lines_));
    syncing_ = false;
}

void Memo::SetText(std::string text) {
    CustomEdit::SetText(std::move(text));
    if (syncing_) return;
    syncing_ = true;
    lines_.SetText(text_);
    syncing_ = false;
}

bool Memo::WantsKey(Key key, ShiftState shift) const {
    return (key == keys::kReturn && wantReturns_) || (key == keys::kTab && wantTabs_ && !(shift & kShiftKey)) ||
           key == keys::kUp || key == keys::kDown;
}

bool Memo::HandleChar(char ch) {
    if (ch == '\r') {
        // False leaves the character unhandled for the caller, while a read-only memo that wants
        // returns consumes it without inserting.
        if (!wantReturns_) return false;
        if (!ReadOnly()) TypeText("\r\n");
    } else if (ch == '\t') {
        if (!wantTabs_) return false;
        if (!ReadOnly()) TypeText("\t");
    } else {
        const bool handled = CustomEdit::HandleChar(ch);
        if (!handled) return false;
    }
    // Typing changed Text; the lines follow.
    syncing_ = true;
    lines_.SetText(text_);
    syncing_ = false;
    return true;
}

}  // namespace pt::ui
