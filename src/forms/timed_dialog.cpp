/*
 * Builds a message dialog in code from a text, a kind and a set of button bits, and can run it
 * modally. The sizes all derive from the font: CreateTimedDialog sets the form's font first,
 * Measure turns it into a DialogLayout, and the form, message and buttons are then placed from
 * that one layout. Because they share it, a change to a margin or spacing has to be made in both
 * the form's size and the controls' positions. The countdown and its result are handed to the
 * form, which is returned unshown.
 */
#include "src/forms/timed_dialog.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>

#include "src/forms/screen_font_rule.h"
#include "src/platform/screen.h"
#include "src/ui/application.h"
#include "src/ui/backend.h"
#include "src/ui/button.h"
#include "src/ui/image.h"
#include "src/ui/label.h"
#include "src/ui/timer.h"

namespace pt::forms {
namespace {

constexpr int kNarrowScreen = 1024;
constexpr int kIconSize = 32;
constexpr int kNoButton = -1;

struct DialogMetrics {
    int horzMargin;
    int vertMargin;
    int horzSpacing;
    int vertSpacing;
    int buttonWidth;
    int buttonHeight;
    int buttonSpacing;
};

struct KindInfo {
    int icon;       // system icon, 0 for none
    int titleIndex; // message table index, 0 for the application title
};

// A kind without a case gets two zeros, which CreateTimedDialog reads as no icon and the
// application's title.
KindInfo InfoOfKind(std::uint8_t kind) {
    switch (kind) {
        case DLG_WARNING: return {ui::kIconExclamation, 50};
        case DLG_ERROR: return {ui::kIconHand, 51};
        case DLG_INFORMATION: return {ui::kIconAsterisk, 52};
        case DLG_CONFIRMATION: return {ui::kIconQuestion, 53};
        default: return {0, 0};
    }
}

ui::Font DialogFont(const ui::Font& base, int screenWidth) {
    const double scale = screenWidth < kNarrowScreen ? double(screenWidth) / kNarrowScreen : 1.0;
    ui::Font font = base;
    font.name = "MS Sans Serif";
    font.charset = ui::kCyrillicCharset;
    font.color = ui::colors::kBlack;
    font.style = ui::kFontBold;
    // On a screen 800 wide the scale is 800 / 1024 = 0.78, and 11 points become 8.59, rounded to
    // 9. From 1024 upwards the size stays 11.
    font.SetSize(int(std::lround(11 * scale)));
    return font;
}

DialogMetrics MetricsFor(const ui::Backend& backend, const ui::Font& font) {
    // The sample has 52 letters, hence the division below. With w = 7 and h = 13 the margins are
    // 14 and 13, the spacings 18 and 16, and a button is 88 by 23 with 7 between buttons.
    const ui::Size extent = backend.TextExtent(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int w = extent.width / 52;
    const int h = extent.height;
    return {ui::MulDiv(8, w, 4),  ui::MulDiv(8, h, 8),  ui::MulDiv(10, w, 4), ui::MulDiv(10, h, 8),
            ui::MulDiv(50, w, 4), ui::MulDiv(14, h, 8), ui::MulDiv(4, w, 4)};
}

bool Chosen(DialogButtons buttons, int bit) { return (buttons >> bit) & 1u; }

// The order of the candidates sets the priority, not the order of the bits. The result is a bit
// number, so a mask of 4 gives 2; kNoButton equals no bit number, and then no button gets the
// role.
int FirstChosen(DialogButtons buttons, std::initializer_list<DialogButtons> candidates) {
    for (DialogButtons b : candidates)
        if (buttons & b) return std::countr_zero(unsigned(b));
    return kNoButton;
}

// Uses the same bit range as the loop in AddButtons, so the measured row width fits the buttons
// really placed; bits beyond the range are ignored in both.
int ChosenCount(DialogButtons buttons) {
    int n = 0;
    for (int bit = 0; bit < kDialogButtonCount; ++bit) n += Chosen(buttons, bit) ? 1 : 0;
    return n;
}

void AddIcon(TMessageForm& form, int icon, const DialogMetrics& m) {
    auto& image = ui::Create<ui::Image>(form, "Image");
    image.SetParent(&form);
    image.SetBounds(m.horzMargin, m.vertMargin, kIconSize, kIconSize);
    image.SetSystemIcon(icon);
}

void AddMessage(TMessageForm& form, std::string_view text, ui::Rect bounds) {
    auto& label = ui::Create<ui::Label>(form, "Message");
    label.SetParent(&form);
    // Auto-size is off so that the label keeps the measured rectangle, and word wrap is on because
    // the text was measured with word breaks.
    label.SetAutoSize(false);
    label.SetWordWrap(true);
    label.SetCaption(std::string(text));
    label.SetBoundsRect(bounds);
}

// The bit indexes the button table directly, so it must be below kDialogButtonCount, as it is in
// AddButtons' loop.
ui::Button& AddButton(TMessageForm& form, int bit, ui::Rect bounds) {
    const DialogButtonInfo& info = kDialogButtonTable[std::size_t(bit)];
    auto& button = ui::Create<ui::Button>(form, info.name);
    button.SetParent(&form);
    button.SetCaption(form.TableText(info.textIndex));
    button.SetModalResult(info.result);
    button.SetBoundsRect(bounds);
    // The handler holds the form by reference, so it must not be called once the form is gone.
    if (bit == std::countr_zero(unsigned(BTN_HELP))) button.OnClick = [&form](ui::Control&) { form.HelpButtonClick(); };
    return button;
}

// The sizes the dialog is built from.
struct DialogLayout {
    DialogMetrics metrics;
    ui::Size text;   // the wrapped message
    ui::Size block;  // icon and message
    int groupWidth;  // the row of buttons
};

DialogLayout Measure(const ui::Backend& backend, const ui::Font& font, std::string_view text, bool withIcon,
                     DialogButtons buttons, int screenWidth) {
    DialogLayout l{MetricsFor(backend, font), {}, {}, 0};
    l.text = backend.MeasureText(font, text, screenWidth / 2, ui::kTextWordBreak | ui::kTextExpandTabs);
    l.block = l.text;
    // A 300 by 20 text with an icon and a spacing of 18 makes a block of 350 by 32: the icon sets
    // the height when the text is lower.
    if (withIcon) {
        l.block.width += l.metrics.horzSpacing + kIconSize;
        l.block.height = std::max(l.block.height, kIconSize);
    }
    const int n = ChosenCount(buttons);
    // Three buttons of 88 with gaps of 7 take 3 * 88 + 2 * 7 = 278. Without the case for none, an
    // empty row would come out as -7.
    l.groupWidth = n == 0 ? 0 : n * l.metrics.buttonWidth + (n - 1) * l.metrics.buttonSpacing;
    return l;
}

void SizeAndCentre(TMessageForm& form, const DialogLayout& l, const platform::ScreenMetrics& screen) {
    const DialogMetrics& m = l.metrics;
    form.SetClientWidth(std::max(l.block.width, l.groupWidth) + 2 * m.horzMargin);
    form.SetClientHeight(l.block.height + m.buttonHeight + m.vertSpacing + 2 * m.vertMargin);
    // Centring uses the outer size, so it has to follow the two client size calls.
    form.SetBounds(screen.width / 2 - form.Width() / 2, screen.height / 2 - form.Height() / 2, form.Width(),
                   form.Height());
}

// Left to right in bit order, centred; the default button takes the focus so that Enter
// presses it.
void AddButtons(TMessageForm& form, DialogButtons buttons, const DialogLayout& l) {
    const DialogMetrics& m = l.metrics;
    const int defaultBit = FirstChosen(buttons, {BTN_OK, BTN_YES, BTN_RETRY});
    const int cancelBit = FirstChosen(buttons, {BTN_CANCEL, BTN_NO, BTN_OK});
    // In a client area 378 wide, a row of 278 starts at x = 50. With a block height of 32, y is 32
    // + 13 + 16 = 61, and a button 23 high ends at 84, leaving the bottom margin of 13 in a height
    // of 97.
    int x = (form.ClientWidth() - l.groupWidth) / 2;
    const int y = l.block.height + m.vertMargin + m.vertSpacing;
    for (int bit = 0; bit < kDialogButtonCount; ++bit) {
        if (!Chosen(buttons, bit)) continue;
        ui::Button& button = AddButton(form, bit, ui::MakeRect(x, y, m.buttonWidth, m.buttonHeight));
        // One button can hold both roles: OK on its own is the default and the cancel button.
        button.SetDefault(bit == defaultBit);
        button.SetCancel(bit == cancelBit);
        if (bit == defaultBit) form.SetActiveControl(&button);
        x += m.buttonWidth + m.buttonSpacing;
    }
}

}  // namespace

std::unique_ptr<TMessageForm> CreateTimedDialog(ui::Application& app, std::string_view text, std::uint8_t kind,
                                                DialogButtons buttons, int countdownSeconds,
                                                std::uint16_t timeoutResult) {
    const platform::ScreenMetrics screen = platform::GetScreenMetrics();
    auto form = std::make_unique<TMessageForm>(app);
    if (screen.width < kNarrowScreen) form->ScaleBy(screen.width, kNarrowScreen);
    form->SetFormBorderStyle(ui::FormBorderStyle::Dialog);
    // Must come before Measure, which reads the form's font back. The controls are created after
    // ScaleBy, so they get their smaller size on narrow screens through this font.
    form->SetFont(DialogFont(form->GetFont(), screen.width));

    const KindInfo kindInfo = InfoOfKind(kind);
    const DialogLayout l = Measure(app.GetBackend(), form->GetFont(), text, kindInfo.icon != 0, buttons, screen.width);
    SizeAndCentre(*form, l, screen);
    form->SetCaption(kindInfo.titleIndex != 0 ? form->TableText(kindInfo.titleIndex) : app.Title());
    if (kindInfo.icon != 0) AddIcon(*form, kindInfo.icon, l.metrics);
    // The block is wider than the text by the icon and its spacing, so this is 350 - 300 + 14 = 64
    // with an icon and just the margin without one.
    const int textLeft = l.block.width - l.text.width + l.metrics.horzMargin;
    AddMessage(*form, text, ui::MakeRect(textLeft, l.metrics.vertMargin, l.text.width, l.text.height));
    AddButtons(*form, buttons, l);

    form->Timer().SetInterval(1000);
    // The timer is enabled while the dialog is still hidden, not when it is shown.
    form->Timer().SetEnabled(true);
    form->SetCountdown(countdownSeconds);
    form->SetTimeoutResult(timeoutResult);
    // Comes last, when the icon, message and buttons are all on the form.
    ApplyScreenFontRule(*form, false);
    return form;
}

int TimedMessageDialog(ui::Application& app, std::string_view text, std::uint8_t kind, DialogButtons buttons,
                       int countdownSeconds, std::uint16_t timeoutResult) {
    std::unique_ptr<TMessageForm> dialog =
        CreateTimedDialog(app, text, kind, buttons, countdownSeconds, timeoutResult);
    return dialog->ShowModal();
}

}  // namespace pt::forms
