// PageControl and TabSheet: pages of which one (the active page) is visible, filling the
// page control's display area. A page's tab can be hidden (TabVisible); with no tab
// visible the tab row takes no room. Display area: tab style, a 4-pixel frame plus the
// tab row; button styles, no frame and the tab row plus 3 pixels. The tab row is TabHeight
// high, or the font's line height + 6 when TabHeight is 0.
#pragma once

#include <functional>
#include <vector>

#include "src/ui/win_control.h"

namespace pt::ui {

class PageControl;

class TabSheet : public WinControl {
public:
    explicit TabSheet(Component* owner);
    ~TabSheet() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    PageControl* GetPageControl() const { return pageControl_; }
    // Puts the page last in `pages` (and on it as its child); nullptr takes it out.
    void SetPageControl(PageControl* pages);
    int PageIndex() const;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool v);
    bool TakesFocusOnClick() const override { return false; }

private:
    friend class PageControl;
    PageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
};

enum class TabStyle { Tabs, Buttons, FlatButtons };

class PageControl : public WinControl {
public:
    explicit PageControl(Component* owner);
    ~PageControl() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    const std::vector<TabSheet*>& Pages() const { return pages_; }
    int PageCount() const { return int(pages_.size()); }
    TabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // The user picks a page by its tab: the page, then OnChange.
    void SelectByUser(int index);

    TabStyle Style() const { return style_; }
    void SetStyle(TabStyle s);
    int TabHeight() const { return tabHeight_; }
    void SetTabHeight(int h);
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int w) { tabWidth_ = w; }
    bool AnyTabVisible() const;
    int TabRowHeight() const;

    Rect AlignRect() const override;

    std::function<void(PageControl&)> OnChange;

private:
    friend class TabSheet;
    void AddPage(TabSheet* page);
    void RemovePage(TabSheet* page);

    std::vector<TabSheet*> pages_;
    TabSheet* activePage_ = nullptr;
    TabStyle style_ = TabStyle::Tabs;
    int tabHeight_ = 0;
    int tabWidth_ = 0;
};

}  // namespace pt::ui
