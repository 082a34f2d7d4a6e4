// What the framework asks of the windowing system: windows and their handles, the owner
// window of the top-level forms, text measuring, system metrics and colours, waiting for
// input, and being told when a window changes. The headless backend (headless_backend.h)
// answers from fixed, documented numbers; a native one realises each WinControl as a real
// window, answers from the system and feeds what the user does back through WindowInput
// (window_input.h). README.md lists what a native backend implements and calls.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "src/ui/color.h"
#include "src/ui/font.h"
#include "src/ui/geometry.h"

namespace pt::ui {

class Application;
class Control;
class PopupMenu;
class UserActions;
class WinControl;

struct SystemMetrics {
    int captionHeight = 19;   // title bar of a bordered form
    int fixedFrame = 3;       // frame of a dialog or single-border form, each side
    int sizingFrame = 4;      // frame of a sizeable form, each side
    int border = 1;           // a flat single border
    int edge = 2;             // a 3-D single border
    int scrollBar = 17;       // width of a vertical scroll bar
    int dialogBaseUnitX = 8;  // the system's dialog base units
    int dialogBaseUnitY = 16;
};

enum TextFormat : unsigned {
    kTextWordBreak = 1,   // break lines between words to fit the width
    kTextExpandTabs = 2,  // tab stops every 8 average character widths
};

// Destroyed comes before the control's handle is forgotten; Parent when the control is put
// on a parent (taken off without a new one, its window stays until it gets one or goes);
// Focused to the control that became its form's active control; Activated to the form that
// became the application's active form; Content when what the control shows besides its text
// changed (list items and selection, check marks, a radio button's check, line styles): the
// backend may bring the window in line later, before the system next waits for input.
enum class WindowChange {
    Destroyed, Parent, Shown, Hidden, Bounds, Text, Enabled, Region, BroughtToFront, Focused, Activated, Content
};

class Backend {
public:
    virtual ~Backend() = default;

    // The application this backend serves, told once when the application is made; the
    // windows' input goes to it through WindowInput.
    virtual void Attach(Application& app) = 0;
    // Makes the window of `control` and gives its handle: never 0, unique among the
    // application's living windows; throws UiError when no window can be made. Called while
    // the control is constructed (unless MakesWindowsOnDemand), so its class is not complete
    // yet: the window learns its parent, bounds, text and visibility afterwards through
    // WindowChanged. A form's comes once it belongs to the application. (Not CreateWindow:
    // the Windows headers make that name a macro.)
    virtual std::uint32_t MakeWindow(WinControl& control) = 0;
    // Whether the windows are made on demand, once a control is complete and its kind can
    // be told (an edit from a button): then a WinControl is not given its window while it is
    // constructed but on the first call of its Handle(), and the backend calls Handle() when
    // it needs the window (a form shown, a child put on a parent that has one); a change to a
    // control that has no window yet (HandleAllocated false) needs no mirroring. The headless
    // backend makes every window at once.
    virtual bool MakesWindowsOnDemand() const { return false; }
    // The host's window the top-level forms belong to (0: none); a native backend makes
    // the forms' windows owned by it so that they stay above it and go with it.
    virtual void SetOwnerWindow(std::uint32_t window) = 0;

    // Size of one line of text (no line breaks interpreted).
    virtual Size TextExtent(const Font& font, std::string_view text) const = 0;
    // The rectangle a text needs when drawn at most `width` wide (calculate-only drawing):
    // width of the widest line, height of all lines.
    virtual Size MeasureText(const Font& font, std::string_view text, int width, unsigned format) const = 0;
    virtual const SystemMetrics& Metrics() const = 0;
    // A plain colour for any colour, system colours resolved.
    virtual Color ResolveColor(Color color) const = 0;

    // Called by loops with nothing to do: wait until the clock reaches `untilMs`
    // (platform::MonotonicMs), or for outside input when there is no deadline. False when
    // nothing can ever arrive, so that the loop can give up.
    virtual bool Wait(std::optional<std::uint64_t> untilMs) = 0;

    // A window of the control changed; a native backend mirrors it.
    virtual void WindowChanged(Control& control, WindowChange change) = 0;

    // The menu was opened at its PopupPoint (screen coordinates). A native backend shows it
    // until the user chooses an item (fed back through WindowInput::MenuCommand) or leaves
    // it, and closes it; the headless backend leaves it open for Automation to choose from.
    virtual void MenuOpened(PopupMenu&) {}

    // What delivers Automation's actions to the windows (user_actions.h): by default straight
    // to WindowInput; a native backend sends them as window messages.
    virtual std::unique_ptr<UserActions> UserActionsFor(Application& app);
};

}  // namespace pt::ui
