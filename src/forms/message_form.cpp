/*
 * Keeps the state behind a message dialog: the fixed button table, a copy of the caption texts
 * taken at construction and a countdown. The timer starts disabled, so the countdown moves only
 * once a caller enables it. Each tick then goes to TimerTick, which sets the preset modal result
 * when the countdown reaches 0.
 */
#include "src/forms/message_form.h"

#include "src/support/message_table.h"
#include "src/ui/modal_result.h"
#include "src/ui/timer.h"

namespace pt::forms {

const std::array<DialogButtonInfo, kDialogButtonCount> kDialogButtonTable = {{
    {"Yes", 54, ui::MR_YES},
    {"No", 55, ui::MR_NO},
    {"OK", 56, ui::MR_OK},
    {"Cancel", 57, ui::MR_CANCEL},
    {"Abort", 61, ui::MR_ABORT},
    {"Retry", 62, ui::MR_RETRY},
    {"Ignore", 63, ui::MR_IGNORE},
    {"All", 64, ui::MR_ALL},
    {"NoToAll", 65, ui::MR_NO_TO_ALL},
    {"YesToAll", 66, ui::MR_YES_TO_ALL},
    {"Help", 58, ui::MR_NONE},
}};

TMessageForm::TMessageForm(ui::Application& app) : ui::Form(app) {
    SetName("MessageForm");
    for (int i = kFirstTableText; i <= kLastTableText; ++i)
        texts_[std::size_t(i - kFirstTableText)] = support::MessageText(i);
    timer_ = &ui::Create<ui::Timer>(*this, "Timer");
    timer_->SetEnabled(false);
    timer_->OnTimer = [this](ui::Timer&) { TimerTick(); };
}

// The handler goes first so that nothing ticks into a half-destroyed dialog.
TMessageForm::~TMessageForm() {
    timer_->OnTimer = nullptr;
    delete timer_;
    timer_ = nullptr;
}

const std::string& TMessageForm::TableText(int index) const {
    static const std::string kNone;
    // An index outside 50 to 66 gets a shared static empty string, so the returned reference is
    // valid either way.
    if (index < kFirstTableText || index > kLastTableText) return kNone;
    return texts_[std::size_t(index - kFirstTableText)];
}

void TMessageForm::HelpButtonClick() {
    if (OnHelp) OnHelp(*this, helpContext_);
}

void TMessageForm::TimerTick() {
    // A countdown of 2 closes on the second tick; later ticks stop here.
    if (countdown_ <= 0) return;
    if (--countdown_ == 0) SetModalResult(timeoutResult_);
}

}  // namespace pt::forms
