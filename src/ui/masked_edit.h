// MaskEdit: an edit whose text follows an edit mask (edit_mask.h). Typing overwrites the
// position at the caret and skips literals; a character the position refuses is eaten;
// Backspace and Delete empty positions instead of shifting the text. Text keeps the
// literals when the mask says so (";1"), EditText always does.
#pragma once

#include "src/ui/edit.h"
#include "src/ui/edit_mask.h"

namespace pt::ui {

class MaskEdit : public CustomEdit {
public:
    explicit MaskEdit(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    const std::string& GetEditMask() const { return maskText_; }
    void SetEditMask(std::string mask);
    const EditMask& Mask() const { return mask_; }

    std::string Text() const override;
    void SetText(std::string text) override;
    std::string EditText() const override { return text_; }

protected:
    bool TypeText(std::string_view typed) override;
    bool DeleteBack() override;
    bool DeleteForward() override;

private:
    void BlankSelection(std::string& text) const;

    std::string maskText_;
    EditMask mask_;
};

}  // namespace pt::ui
