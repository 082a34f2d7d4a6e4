// The backend without windows, for Linux and for tests. Its numbers are fixed so that
// sizes can be checked:
//
//   With e = the font's character height in pixels (|Font.height|):
//   - every character (Windows-1251 byte) is ceil(3e/5) pixels wide, bold or not;
//   - a line is ceil(5e/4) pixels high;
//   - a tab, when expanded, advances to the next multiple of 8 character widths;
//   - measuring with word break splits at blanks; a word wider than the width stands on a
//     line of its own and widens the result; CR LF, LF or CR start a new line; an empty text
//     is one empty line (width 0, one line high).
//   System metrics are those of SystemMetrics' defaults (caption 19, dialog frame 3, ...).
//   System colours are the classic grey scheme (ButtonFace #D4D0C8, Window white, ...).
//
// Windows: handles are 1, 2, 3, ... in order of creation, per backend (and so per
// application); the owner window is only remembered.
//
// Popup menus: left open for a test to choose from, or run as a loop, as the system runs
// them (Application::RunMenuLoop: queued modal input reaches the menu, and a menu nothing
// can close gives up as any loop does), for a host that plays the user through queued input.
//
// Waiting: in test-clock mode (the default) the platform test clock jumps to the deadline,
// so a ten-second countdown takes no real time, and without a deadline nothing can arrive;
// in real-time mode the thread sleeps (in short steps without a deadline).
#pragma once

#include "src/ui/backend.h"

namespace pt::ui {

class HeadlessBackend : public Backend {
public:
    enum class WaitMode { AdvanceTestClock, RealTime };
    enum class MenuMode { LeftOpen, Loop };

    explicit HeadlessBackend(WaitMode mode = WaitMode::AdvanceTestClock, MenuMode menus = MenuMode::LeftOpen)
        : mode_(mode), menus_(menus) {}

    static int CharWidth(const Font& font);
    static int LineHeight(const Font& font);

    void Attach(Application& app) override { app_ = &app; }
    std::uint32_t MakeWindow(WinControl&) override { return ++lastHandle_; }
    void SetOwnerWindow(std::uint32_t window) override { ownerWindow_ = window; }
    std::uint32_t OwnerWindow() const { return ownerWindow_; }

    Size TextExtent(const Font& font, std::string_view text) const override;
    Size MeasureText(const Font& font, std::string_view text, int width, unsigned format) const override;
    const SystemMetrics& Metrics() const override { return metrics_; }
    Color ResolveColor(Color color) const override;
    bool Wait(std::optional<std::uint64_t> untilMs) override;
    void WindowChanged(Control&, WindowChange) override {}
    void MenuOpened(PopupMenu& menu) override;

private:
    WaitMode mode_;
    MenuMode menus_;
    Application* app_ = nullptr;
    SystemMetrics metrics_;
    std::uint32_t lastHandle_ = 0;
    std::uint32_t ownerWindow_ = 0;
};

}  // namespace pt::ui
