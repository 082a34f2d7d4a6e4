// Memo: several lines of text. Lines is the list; Text is the lines joined by CR LF (no
// break after the last). Typing works on Text at the caret; Enter breaks the line while
// WantReturns is on and Tab inserts a tab while WantTabs is on (otherwise the form uses
// them as dialog keys; Shift+Tab always leaves the memo).
#pragma once

#include "src/ui/edit.h"
#include "src/ui/strings.h"

namespace pt::ui {

enum class ScrollBars { None, Horizontal, Vertical, Both };

class Memo : public CustomEdit {
public:
    explicit Memo(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Strings& Lines() { return lines_; }
    const Strings& Lines() const { return lines_; }
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool v) { wantReturns_ = v; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool v) { wantTabs_ = v; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; }
    ScrollBars GetScrollBars() const { return scrollBars_; }
    void SetScrollBars(ScrollBars s) { scrollBars_ = s; }

    void SetText(std::string text) override;

    bool WantsKey(Key key, ShiftState shift) const override;
    bool HandleChar(char ch) override;

protected:
    virtual void LinesChanged();

private:
    Strings lines_;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    bool wordWrap_ = true;
    ScrollBars scrollBars_ = ScrollBars::None;
    bool syncing_ = false;
};

}  // namespace pt::ui
