// Edits: one line of text the user types into. Typing replaces the selection at the caret;
// CharCase converts what is typed or set (Windows-1251 letters included); the Modified
// flag is set by typing and cleared by setting the text. Entering an edit with AutoSelect
// selects all of it.
#pragma once

#include <functional>

#include "src/ui/win_control.h"

namespace pt::ui {

enum class CharCase { Normal, UpperCase, LowerCase };

class CustomEdit : public WinControl {
public:
    explicit CustomEdit(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    void SetText(std::string text) override;
    void Clear() { SetText({}); }

    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v) { maxLength_ = v < 0 ? 0 : v; }
    CharCase GetCharCase() const { return charCase_; }
    void SetCharCase(CharCase c);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }

    // Selection and caret in the text as shown (EditText).
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    void SetSelStart(int pos);
    void SetSelLength(int length);
    void SelectAll();
    std::string SelText() const;
    // The text as shown; masked edits differ from Text when they do not keep literals.
    virtual std::string EditText() const { return text_; }

    bool HandleChar(char ch) override;
    bool HandleKey(Key key, ShiftState shift) override;
    void DoEnter() override;

    std::function<void(CustomEdit&)> OnChange;

protected:
    // Replaces the selection by typed text; false when refused.
    virtual bool TypeText(std::string_view typed);
    virtual bool DeleteBack();
    virtual bool DeleteForward();
    // Changes the text on the user's behalf: Modified, caret, OnChange.
    void UserEdit(std::string text, int caret);
    char Convert(char ch) const;
    std::string ConvertText(std::string_view text) const;

private:
    bool modified_ = false;
    bool readOnly_ = false;
    int maxLength_ = 0;
    CharCase charCase_ = CharCase::Normal;
    bool autoSelect_ = true;
    int selStart_ = 0;
    int selLength_ = 0;
};

class Edit : public CustomEdit {
public:
    explicit Edit(Component* owner) : CustomEdit(owner) {}
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
};

}  // namespace pt::ui
