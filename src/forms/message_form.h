// TMessageForm: the plug-in's own message dialog, built in code (timed_dialog.h builds it):
// an optional icon, a word-wrapped message, a row of buttons from a fixed set of eleven,
// and a countdown that closes the dialog with a preset result.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "src/ui/form.h"

namespace pt::ui {
class Timer;
}

namespace pt::forms {

// Dialog kinds: the icon and the title.
enum DialogKind : std::uint8_t {
    DLG_WARNING = 0,
    DLG_ERROR = 1,
    DLG_INFORMATION = 2,
    DLG_CONFIRMATION = 3,
    DLG_CUSTOM = 4,
};

// Button set: bit n chooses button n; bits 11-15 are ignored.
using DialogButtons = std::uint16_t;
inline constexpr DialogButtons BTN_YES = 1 << 0;
inline constexpr DialogButtons BTN_NO = 1 << 1;
inline constexpr DialogButtons BTN_OK = 1 << 2;
inline constexpr DialogButtons BTN_CANCEL = 1 << 3;
inline constexpr DialogButtons BTN_ABORT = 1 << 4;
inline constexpr DialogButtons BTN_RETRY = 1 << 5;
inline constexpr DialogButtons BTN_IGNORE = 1 << 6;
inline constexpr DialogButtons BTN_ALL = 1 << 7;
inline constexpr DialogButtons BTN_NO_TO_ALL = 1 << 8;
inline constexpr DialogButtons BTN_YES_TO_ALL = 1 << 9;
inline constexpr DialogButtons BTN_HELP = 1 << 10;
inline constexpr int kDialogButtonCount = 11;

struct DialogButtonInfo {
    const char* name;  // component name
    int textIndex;     // caption: message table index
    int result;        // modal result; 0 for Help, which does not close
};
// In bit order.
extern const std::array<DialogButtonInfo, kDialogButtonCount> kDialogButtonTable;

class TMessageForm : public ui::Form {
public:
    explicit TMessageForm(ui::Application& app);
    ~TMessageForm() override;

    // The one-second timer that drives the countdown.
    ui::Timer& Timer() const { return *timer_; }
    // Seconds left before the dialog closes itself; 0 or less: never.
    int Countdown() const { return countdown_; }
    void SetCountdown(int seconds) { countdown_ = seconds; }
    std::uint16_t TimeoutResult() const { return timeoutResult_; }
    void SetTimeoutResult(std::uint16_t result) { timeoutResult_ = result; }

    // Dialog titles and button captions, as the message table held them when this dialog
    // was made (indexes 50 to 66), so a translation loaded later applies to the next one.
    const std::string& TableText(int index) const;

    // The Help button asks for the topic of HelpContext; without a help system (OnHelp
    // unset) nothing is shown.
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    std::function<void(TMessageForm&, int helpContext)> OnHelp;
    void HelpButtonClick();

    // One timer tick: the countdown goes down by one and at 0 the dialog closes with
    // TimeoutResult.
    void TimerTick();

private:
    static constexpr int kFirstTableText = 50;
    static constexpr int kLastTableText = 66;

    ui::Timer* timer_ = nullptr;
    int countdown_ = 0;
    std::uint16_t timeoutResult_ = 0;
    int helpContext_ = 0;
    std::array<std::string, kLastTableText - kFirstTableText + 1> texts_;
};

}  // namespace pt::forms
