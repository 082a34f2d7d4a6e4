/*
 * Holds the text, caret, selection and modified flag of a one-line edit and applies the user's
 * typing to them. Changes from code go through SetText, which clears the modified flag; the user's
 * go through UserEdit, which sets it. Both leave the selection within the new text before OnChange
 * runs. Letter case is converted one character at a time, so it never changes a length or a
 * position.
 */
#include "src/ui/edit.h"

#include <algorithm>

#include "src/base/win1251.h"

namespace pt::ui {

const ClassInfo& CustomEdit::StaticClass() {
    // The builder needs a name here because WithBorderProperties adds to it before Build; the
    // lambda keeps this to a single run.
    static const auto info = [] {
        ClassBuilder<CustomEdit> b("CustomEdit", &WinControl::StaticClass());
        b.Text("Text", &CustomEdit::Text, &CustomEdit::SetText)
            .Boolean("ReadOnly", &CustomEdit::ReadOnly, &CustomEdit::SetReadOnly)
            .Integer("MaxLength", &CustomEdit::MaxLength, &CustomEdit::SetMaxLength)
            .Enumeration("CharCase", {"Normal", "UpperCase", "LowerCase"}, &CustomEdit::GetCharCase,
                         [](CustomEdit& e, int v) { e.SetCharCase(static_cast<CharCase>(v)); })
            .Boolean("AutoSelect", &CustomEdit::AutoSelect, &CustomEdit::SetAutoSelect)
            .Boolean("Modified", &CustomEdit::Modified, &CustomEdit::SetModified);
        return WithBorderProperties(b).Build();
    }();
    return *info;
}

const ClassInfo& Edit::StaticClass() {
    // Adds no properties of its own: they come from CustomEdit, which is not marked creatable
    // itself.
    static const auto info = ClassBuilder<Edit>("Edit", &CustomEdit::StaticClass()).Creatable().Build();
    return *info;
}

CustomEdit::CustomEdit(Component* owner) : WinControl(owner) {
    SetTabStop(true);
    SetBorderStyle(BorderStyle::Single);
    SetColor(colors::kWindow);
    SetBounds(0, 0, 121, 21);
}

void CustomEdit::SetText(std::string text) {
    // Converting first makes the comparison use the form that is stored: with UpperCase, setting
    // "abc" over "ABC" is no change and fires no OnChange. The modified flag and the selection are
    // reset even then.
    text = ConvertText(text);
    const bool changed = text != text_;
    WinControl::SetText(std::move(text));
    modified_ = false;
    selStart_ = std::min(selStart_, int(text_.size()));
    selLength_ = 0;
    if (changed && OnChange) OnChange(*this);
}

void CustomEdit::SetCharCase(CharCase c) {
    charCase_ = c;
    // Goes past CustomEdit::SetText so that the modified flag and selection survive and OnChange
    // stays silent.
    WinControl::SetText(ConvertText(text_));
}

char CustomEdit::Convert(char ch) const {
    switch (charCase_) {
        case CharCase::UpperCase: return base::UpperChar(ch);
        case CharCase::LowerCase: return base::LowerChar(ch);
        default: return ch;
    }
}

std::string CustomEdit::ConvertText(std::string_view text) const {
    std::string out(text);
    for (char& c : out) c = Convert(c);
    return out;
}

void CustomEdit::SetSelStart(int pos) {
    // A position outside the text is moved to the nearest end, and any selection is given up; set
    // SelStart before SelLength.
    selStart_ = std::clamp(pos, 0, int(EditText().size()));
    selLength_ = 0;
}

void CustomEdit::SetSelLength(int length) {
    // The selection cannot run past the end: with ten characters and start 7, a length of 5
    // becomes 3.
    selLength_ = std::clamp(length, 0, int(EditText().size()) - selStart_);
}

void CustomEdit::SelectAll() {
    selStart_ = 0;
    selLength_ = int(EditText().size());
}

std::string CustomEdit::SelText() const {
    return EditText().substr(std::size_t(selStart_), std::size_t(selLength_));
}

void CustomEdit::DoEnter() {
    // Selecting before the base call lets whatever that call runs see the text already selected.
    if (autoSelect_) SelectAll();
    WinControl::DoEnter();
}

// Common end of typing and deleting. It does not convert letter case, so new characters must be
// converted by the caller, and it fires OnChange without comparing old and new text.
void CustomEdit::UserEdit(std::string text, int caret) {
    WinControl::SetText(std::move(text));
    selStart_ = std::clamp(caret, 0, int(text_.size()));
    selLength_ = 0;
    modified_ = true;
    if (OnChange) OnChange(*this);
}

bool CustomEdit::TypeText(std::string_view typed) {
    std::string text = text_;
    text.erase(std::size_t(selStart_), std::size_t(selLength_));
    // The limit counts what remains once the selection is replaced: with a limit of 5, "hello"
    // with two characters selected takes one more and becomes four long. Text that does not fit is
    // refused whole, and as only a copy was edited nothing changes. A limit of 0 means none.
    if (maxLength_ > 0 && int(text.size() + typed.size()) > maxLength_) return false;
    text.insert(std::size_t(selStart_), ConvertText(typed));
    UserEdit(std::move(text), selStart_ + int(typed.size()));
    return true;
}

bool CustomEdit::DeleteBack() {
    std::string text = text_;
    if (selLength_ > 0) {
        text.erase(std::size_t(selStart_), std::size_t(selLength_));
        UserEdit(std::move(text), selStart_);
    } else if (selStart_ > 0) {
        text.erase(std::size_t(selStart_ - 1), 1);
        UserEdit(std::move(text), selStart_ - 1);
    }
    // At the start of the text nothing is deleted and OnChange stays silent, but the key still
    // counts as handled.
    return true;
}

bool CustomEdit::DeleteForward() {
    if (selLength_ == 0 && selStart_ >= int(text_.size())) return true;
    std::string text = text_;
    // With no selection the length is 0, and max turns that into the one character after the
    // caret.
    text.erase(std::size_t(selStart_), std::size_t(std::max(selLength_, 1)));
    UserEdit(std::move(text), selStart_);
    return true;
}

bool CustomEdit::HandleChar(char ch) {
    // A read-only edit consumes the backspace without deleting.
    if (ch == '\b') return readOnly_ || DeleteBack();
    if (static_cast<unsigned char>(ch) < 32) return false;
    // The result is ignored, so a character refused by the length limit is consumed as well.
    if (!readOnly_) TypeText(std::string_view(&ch, 1));
    return true;
}

bool CustomEdit::HandleKey(Key key, ShiftState) {
    const int length = int(EditText().size());
    switch (key) {
        case keys::kDelete: return readOnly_ || DeleteForward();
        // With a selection, Left and Right go to its ends instead of moving a step: start 2 and
        // length 3 give 2 and 5. SetSelStart clamps, so Left at position 0 stays there.
        case keys::kLeft: SetSelStart(selLength_ > 0 ? selStart_ : selStart_ - 1); return true;
        case keys::kRight: SetSelStart(selLength_ > 0 ? selStart_ + selLength_ : selStart_ + 1); return true;
        case keys::kHome: SetSelStart(0); return true;
        case keys::kEnd: SetSelStart(length); return true;
        default: return false;
    }
}

}  // namespace pt::ui
