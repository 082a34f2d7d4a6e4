// Building and showing the message dialogs.
//
// Sizes follow the dialog font's average character (w, h) = (width of "A".."Za".."z" / 52,
// its height): margins 8w/4 and 8h/8, spacing 10w/4 and 10h/8, buttons 50w/4 by 14h/8 with
// 4w/4 between them (each a rounding multiply-divide). The message wraps at half the screen
// width; an icon of 32 x 32 stands left of it. The font is bold "MS Sans Serif", 11 points,
// scaled down with screens narrower than 1024 pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "src/forms/message_form.h"

namespace pt::ui {
class Application;
}

namespace pt::forms {

// A built dialog, not yet shown. A kind above DLG_CUSTOM is taken as DLG_CUSTOM.
// Default button (Enter, and the focus): OK, else Yes, else Retry when chosen.
// Cancel button (Esc): Cancel, else No, else OK when chosen.
std::unique_ptr<TMessageForm> CreateTimedDialog(ui::Application& app, std::string_view text, std::uint8_t kind,
                                                DialogButtons buttons, int countdownSeconds,
                                                std::uint16_t timeoutResult);

// Builds the dialog, shows it modally and frees it; returns the button's result, 2 for the
// close box, or the timeout result when the countdown runs out.
int TimedMessageDialog(ui::Application& app, std::string_view text, std::uint8_t kind, DialogButtons buttons,
                       int countdownSeconds, std::uint16_t timeoutResult);

}  // namespace pt::forms
