// The service form's fields: emptied for no blank, loaded from the bound blank and stored back
// into it.
#include <algorithm>
#include <cstdint>
#include <optional>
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
#include "src/plugin/object_lifetime.h"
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

// "<channel> {<name>}".
std::string ChannelText(std::int32_t channel) {
    std::string name;
    plugin::RequestChannelInfo(channel, HR_CHANNEL_INFO_NAME, name);
    return std::to_string(channel) + " {" + name + "}";
}

// Call B's channel, else the channel chosen and stored for the called side; empty when
// there is neither. (Showing only call B's channel would empty the box at every refresh, and
// the next store would forget the operator's choice.)
std::string CalledChannelText(service::tServiceMTF& blank) {
    if (plugin::tRMTCall* call = blank.GetCall('B')) {
        const std::int32_t channel = call->GetChannel();
        if (channel >= 0) return ChannelText(channel);
    }
    return blank.NumLKB >= 0 ? ChannelText(blank.NumLKB) : std::string();
}

// A chosen "<channel> {<name>}": the channel number (-1 when it is none) and the name.
struct tChannelChoice {
    std::int32_t Number = -1;
    std::optional<std::string> Name;
};

tChannelChoice ReadChannelChoice(std::string_view choice) {
    tChannelChoice read;
    const std::size_t open = choice.find('{');
    if (open != std::string_view::npos) {
        const std::size_t close = choice.find('}', open + 1);
        const std::size_t length = close == std::string_view::npos ? std::string_view::npos : close - open - 1;
        read.Name = std::string(base::Trim(choice.substr(open + 1, length)));
        choice = base::Trim(choice.substr(0, open));
    }
    read.Number = base::StrToIntDef(choice, -1);
    return read;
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
    // Loading asks the host (the called channel), which may destroy the blank meanwhile.
    const plugin::tOperationScope loading(blank);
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
    // The exit hooks ask the host, which may show another blank meanwhile (its binding stores
    // these fields first and loads its own): the fields go only to the blank they were typed
    // for, and only while it is still the one shown.
    const tBoundBlank typed_for = BoundBlank();
    TfmCustomMTF::StoreFields();
    if (!IsStillBound(typed_for)) return;
    if (service::tServiceMTF* blank = ServiceBlank()) CopyFieldsToBlank(*blank, true);
}

void TfmServiceMTF::CopyFieldsToBlank(service::tServiceMTF& target, bool with_phones) {
    service::tServiceMTF* blank = &target;
    // The setters ask the host, which may destroy the blank meanwhile: held until they are done.
    const plugin::tOperationScope storing(blank);

    // Everything is read before anything is written, and the one setter (a channel chosen
    // without a number makes its name the number) runs last: its refresh reloads the form
    // from the blank, which by then holds what the operator typed.
    const std::string phones = edDestPhones->Text();
    const bool channel_shown = cmbChannel->Visible();
    const tChannelChoice channel = channel_shown ? ReadChannelChoice(base::Trim(cmbChannel->Text())) : tChannelChoice{};
    const std::string duration_text = meZakDur->Text();
    const std::int32_t duration = HoldsNoDuration(duration_text) ? -1 : ParseDuration(duration_text);
    const double proc_time = ReadDateAndTime(meOrderDate->Text(), meOrderTime->Text());
    const std::string notes = base::WriteCommaList(lbxSLNotes->Items().ToVector());
    const std::string memo = mmNotes->Text();

    if (with_phones) blank->DestPhones = phones;
    const bool name_is_number = channel.Name && blank->FirstDestPhone().empty();
    blank->NumLKB = channel.Number;
    // An ordered duration is never set below the time already talked.
    const std::int32_t talked = blank->GetTalkDuration();
    if (duration >= talked || (talked == 0 && duration < 0)) blank->OrderDuration = duration;
    blank->ProcTime = proc_time;
    blank->ServNotes = notes;
    blank->Notes = memo;
    if (name_is_number) blank->SetDestPhones(*channel.Name);
}

}  // namespace pt::forms
