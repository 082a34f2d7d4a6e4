/*
 * Keeps pages and their control linked in both directions and shows one page at a time. A page
 * joins or leaves through SetPageControl, which updates the control's list; SetActivePage then
 * hides the old page and shows the new one. Either side may be destroyed first, because each
 * destructor clears the link the other holds. Style, tab height and tab visibility feed AlignRect,
 * so changing them realigns the pages.
 */
#include "src/ui/page_control.h"

#include <algorithm>

#include "src/ui/backend.h"

namespace pt::ui {

const ClassInfo& TabSheet::StaticClass() {
    static const auto info = ClassBuilder<TabSheet>("TabSheet", &WinControl::StaticClass())
                                 .Creatable()
                                 .Text("Caption", &TabSheet::Caption, &TabSheet::SetCaption)
                                 .Boolean("TabVisible", &TabSheet::TabVisible, &TabSheet::SetTabVisible)
                                 .Build();
    return *info;
}

TabSheet::TabSheet(Component* owner) : WinControl(owner) {
    // A page starts hidden and is shown when SetActivePage picks it.
    visible_ = false;
    SetAlign(Align::Client);
}

TabSheet::~TabSheet() {
    if (pageControl_) pageControl_->RemovePage(this);
}

void TabSheet::SetPageControl(PageControl* pages) {
    // Setting the same control again keeps the page's place instead of moving it to the end.
    if (pages == pageControl_) return;
    if (pageControl_) pageControl_->RemovePage(this);
    // Must be set before AddPage, which may activate the page: SetActivePage ignores a page whose
    // control is not this one.
    pageControl_ = pages;
    SetParent(pages);
    if (pages) pages->AddPage(this);
}

int TabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    const auto& pages = pageControl_->Pages();
    // Pages with a hidden tab are counted too.
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TabSheet::SetTabVisible(bool v) {
    tabVisible_ = v;
    if (pageControl_) pageControl_->Realign();
}

const ClassInfo& PageControl::StaticClass() {
    static const auto info =
        ClassBuilder<PageControl>("PageControl", &WinControl::StaticClass())
            .Creatable()
            .Integer("ActivePageIndex", &PageControl::ActivePageIndex, &PageControl::SetActivePageIndex)
            .Enumeration("Style", {"Tabs", "Buttons", "FlatButtons"}, &PageControl::Style,
                         [](PageControl& p, int v) { p.SetStyle(static_cast<TabStyle>(v)); })
            .Integer("TabHeight", &PageControl::TabHeight, &PageControl::SetTabHeight)
            .Integer("TabWidth", &PageControl::TabWidth, &PageControl::SetTabWidth)
            .Build();
    return *info;
}

PageControl::PageControl(Component* owner) : WinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

PageControl::~PageControl() {
    // Pages that outlive the control, or are destroyed later in its teardown, then do not call
    // RemovePage on it.
    for (TabSheet* page : pages_) page->pageControl_ = nullptr;
}

void PageControl::AddPage(TabSheet* page) {
    pages_.push_back(page);
    // The first page added becomes active, as does one added after the active page was cleared.
    if (!activePage_) SetActivePage(page);
}

void PageControl::RemovePage(TabSheet* page) {
    std::erase(pages_, page);
    if (activePage_ == page) {
        // Cleared first so that SetActivePage does not call SetVisible on the leaving page, which
        // may be in its destructor. The first remaining page takes over.
        activePage_ = nullptr;
        if (!pages_.empty()) SetActivePage(pages_.front());
    }
}

void PageControl::SetActivePage(TabSheet* page) {
    // A page of another control is ignored, but nullptr passes and leaves no page visible.
    if (page && page->GetPageControl() != this) return;
    if (page == activePage_) return;
    if (activePage_) activePage_->SetVisible(false);
    activePage_ = page;
    if (page) page->SetVisible(true);
}

int PageControl::ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }

void PageControl::SetActivePageIndex(int index) {
    // An index out of range clears the active page rather than keeping it.
    SetActivePage(index >= 0 && index < PageCount() ? pages_[std::size_t(index)] : nullptr);
}

void PageControl::SelectByUser(int index) {
    // Picking the active tab again raises no OnChange, and neither does a page change made by
    // code.
    if (index < 0 || index >= PageCount() || index == ActivePageIndex()) return;
    SetActivePageIndex(index);
    if (OnChange) OnChange(*this);
}

void PageControl::SetStyle(TabStyle s) {
    style_ = s;
    Realign();
}

void PageControl::SetTabHeight(int h) {
    tabHeight_ = h;
    Realign();
}

bool PageControl::AnyTabVisible() const {
    return std::any_of(pages_.begin(), pages_.end(), [](const TabSheet* p) { return p->TabVisible(); });
}

int PageControl::TabRowHeight() const {
    if (tabHeight_ > 0) return tabHeight_;
    const Backend* backend = GetBackend();
    // Without a backend to measure text, the font's own pixel height stands in.
    return (backend ? backend->TextExtent(GetFont(), "W").height : GetFont().PixelHeight()) + 6;
}

Rect PageControl::AlignRect() const {
    const Rect c = ClientRect();
    const int row = AnyTabVisible() ? TabRowHeight() : 0;
    // For a client area from 0,0 to 289,193 and a row of 20, tab style gives 4,24 to 285,189 and
    // button styles give 0,23 to 289,193.
    Rect r = style_ == TabStyle::Tabs ? Rect{c.left + 4, c.top + 4 + row, c.right - 4, c.bottom - 4}
                                      : Rect{c.left, c.top + (row ? row + 3 : 0), c.right, c.bottom};
    // In a control smaller than its frame the edges would cross: 6 pixels wide gives left 4 and
    // right 2, so right is raised to 4 and the width is 0, not negative.
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    return r;
}

}  // namespace pt::ui
