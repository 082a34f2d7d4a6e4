// The channel list of the service form: rebuilt each time it drops down from the channels the
// operator's session can reach the first called number by.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/format.h"
#include "src/base/text_trim.h"
#include "src/forms/comma_items.h"
#include "src/forms/service_mtf_form.h"
#include "src/plugin/host_requests.h"
#include "src/plugin/number_channels.h"
#include "src/plugin/rmt_session.h"
#include "src/service/service_mtf.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"

namespace pt::forms {

namespace {

// Room for the channel numbers of one number.
constexpr std::int32_t kChannelRoom = 1025;
// What the form asks of HR_GET_NUMBER_CHANNELS besides the number.
constexpr std::int32_t kChannelsMode = -2;
constexpr std::int32_t kChannelsSecond = 0;
// The open list shows at most this many lines.
constexpr int kMostLines = 15;

// The channels `session` can reach `number` by; none when the host does not answer.
std::vector<std::int32_t> ChannelsOf(const plugin::tRMTSession& session, const std::string& number) {
    std::vector<std::int32_t> channels(static_cast<std::size_t>(kChannelRoom));
    std::int32_t count = kChannelRoom;
    std::string text;
    if (!plugin::RequestNumberChannels(session.Handle, number, kChannelsMode, text, channels, count,
                                       kChannelsSecond))
        return {};
    channels.resize(std::size_t(count));
    return channels;
}

}  // namespace

void TfmServiceMTF::cmbChannelDropDown() {
    ui::Strings& items = cmbChannel->Items();
    items.Clear();
    service::tServiceMTF* blank = ServiceBlank();
    if (!blank) return;
    items.BeginUpdate();
    struct EndUpdate {
        ui::Strings& items;
        ~EndUpdate() { items.EndUpdate(); }
    } end_update{items};

    // The sorted list keeps the empty choice first.
    items.Add({});
    const std::string number = CommaItem(edDestPhones->Text(), 0);
    if (const plugin::tRMTSession* session = blank->GetSession()) {
        for (const std::int32_t channel : ChannelsOf(*session, number)) {
            std::string name;
            if (plugin::RequestChannelInfo(channel, HR_CHANNEL_INFO_NAME, name))
                items.Add(base::Format("%4d {%s}", channel, std::string(base::Trim(name))));
        }
    }
    cmbChannel->SetDropDownCount(std::min(items.Count() + 1, kMostLines));
}

}  // namespace pt::forms
