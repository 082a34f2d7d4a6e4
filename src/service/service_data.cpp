// The service blank's own data: destination phones and the phones a change added, service
// notes and their catalogue, the local phone with its input zone, the account currency,
// the dial list of the called side and the letter texts the host asks for.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/comma_list.h"
#include "src/base/text_trim.h"
#include "src/base/win1251.h"
#include "src/blank/blank_tar_service.h"
#include "src/blank/blank_tar_session.h"
#include "src/blank/tariff_owner.h"
#include "src/platform/clock.h"
#include "src/plugin/dial_address.h"
#include "src/plugin/host_requests.h"
#include "src/plugin/rmt_call.h"
#include "src/service/line_names.h"
#include "src/service/service_mtf.h"

namespace pt::service {

namespace {

// The catalogue offers as service notes only the items whose tag lies strictly between
// these bounds: groups 1000 to 1999 in the upper 16 bits.
constexpr std::int64_t kNoteTagAbove = 65535999;
constexpr std::int64_t kNoteTagBelow = 131072000;

constexpr std::size_t kDialNumberLength = 32;
constexpr std::int32_t kNoChannel = -1;

// Identification values the exchange expects with a typed number.
constexpr std::int32_t kIdentifyFirst = 0;
constexpr std::int32_t kIdentifySecond = -1;
constexpr std::int32_t kIdentifyFourth = -1;
constexpr std::int32_t kIdentifyThirdFallback = 0;

// The kinds of GetLetterText.
constexpr std::int32_t kLetterTextCall = 0;
constexpr std::int32_t kLetterTextNumber = 1;
constexpr std::int32_t kLetterTextName = 2;

// The items upper-cased and ordered, so that two lists compare as multisets.
std::vector<std::string> MultisetOf(std::string_view comma_text) {
    std::vector<std::string> items = base::ReadCommaList(comma_text);
    for (std::string& item : items) item = base::UpperCase(item);
    std::sort(items.begin(), items.end());
    return items;
}

// The items of `items` that `known` lacks (letter case ignored), in their order.
std::vector<std::string> ItemsNotIn(const std::vector<std::string>& items, const std::vector<std::string>& known) {
    std::vector<std::string> missing;
    for (const std::string& item : items)
        if (base::FindCommaItem(known, item) < 0) missing.push_back(item);
    return missing;
}

std::string FirstItem(const std::vector<std::string>& items) {
    return items.empty() ? std::string() : std::string(base::Trim(items.front()));
}

// A dial entry for one phone: the default entry with the phone (cut to the number field)
// in all three of its text fields and the three marker bytes cleared.
plugin::tDialAddress DialEntryFor(std::string_view phone) {
    const std::string_view number = phone.substr(0, std::min(phone.size(), kDialNumberLength));
    plugin::tDialAddress entry = plugin::tDialAddress::Default();
    entry.SetChannel(kNoChannel);
    entry.SetNumber(number);
    entry.SetNumberMark(0);
    entry.SetAddress(number);
    entry.View().SetU8(plugin::tDialAddress::kByte147Offset, 0);
    entry.SetShortAddress(number);
    entry.View().SetU8(plugin::tDialAddress::kByte249Offset, 0);
    return entry;
}

// The trimmed phones of the list up to the first empty one.
std::vector<std::string> LeadingPhones(std::string_view comma_text) {
    std::vector<std::string> phones;
    for (const std::string& item : base::ReadCommaList(comma_text)) {
        std::string phone(base::Trim(item));
        if (phone.empty()) break;
        phones.push_back(std::move(phone));
    }
    return phones;
}

// With no phone typed, an outgoing trunk channel stands in for the called party: its own
// text becomes the only dial entry. Nothing when the host does not describe the channel so.
void AddChannelStandIn(plugin::tRMTDialAddressList& list) {
    std::string direction;
    if (!plugin::RequestChannelInfo(kNoChannel, HR_CHANNEL_INFO_DIRECTION, direction) ||
        IsIncomingDirection(direction))
        return;
    std::string line_type;
    if (!plugin::RequestChannelInfo(kNoChannel, HR_CHANNEL_INFO_LINE_TYPE, line_type) ||
        !IsTrunkLineType(line_type))
        return;
    std::string name;
    plugin::RequestChannelInfo(kNoChannel, HR_CHANNEL_INFO_NAME, name);
    list.Add(DialEntryFor(name));
}

}  // namespace

void tServiceMTF::SetDestPhones(const std::string& text) {
    const std::vector<std::string> old_items = base::ReadCommaList(DestPhones);
    const std::vector<std::string> new_items = base::ReadCommaList(text);
    AddedDestPhones = base::WriteCommaList(ItemsNotIn(new_items, old_items));
    const std::string old_first = FirstItem(old_items);
    const std::string new_first = FirstItem(new_items);
    DestPhones = base::WriteCommaList(new_items);

    if (GetAccountState() == blank::tBlankTarSession::kAccessNone && !Authorize(false)) {
        if (!DestPhones.empty()) {
            SetDisplayText(ErrorDisplayText());
            SendDisplayText(GetDisplayText());
        } else {
            SetDisplayText(std::string());
        }
    }
    if (!GetCall('A') && old_first != new_first) IdentifyByNumber(new_first);
    RefreshFormFields();
}

void tServiceMTF::SetServNotes(const std::string& text) {
    // Reordering the same notes is no change.
    if (MultisetOf(ServNotes) == MultisetOf(text)) return;
    ServNotes = text;
    RefreshFormFields();
}

void tServiceMTF::IdentifyByNumber(const std::string& number) {
    if (blank::IsNoTariffKey(GetTariffKey()) || !TariffSession) return;
    const std::int32_t zone_before = CurrentInputZoneId();
    TariffSession->Identify(kNoChannel, number, kIdentifyFirst, kIdentifySecond,
                            plugin::GetHostValue(HR_HOST_VALUE_4, kIdentifyThirdFallback), kIdentifyFourth, {},
                            platform::Now());
    if (CurrentInputZoneId() == zone_before) return;
    // Conversions depend on the zone.
    if (NumberCache) NumberCache->Clear();
    RefreshFormFields();
}

std::string tServiceMTF::GetLocalPhone() {
    plugin::tRMTCall* call = GetCall('A');
    if (call && !call->GetFlag()) {
        const plugin::tDialAddress* entry = call->GetDialEntry();
        // A marked entry tells the blank to keep its own stored phone.
        if (entry && entry->NumberMark() == 0) return call->GetNumber();
    }
    return LocalPhone;
}

std::int32_t tServiceMTF::CurrentInputZoneId() {
    if (!blank::IsNoTariffKey(GetTariffKey())) InputZoneID = GetInputZoneId();
    return InputZoneID;
}

std::string tServiceMTF::CurrentInputZoneName() {
    if (InputZones && !InputZones->Empty()) InputZoneName = ZoneName(CurrentInputZoneId());
    return InputZoneName;
}

std::string tServiceMTF::GetAccountCurrencyName() {
    if (Currencies && !Currencies->Empty()) AccountCurrName = CurrencyName(AccountCurrID);
    return AccountCurrName;
}

std::string tServiceMTF::CurrencyName(std::int32_t id) {
    if (!Currencies) return {};
    for (const base::StringList::Item& item : Currencies->Items())
        if (item.object == id) return base::LowerCase(item.text);
    return {};
}

std::string tServiceMTF::ZoneName(std::int32_t id) {
    if (!InputZones) return {};
    for (const base::StringList::Item& item : InputZones->Items())
        if (item.object == id) return item.text;
    return {};
}

plugin::tRMTDialAddressList& tServiceMTF::GetDialAddressList(char letter) {
    plugin::tRMTDialAddressList& list = tRMTBlank::GetDialAddressList(letter);
    list.Clear();
    if (letter != 'B') return list;
    for (const std::string& phone : LeadingPhones(DestPhones)) list.Add(DialEntryFor(phone));
    if (list.GetCount() == 0) AddChannelStandIn(list);
    return list;
}

std::string tServiceMTF::GetLetterText(char letter, std::int32_t kind) {
    if (kind < kLetterTextCall || kind > kLetterTextName) return std::string(3, '\0');
    if (letter != 'A' || kind != kLetterTextNumber) return {};
    std::string text = GetLocalNumber();
    plugin::tRMTCall* call = GetCall('A');
    if (call && (text.empty() || !call->GetFlag())) {
        if (const plugin::tDialAddress* entry = call->GetDialEntry()) text = entry->Number();
    }
    return text;
}

void tServiceMTF::RefreshNoteCatalogue() {
    if (NoteCatalogue) NoteCatalogue->Clear();
    if (GetAccountState() == blank::tBlankTarSession::kAccessNone || !TariffSession) return;
    if (!TariffSession->LoadNoteCatalogue(kPaymentTypeId, NoteCatalogue.get())) return;
    base::StringList offered;
    GetNoteCatalogue(offered);
    std::vector<std::string> kept;
    for (std::string& note : base::ReadCommaList(ServNotes))
        if (offered.IndexOf(note) >= 0) kept.push_back(std::move(note));
    SetServNotes(base::WriteCommaList(kept));
}

std::int32_t tServiceMTF::GetNoteCatalogue(base::StringList& list) {
    list.Clear();
    if (!NoteCatalogue) return 0;
    for (const base::StringList::Item& item : NoteCatalogue->Items()) {
        const std::int64_t tag = item.object;
        if (tag > kNoteTagAbove && tag < kNoteTagBelow) list.Add(item.text, item.object);
    }
    return list.Count();
}

}  // namespace pt::service
