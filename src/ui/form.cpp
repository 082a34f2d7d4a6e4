/*
 * Carries a form through its life: registered with the application, filled from a layout, sized
 * around its frame, shown, and hidden again. Show and Hide are the common path for visibility, and
 * ShowModal wraps them in a run of the application's loop that ends when modalResult_ is set or
 * the form disappears. The flags visible_ and modal_ decide which steps each call takes, and event
 * handlers may change them midway, so they are tested again after a handler runs. Layout and
 * scaling work between BeginLoading and EndLoading, whose outermost end realigns the whole tree.
 */
#include "src/ui/form.h"

#include <algorithm>

#include "src/platform/resources.h"
#include "src/platform/screen.h"
#include "src/ui/application.h"
#include "src/ui/button.h"
#include "src/ui/layout_loader.h"
#include "src/ui/modal_result.h"
#include "src/ui/ui_error.h"

namespace pt::ui {
namespace {

// Parents go before their children, because aligning a parent can change the size its children
// must then align to.
void RealignTree(WinControl& control) {
    control.Realign();
    for (Control* c : control.Controls())
        if (auto* w = dynamic_cast<WinControl*>(c)) RealignTree(*w);
}

template <class Pred>
Button* FindButton(const WinControl& parent, Pred pred) {
    for (Control* c : parent.Controls()) {
        // A hidden or disabled container is skipped with everything in it, so a button inside it
        // cannot be found. The search is depth first in Controls order and the first match wins.
        if (!c->Visible() || !c->Enabled()) continue;
        if (auto* b = dynamic_cast<Button*>(c); b && pred(*b)) return b;
        if (auto* w = dynamic_cast<WinControl*>(c))
            if (Button* found = FindButton(*w, pred)) return found;
    }
    return nullptr;
}

}  // namespace

const ClassInfo& Form::StaticClass() {
    static const auto info =
        ClassBuilder<Form>("Form", &WinControl::StaticClass())
            .Text("Caption", &Form::Caption, &Form::SetCaption)
            .Integer("ClientWidth", &Form::ClientWidth, &Form::SetClientWidth)
            .Integer("ClientHeight", &Form::ClientHeight, &Form::SetClientHeight)
            .Enumeration("BorderStyle", {"None", "Single", "Sizeable", "Dialog"}, &Form::GetFormBorderStyle,
                         [](Form& f, int v) { f.SetFormBorderStyle(static_cast<FormBorderStyle>(v)); })
            .Enumeration("Position", {"Designed", "ScreenCenter"}, &Form::Position,
                         [](Form& f, int v) { f.SetPosition(static_cast<FormPosition>(v)); })
            .Boolean("KeyPreview", &Form::KeyPreview, &Form::SetKeyPreview)
            .Integer("BorderWidth", &Form::BorderWidth, &Form::SetBorderWidth)
            .Reference("ActiveControl", &Form::ActiveControl,
                       [](Form& f, Component* c) { f.activeControl_ = RequireKind<WinControl>(c, "ActiveControl"); })
            .Build();
    return *info;
}

Form::Form(Application& app, Component* owner) : WinControl(owner) {
    SetApp(&app);
    AssignHandleAtConstruction();
    visible_ = false;
    SetParentFont(false);
    SetBounds(0, 0, 320, 240);
    app.AddForm(this);
}

Form::~Form() {
    if (App()) App()->RemoveForm(this);
}

void Form::LoadLayout(std::string_view text, std::string_view source) { LoadLayoutText(*this, text, source); }

void Form::LoadLayoutResource(std::string_view name) {
    const auto text = platform::FindResource("FORM", name);
    if (!text) throw UiError("no form layout resource FORM/" + std::string(name));
    LoadLayout(*text, "FORM/" + std::string(name));
}

void Form::EndLoading() {
    // Loads may nest: only the call that brings the counter back to 0 realigns, and a surplus call
    // does nothing.
    if (loading_ > 0 && --loading_ == 0) RealignTree(*this);
}

void Form::SetClientWidth(int w) {
    const Insets f = FrameInsets();
    // SetBounds takes the outer size, so the frame is added: a client width of 300 with 4 pixels
    // of frame on each side gives 308.
    SetBounds(Left(), Top(), w + f.left + f.right, Height());
}

void Form::SetClientHeight(int h) {
    const Insets f = FrameInsets();
    SetBounds(Left(), Top(), Width(), h + f.top + f.bottom);
}

Insets Form::FrameInsets() const {
    const SystemMetrics m = App() ? App()->GetBackend().Metrics() : SystemMetrics{};
    switch (formBorder_) {
        case FormBorderStyle::None: return {};
        case FormBorderStyle::Sizeable:
            return {m.sizingFrame, m.sizingFrame + m.captionHeight, m.sizingFrame, m.sizingFrame};
        default: return {m.fixedFrame, m.fixedFrame + m.captionHeight, m.fixedFrame, m.fixedFrame};
    }
}

void Form::SetBorderWidth(int w) {
    borderWidth_ = std::max(0, w);
    Realign();
}

Rect Form::AlignRect() const {
    const Rect c = ClientRect();
    // Half the client size caps the border, so the rectangle never turns inside out: a border of
    // 50 in a 60 by 200 client becomes 30, leaving zero width.
    const int b = std::min({borderWidth_, c.Width() / 2, c.Height() / 2});
    return {c.left + b, c.top + b, c.right - b, c.bottom - b};
}

void Form::BringToFront() { Changed(WindowChange::BroughtToFront); }

// The client size stays; the window grows or shrinks around it.
void Form::SetFormBorderStyle(FormBorderStyle style) {
    // The client size must be read before formBorder_ changes, and the new frame after it.
    const Size client = ClientSize();
    formBorder_ = style;
    const Insets f = FrameInsets();
    SetBounds(Left(), Top(), client.width + f.left + f.right, client.height + f.top + f.bottom);
}

void Form::PlaceOnScreen() {
    if (position_ != FormPosition::ScreenCenter) return;
    const auto screen = platform::GetScreenMetrics();
    SetBounds((screen.width - Width()) / 2, (screen.height - Height()) / 2, Width(), Height());
}

void Form::Show() {
    // Showing a visible form again only activates it; OnShow and the placement are not repeated.
    if (visible_) {
        if (!modal_) Activate();
        return;
    }
    PlaceOnScreen();
    visible_ = true;
    Changed(WindowChange::Shown);
    if (OnShow) OnShow(*this);
    // OnShow may have hidden the form, hence the fresh tests of visible_. A modal form is not
    // activated here; ShowModal raises OnActivate itself.
    if (!modal_ && visible_) Activate();
    if (!activeControl_ && visible_) SelectFirst();
}

void Form::Hide() {
    if (!visible_) return;
    // Cleared before the handlers run, so a Hide called from OnHide returns at once.
    visible_ = false;
    Changed(WindowChange::Hidden);
    if (OnHide) OnHide(*this);
    if (App() && App()->activeForm_ == this) App()->activeForm_ = nullptr;
}

void Form::SetVisible(bool visible) {
    if (visible) Show();
    else Hide();
}

void Form::Activate() {
    if (App()) App()->SetActiveForm(this);
}

bool Form::Active() const { return App() && App()->ActiveForm() == this; }

int Form::ShowModal() {
    if (visible_ || modal_) throw UiError("form '" + Name() + "' is already visible and cannot be shown modally");
    Application& app = *App();
    modal_ = true;
    // A result left from an earlier run would otherwise satisfy the loop's end condition
    // immediately.
    modalResult_ = MR_NONE;
    app.PushModal(this);
    // Runs on both the normal and the throwing path, so the form is taken off the modal stack
    // either way. Hide does nothing if the form was already hidden.
    auto finish = [&] {
        modal_ = false;
        app.PopModal(this);
        Hide();
    };
    try {
        Show();
        if (OnActivate && visible_) OnActivate(*this);
        app.RunUntil([this] { return modalResult_ != MR_NONE || !visible_; }, "modal form '" + Name() + "'");
    } catch (...) {
        finish();
        throw;
    }
    // The loop also ends when the form is hidden without a result, which counts as cancel. This is
    // settled before finish, so OnHide sees the final result, and a change it makes is what gets
    // returned.
    if (modalResult_ == MR_NONE) modalResult_ = MR_CANCEL;
    finish();
    return modalResult_;
}

void Form::Close() {
    // A modal form is not hidden here; ShowModal does that once its loop notices the result.
    if (modal_) modalResult_ = MR_CANCEL;
    else Hide();
}

void Form::ScaleBy(int m, int d) {
    BeginLoading();
    // Saved before fonts and children change, so the final size is computed from the original: at
    // 120/96 a client width of 320 becomes 400.
    const Size client = ClientSize();
    Font f = GetFont();
    f.height = MulDiv(f.height, m, d);
    SetFont(f);
    // Walks a copy of the list, so a change to the form's controls during scaling does not upset
    // the iteration.
    for (Control* c : std::vector<Control*>(Controls())) c->ChangeScale(m, d);
    SetClientWidth(MulDiv(client.width, m, d));
    SetClientHeight(MulDiv(client.height, m, d));
    EndLoading();
}

std::intptr_t Form::Perform(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    WindowMessage m{msg, wParam, lParam, 0};
    // A result stored by a handler that returns false is dropped and 0 is returned.
    return HandleMessage(m) ? m.result : 0;
}

bool Form::HandleMessage(WindowMessage&) { return false; }

Button* Form::DefaultButton() const {
    return FindButton(*this, [](const Button& b) { return b.Default(); });
}

Button* Form::CancelButton() const {
    return FindButton(*this, [](const Button& b) { return b.Cancel(); });
}

void Form::Notification(Component& removed) {
    // Without this the form would keep a pointer to a control that is gone. No exit event is
    // raised for it.
    if (activeControl_ == &removed) activeControl_ = nullptr;
    WinControl::Notification(removed);
}

}  // namespace pt::ui
