// FormCreate: completes the base blank form once its layout is loaded and the payment
// type's form is fully constructed (so that CreateViewBlank and ClearControls dispatch to it).
#include <vector>

#include "src/blank/rmt_blank.h"
#include "src/forms/custom_mtf_form.h"
#include "src/forms/form_translation.h"
#include "src/forms/screen_font_rule.h"
#include "src/platform/screen.h"
#include "src/plugin/blank_class.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/ui/application.h"
#include "src/ui/backend.h"
#include "src/ui/label.h"
#include "src/ui/page_control.h"
#include "src/ui/panel.h"
#include "src/ui/tab_set.h"

namespace pt::forms {

namespace {

constexpr int kDesignScreenWidth = 1024;

// Nothing stretches when the form is scaled: every control keeps to its left edge.
void PinToLeftEdge(const ui::Form& form) {
    for (ui::Component* c : form.Components())
        if (auto* control = dynamic_cast<ui::Control*>(c))
            control->SetAnchors((control->Anchors() & ~unsigned(ui::kAnchorRight)) | ui::kAnchorLeft);
}

// Each page is shown once on the way, so that every page (and what fills it, such as the
// history editor) has its size before anything is put on it.
void HidePageTabs(ui::PageControl& pages) {
    for (ui::TabSheet* page : pages.Pages()) {
        page->SetTabVisible(false);
        pages.SetActivePage(page);
    }
    if (pages.PageCount() > 0) pages.SetActivePageIndex(0);
}

void ScaleToNarrowScreen(ui::Form& form) {
    const int width = platform::GetScreenMetrics().width;
    if (width < kDesignScreenWidth) form.ScaleBy(width, kDesignScreenWidth);
}

const char* RegisteredTypeName() {
    const plugin::tBlankClass* blank_class = plugin::PluginDescriptor.BlankClass;
    return blank_class ? blank_class->GetTypeName() : "";
}

}  // namespace

void TfmCustomMTF::FormCreate() {
    for (const auto& entry : ExitHooks.Items()) delete reinterpret_cast<tExitProcHolder*>(entry.object);
    ExitHooks.Clear();
    LastFocused = nullptr;
    ViewBlank = CreateViewBlank();
    FCurrentBlank = nullptr;
    ClearControls();

    PinToLeftEdge(*this);
    HidePageTabs(*pcPages);
    ScaleToNarrowScreen(*this);

    // Caption and frame are cut away; the shadow panels show as a strip offset to the
    // right and bottom of the content.
    const ui::SystemMetrics& metrics = GetApplication().GetBackend().Metrics();
    const int c = metrics.captionHeight;
    const int fx = metrics.fixedFrame;
    const int fy = metrics.fixedFrame;
    const int shadowRight = pnlRShadow->Width();
    const int shadowBottom = pnlBShadow->Height();
    SetWindowRegion({
        ui::Rect{fx + shadowRight, c + fy + shadowBottom, Width() - fx, Height() - fy},
        ui::Rect{fx, c + fy, Width() - shadowRight - fx + 1, Height() - shadowBottom - fy + 1},
    });

    pnlHdrFreeSpace->SetParentColor(true);
    tbsPages->SetTabIndex(0);

    lblPaymType->SetCaption(RegisteredTypeName());
    SetCaption(lblPaymType->Caption());

    TranslateForm(this, Name());
    ApplyScreenFontRule(*this, true);
}

}  // namespace pt::forms
