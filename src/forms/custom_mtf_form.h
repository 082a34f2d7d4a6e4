// TfmCustomMTF: the on-screen form of an order blank and the base of every payment type's
// form. The plug-in makes exactly one (the shared form), hidden; it shows one blank at a time
// (BindBlank) and owns a view-only blank in which it shows a stored record read-only.
//
// The form owns the application its windows live in: the application is a base made before
// the form and freed after it, so PT_Finalize, which frees the shared form, frees both.
// Construction loads the layout; FormCreate (run by the form class right after construction,
// when the virtual operations already dispatch to the payment type's form) completes it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/base/string_list.h"
#include "src/blank/blank_form_binding.h"
#include "src/plugin/application_window.h"
#include "src/ui/application.h"
#include "src/ui/form.h"
#include "src/ui/keys.h"

namespace pt::plugin {
class tRMTSession;
}  // namespace pt::plugin

namespace pt::blank {
class tBlankHistory;
class tRMTBlank;
}  // namespace pt::blank

namespace pt::ui {
class Control;
class GroupBox;
class Label;
class MenuItem;
class PageControl;
class Panel;
class PopupMenu;
class RichEdit;
class TabSet;
class TabSheet;
class WinControl;
}  // namespace pt::ui

namespace pt::forms {

// Why an exit hook runs.
inline constexpr std::int32_t EXIT_NAVIGATION = 0;  // Tab, Enter or an accelerator
inline constexpr std::int32_t EXIT_LEFT = 1;        // the focus left, or the fields are stored

// A control's exit hook: the control, the reason, and an in/out next control that only Enter
// honours.
using tExitProc = std::function<void(ui::WinControl& control, std::int32_t reason, ui::WinControl*& next)>;

// One exit hook, owned by the form's ExitHooks list.
class tExitProcHolder {
public:
    explicit tExitProcHolder(tExitProc proc) : Proc(std::move(proc)) {}
    tExitProc Proc;
};

// The window message that turns the pages (the host or another window sends it).
inline constexpr std::uint32_t WM_NEXTPAGE = 0x07E8;

// Header symbols (the symbol font) by the blank's state.
inline constexpr char kSymbolConnected = char(0xF6);
inline constexpr char kSymbolSessionCall = char(0xF1);
inline constexpr char kSymbolCall = char(0xF5);
inline constexpr char kSymbolSession = char(0xF7);
inline constexpr char kSymbolAnnulled = char(0xFD);
inline constexpr char kSymbolArchived = '4';

// Makes the plug-in's forms before the form itself exists and frees them after it.
class tFormApplication {
protected:
    explicit tFormApplication(std::unique_ptr<ui::Application> app) : OwnedApplication(std::move(app)) {}
    std::unique_ptr<ui::Application> OwnedApplication;
};

class TfmCustomMTF : private tFormApplication, public ui::Form, public blank::tBlankForm {
public:
    // Loads the layout "fmCustomMTF"; a payment type's form loads its own layout over it.
    explicit TfmCustomMTF(std::unique_ptr<ui::Application> app);
    // FormDestroy: the exit hooks, their list and the view-only blank.
    ~TfmCustomMTF() override;

    ui::Application& GetApplication() const { return *OwnedApplication; }

    // Completes the form: anchors, pages, scaling, window shape, captions, translation. A
    // payment type's form runs the base first.
    virtual void FormCreate();

    // ---- The frame's shared form ----
    void ShowBlankRecord(std::optional<std::string_view> record_text) override;
    // Hides the window (FormHide unbinds the blank and tells the host).
    void Hide() override;
    pt_handle GetWindowHandle() override;

    // ---- What a blank reads of the form ----
    blank::tRMTBlank* CurrentBlank() const override { return FCurrentBlank; }
    bool IsVisible() const override;
    std::int32_t UpdateCount() const override { return FUpdateCount; }
    // A negative value stores 0.
    void SetUpdateCount(std::int32_t value);
    void BindBlank(blank::tRMTBlank* blank) override;

    // ---- Form operations, in slot order ----
    bool SetFocusedControl(ui::WinControl* control) override;
    plugin::tScreenPoint GetContentOrigin() override;
    virtual std::unique_ptr<blank::tRMTBlank> CreateViewBlank();
    virtual void FormActivated();
    virtual bool IsEditModified(ui::Control* control);
    virtual void ClearControls();
    virtual void ShowHistory(const blank::tBlankHistory* history);
    virtual void LoadFields();
    void BlankShown(std::int32_t mode) override;
    virtual void ResetFields();
    virtual void RefreshView();
    void StoreFields() override;
    void RefreshViewAndMenu() override;
    void ShowSourceSymbol() override;
    virtual void UpdateMenu();
    void UpdateEnabledState() override;
    virtual void ArchiveBlank();
    virtual void AnnulOrder();
    virtual void PostponeOrder();
    virtual void ExecuteOrder();
    virtual void DuplicateBlank();
    // ShowBlankRecord (above) takes the last slot.

