// The service form's fields: emptied for no blank, loaded from the bound blank and stored back
// into it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/comma_list.h"
#include "src/base/cp1251_literal.h"
#include "src/base/format.h"
#include "src/base/number_parse.h"
#include "src/base/text_trim.h"
#include "src/forms/date_time_text.h"
#include "src/forms/service_mtf_form.h"
#include "src/platform/clock.h"
#include "src/plugin/host_requests.h"
#include "src/plugin/rmt_call.h"
#include "src/service/service_mtf.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"
#include "src/ui/label.h"
#include "src/ui/list_box.h"
#include "src/ui/masked_edit.h"
#include "src/ui/memo.h"

namespace pt::forms {

namespace {

// The duration edit with no duration in it.
std::string NoDurationText() { return base::Format("%4sм.%2sс."_w1251, "", ""); }

// The edit holds no duration when it has no digit at all: what LoadFields writes for "none".
// (ParseDuration reads that as 0 seconds; stored as such, every store would turn an order
// without a duration into one of 0 seconds.)
bool HoldsNoDuration(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string DurationText(std::int32_t seconds) {
    if (seconds < 0) return NoDurationText();
    return base::Format("%4dм.%2dс."_w1251, seconds / 60, seconds % 60);
}

// "<channel> {<name>}" for call B's channel; empty when the host names no channel for it.
std::string CalledChannelText(service::tServiceMTF& blank) {
    plugin::tRMTCall* call = blank.GetCall('B');
    if (!call) return {};
    const std::int32_t channel = call->GetChannel();
    if (channel < 0) return {};
    std::string name;
    plugin::RequestChannelInfo(channel, HR_CHANNEL_INFO_NAME, name);
    return std::to_string(channel) + " {" + name + "}";
}

// The channel number of a chosen "<channel> {<name>}"; a channel chosen while there is no
// called number makes its name the number.
std::int32_t StoreChannel(service::tServiceMTF& blank, std::string_view choice) {
    const std::size_t open = choice.find('{');
    if (open != std::string_view::npos) {
        if (blank.FirstDestPhone().empty()) {
            const std::size_t close = choice.find('}', open + 1);
            const std::size_t length = close == std::string_view::npos ? std::string_view::npos : close - open - 1;
            blank.SetDestPhones(std::string(base::Trim(choice.substr(open + 1, length))));
        }
        choice = base::Trim(choice.substr(0, open));
    }
    return base::StrToIntDef(choice, -1);
}

}  // namespace

void TfmServiceMTF::ResetFields() {
    TfmCustomMTF::ResetFields();
    edDestPhones->Clear();
    cmbChannel->SetVisible(true);
    lblChannel->SetVisible(true);
    cmbChannel->Items().Clear();
    cmbChannel->SetText({});
    const double now = platform::Now();
    meOrderDate->SetText(DateText(now));
    meOrderTime->SetText(TimeText(now));
    meZakDur->SetText(NoDurationText());
    lbxSLNotes->Items().Clear();
    for (ui::Component* component : Components())
        if (auto* edit = dynamic_cast<ui::CustomEdit*>(component)) edit->SetModified(false);
}

void TfmServiceMTF::LoadFields() {
    TfmCustomMTF::LoadFields();
    service::tServiceMTF* blank = ServiceBlank();
    if (!blank) {
        ResetFields();
        return;
    }
    edDestPhones->SetText(blank->GetDestPhones());
    cmbChannel->SetVisible(true);
    lblChannel->SetVisible(true);
    cmbChannel->SetText({});
    if (std::string channel = CalledChannelText(*blank); !channel.empty()) cmbChannel->SetText(std::move(channel));

    const double proc_time = blank->GetProcTime();
    meOrderDate->SetText(DateText(proc_time));
    meOrderTime->SetText(TimeText(proc_time));
    meZakDur->SetText(DurationText(blank->GetOrderDuration()));

    const int index = lbxSLNotes->ItemIndex();
    lbxSLNotes->Items().Assign(base::ReadCommaList(blank->GetServNotes()));
    const int count = lbxSLNotes->Items().Count();
    lbxSLNotes->SetItemIndex(ActiveControl() == lbxSLNotes ? std::min(std::max(index, 0), count - 1) : -1);

    ShowTalkLabels(blank->GetTalkDuration(), blank->GetTalkStartTime());

    mmNotes->SetText(blank->Notes);
    SetBlankText(blank->GetDisplayText());
}

void TfmServiceMTF::StoreFields() {
    TfmCustomMTF::StoreFields();
    service::tServiceMTF* blank = ServiceBlank();
    if (!blank) return;

    // Everything is read before anything is written: a channel chosen without a number sets
    // the called numbers, which reloads the form from the blank.
    const std::string phones = edDestPhones->Text();
    const bool channel_shown = cmbChannel->Visible();
    const std::string channel(base::Trim(cmbChannel->Text()));
    const std::string duration_text = meZakDur->Text();
    const std::int32_t duration = HoldsNoDuration(duration_text) ? -1 : ParseDuration(duration_text);
    const double proc_time = ReadDateAndTime(meOrderDate->Text(), meOrderTime->Text());
    const std::string notes = base::WriteCommaList(lbxSLNotes->Items().ToVector());
    const std::string memo = mmNotes->Text();

    blank->DestPhones = phones;
    blank->NumLKB = channel_shown ? StoreChannel(*blank, channel) : -1;
    // An ordered duration is never set below the time already talked.
    const std::int32_t talked = blank->GetTalkDuration();
    if (duration >= talked || (talked == 0 && duration < 0)) blank->OrderDuration = duration;
    blank->ProcTime = proc_time;
    blank->ServNotes = notes;
    blank->Notes = memo;
}

}  // namespace pt::forms
