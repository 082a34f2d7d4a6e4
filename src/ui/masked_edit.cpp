/*
 * Keeps text_ in its full masked form, literals included, and converts at the border: Text strips
 * the literals and SetText puts them back when the mask does not keep them. User edits change a
 * copy of text_ in place, touching input positions only, and hand it to UserEdit with the new
 * caret. With an empty mask, editing falls through to CustomEdit.
 */
#include "src/ui/masked_edit.h"

namespace pt::ui {

const ClassInfo& MaskEdit::StaticClass() {
    static const auto info = ClassBuilder<MaskEdit>("MaskEdit", &CustomEdit::StaticClass())
                                 .Creatable()
                                 .Text("EditMask", &MaskEdit::GetEditMask, &MaskEdit::SetEditMask)
                                 .Build();
    return *info;
}

MaskEdit::MaskEdit(Component* owner) : CustomEdit(owner) {}

void MaskEdit::SetEditMask(std::string mask) {
    // Read while the old mask still applies, since Text depends on it; SetText below then fits the
    // value to the new mask.
    const std::string old = Text();
    maskText_ = std::move(mask);
    mask_ = EditMask(maskText_);
    SetMaxLength(mask_.Length());
    SetText(old);
}

std::string MaskEdit::Text() const {
    if (mask_.Empty() || mask_.KeepsLiterals()) return text_;
    return mask_.StripLiterals(text_);
}

void MaskEdit::SetText(std::string text) {
    if (mask_.Empty()) {
        CustomEdit::SetText(std::move(text));
        return;
    }
    // Without kept literals the value holds the input positions only.
    if (!mask_.KeepsLiterals()) {
        std::string withLiterals = mask_.EmptyText();
        std::size_t vi = 0;
        // With a colon as the literal at position 2 of 5, "1234" becomes "12:34". A shorter value
        // leaves the rest as in EmptyText, and surplus characters are dropped.
        for (int i = 0; i < mask_.Length() && vi < text.size(); ++i)
            if (!mask_.IsLiteral(i)) withLiterals[std::size_t(i)] = text[vi++];
        text = std::move(withLiterals);
    }
    CustomEdit::SetText(mask_.Fit(text));
}

void MaskEdit::BlankSelection(std::string& text) const {
    for (int i = SelStart(); i < SelStart() + SelLength() && i < mask_.Length(); ++i)
        if (!mask_.IsLiteral(i)) text[std::size_t(i)] = mask_.Blank();
}

bool MaskEdit::TypeText(std::string_view typed) {
    if (mask_.Empty()) return CustomEdit::TypeText(typed);
    std::string text = text_;
    BlankSelection(text);
    int pos = SelStart();
    for (char c : typed) {
        pos = mask_.NextInput(pos);
        // A refusal returns before UserEdit, so characters accepted earlier in the same string and
        // the blanked selection are discarded too.
        const char accepted = mask_.Accept(pos, Convert(c));
        if (!accepted) return false;
        text[std::size_t(pos)] = accepted;
        pos = mask_.NextInput(pos + 1);
    }
    UserEdit(std::move(text), pos);
    return true;
}

bool MaskEdit::DeleteBack() {
    if (mask_.Empty()) return CustomEdit::DeleteBack();
    std::string text = text_;
    if (SelLength() > 0) {
        BlankSelection(text);
        UserEdit(std::move(text), SelStart());
        return true;
    }
    const int pos = mask_.PreviousInput(SelStart());
    // With no input position before the caret there is nothing to empty, but the key still counts
    // as handled.
    if (pos < 0) return true;
    text[std::size_t(pos)] = mask_.Blank();
    UserEdit(std::move(text), pos);
    return true;
}

bool MaskEdit::DeleteForward() {
    if (mask_.Empty()) return CustomEdit::DeleteForward();
    std::string text = text_;
    if (SelLength() > 0) {
        BlankSelection(text);
    } else {
        const int pos = mask_.NextInput(SelStart());
        if (pos >= mask_.Length()) return true;
        text[std::size_t(pos)] = mask_.Blank();
    }
    // The caret stays put, even when the emptied position lies beyond a literal.
    UserEdit(std::move(text), SelStart());
    return true;
}

}  // namespace pt::ui