    // ---- Helpers for the payment types' forms ----
    // Which blank is bound, by address and by its reference (a blank freed while a modal
    // list or question was open may leave its address to a new one).
    struct tBoundBlank {
        blank::tRMTBlank* Blank = nullptr;
        pt_handle Reference = 0;
    };
    tBoundBlank BoundBlank() const;
    // True while `bound` is still the blank shown (and there is one).
    bool IsStillBound(const tBoundBlank& bound) const;
    // The bound blank's session, or nil.
    plugin::tRMTSession* GetBlankSession();
    // Registers or replaces the exit hook of a control; an empty hook is refused.
    bool SetExitHook(ui::WinControl* control, tExitProc hook);
    // Runs the control's hook if it has one (a failure is swallowed); afterwards the control
    // is no longer LastFocused.
    void RunExitHook(ui::WinControl* control, std::int32_t reason, ui::WinControl*& next);
    // After its hook ran, `control` kept the focus (the fields were stored, Tab found no other
    // stop): it is LastFocused again, so that leaving it hands over what is typed from now on.
    void KeepExitHookArmed(ui::WinControl* control);
    // "_800", "_1024" or "_1280" by the screen width.
    static std::string GetScreenSuffix();
    // A 1-pixel grey line under the control, in place of a frame.
    static void AddUnderline(ui::Control& control);
    // "<minutes>м.<seconds>с." in seconds; -1 when it does not parse.
    static std::int32_t ParseDuration(std::string_view text);
    // Alt+character over a control tree: labels focus their control, buttons are clicked,
    // group boxes focus their first child; true when something matched.
    bool HandleAccelerator(ui::WinControl& control, char character);

    // ---- The framework's hooks ----
    bool DialogKey(ui::Key key, ui::ShiftState shift) override;   // CMDialogKey
    bool HandleSysChar(char ch) override;                        // onWMSYSCHAR
    bool HandleMessage(ui::WindowMessage& message) override;     // onWMNEXTPAGE

    // ---- Components ----
    ui::Panel* pnlRShadow = nullptr;
    ui::Panel* pnlBShadow = nullptr;
    ui::Panel* MainPanel = nullptr;
    ui::Panel* pnlHeader = nullptr;
    ui::Label* lblSource = nullptr;
    ui::Panel* Panel2 = nullptr;
    ui::Label* lblDate = nullptr;
    ui::Label* lblPaymType = nullptr;
    ui::Panel* Panel6 = nullptr;
    ui::Panel* Panel7 = nullptr;
    ui::Label* Label17 = nullptr;
    ui::Label* lblNOrder = nullptr;
    ui::Panel* pnlHdrFreeSpace = nullptr;
    ui::PageControl* pcPages = nullptr;
    ui::TabSheet* tsMainFields = nullptr;
    ui::TabSheet* tsAddFields = nullptr;
    ui::TabSheet* tsHistory = nullptr;
    ui::RichEdit* edHistory = nullptr;
    ui::TabSet* tbsPages = nullptr;
    ui::PopupMenu* BlankMenu = nullptr;
    ui::MenuItem* miDuplicate = nullptr;
    ui::MenuItem* miArchivate = nullptr;
    ui::MenuItem* miAnnulate = nullptr;
    ui::MenuItem* miPostpone = nullptr;
    ui::MenuItem* miCancel = nullptr;
    ui::MenuItem* N1 = nullptr;
    ui::MenuItem* miAttachAsA = nullptr;
    ui::MenuItem* miAttachAsB = nullptr;
    ui::MenuItem* N2 = nullptr;
    ui::MenuItem* miExecute = nullptr;

protected:
    // ---- Fields, in order ----
    blank::tRMTBlank* FCurrentBlank = nullptr;
    std::int32_t FUpdateCount = 0;
    std::unique_ptr<blank::tRMTBlank> ViewBlank;
    base::StringList ExitHooks;  // objects: tExitProcHolder*, owned
    ui::WinControl* LastFocused = nullptr;
    // Set while BindBlank lets the bound blank go (its hide event re-enters BindBlank).
    bool Unbinding = false;

    // A control freed before the form is no longer LastFocused (custom_mtf_exit_hooks.cpp).
    void Notification(ui::Component& removed) override;

    // Events (custom_mtf_events.cpp, custom_mtf_keys.cpp).
    // Hooks the events of the form and its components up (custom_mtf_form.cpp).
    void WireEvents();
    void FormActivate();
    void FormDeactivate();
    void FormHide();
    void FormShow();
    virtual void FormKeyDown(ui::Key& key, ui::ShiftState shift);
    void FormKeyUp(ui::Key& key, ui::ShiftState shift);
    void BlankMenuPopup();
    void tbsPagesClick();

    // Commands without a table row of their own (custom_mtf_commands.cpp).
    void ReturnToOpenQueue();
    void AttachCurrentCall(char letter);

    // The refresh bracket: UpdateCount + 1 around `steps`, - 1 afterwards (also on failure).
    template <class Steps>
    void InUpdateBracket(Steps steps) {
        SetUpdateCount(FUpdateCount + 1);
        struct Close {
            TfmCustomMTF* form;
            ~Close() { form->SetUpdateCount(form->FUpdateCount - 1); }
        } close{this};
        steps();
    }
};

// The form class a payment type registers: makes the form in an application of its own,
// whose windows belong to the host's application window, and runs its FormCreate. The
// module gives the system's windows (MakeBackend); without it the form is headless.
template <class TForm>
class tMTFFormClass : public plugin::tFormClass {
public:
    using BackendMaker = std::unique_ptr<ui::Backend> (*)();
    constexpr tMTFFormClass() = default;
    constexpr explicit tMTFFormClass(BackendMaker makeBackend) : MakeBackend(makeBackend) {}

    std::unique_ptr<plugin::tSharedForm> Create() const override {
        auto app = std::make_unique<ui::Application>(MakeBackend ? MakeBackend() : nullptr);
        app->SetOwnerWindow(plugin::GetApplicationWindow());
        auto form = std::make_unique<TForm>(std::move(app));
        form->FormCreate();
        return form;
    }

private:
    BackendMaker MakeBackend = nullptr;
};

}  // namespace pt::forms
