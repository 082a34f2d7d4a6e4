/*
 * Fills tariff records of fixed layout, sends them through TariffRequest and decodes the replies
 * from the same block. SendLookup is the step all lookups share: it supplies the key and drops the
 * result code, so a caller goes by the status alone and reads the reply only when that is 0. The
 * two lists run through ReadList and differ only in their tListShape.
 */
#include "src/plugin/tariff_lookups.h"

#include <algorithm>

#include "include/pt_plugin.h"
#include "src/base/win1251.h"
#include "src/plugin/tariff_channel.h"
#include "src/plugin/tariff_record.h"
#include "src/plugin/tariff_record_block.h"

namespace pt::plugin {

namespace {

// A list reply: up to 101 items of one size from offset 56, each with its own size at 0,
// its id at 4 and its name, char[name_capacity], at 8.
struct tListShape {
    std::int32_t sub_request;
    std::size_t item_size;
    std::size_t name_capacity;
};

// Each item is four bytes longer than its name field needs: 8 + 33 = 41 against 45, and 8 + 257 =
// 265 against 269. ReadList does not read those bytes.
constexpr tListShape kCurrencies{TR_LIST_CURRENCIES, 45, 33};
constexpr tListShape kInputZones{TR_LIST_INPUT_ZONES, 269, 257};
constexpr std::int32_t kListCapacity = 100;
// One slot more than the count sent in the request; the block is sized, and the reply's count
// limited, by this number.
constexpr std::size_t kListSlots = 101;
constexpr std::size_t kFirstItem = 56;
constexpr std::size_t kItemIdOffset = 4;
constexpr std::size_t kItemNameOffset = 8;

// TR_GET_NUMBER_KIND.
constexpr std::size_t kKindSize = 226;
constexpr std::size_t kKindNumberOffset = 48;  // char[65]
constexpr std::size_t kKindOffset = 117;
constexpr std::size_t kKindTextOffset = 121;  // char[101]
constexpr std::size_t kKindTextCapacity = 101;

// TR_CONVERT_NUMBER.
constexpr std::size_t kConvertSize = 401;
constexpr std::size_t kZoneOffset = 48;
constexpr std::size_t kConvertNumberOffset = 56;  // char[65]
constexpr std::size_t kPrefixOffset = 125;        // char[65] each, from here on
// Each char[65] is followed by four more bytes, so the fields lie 69 apart and the last ends its
// step at 332 + 69 = 401, the record size. Form 2 comes before form 1.
constexpr std::size_t kForm2PrefixOffset = 194;
constexpr std::size_t kForm1PrefixOffset = 263;
constexpr std::size_t kForm3PrefixOffset = 332;

constexpr std::size_t kNumberCapacity = 65;

std::int32_t SendLookup(std::int32_t sub_request, tTariffRecordBlock& record) {
    return TariffRequest(sub_request, record.Data(), kTariffParam, nullptr, PackTariffKey(-1, 0));
}

void ReadList(const tListShape& shape, base::StringList& list) {
    list.Clear();
    tTariffRecordBlock record(kFirstItem + kListSlots * shape.item_size);
    const base::RecordView view = record.View();
    view.SetI32(tTariffHeader::kListCountOffset, kListCapacity);
    view.SetI32(tTariffHeader::kListItemOffset, std::int32_t(kFirstItem));
    // Every slot gets its item size before sending, including the one beyond the requested 100.
    for (std::size_t i = 0; i < kListSlots; ++i)
        view.SetI32(kFirstItem + i * shape.item_size, std::int32_t(shape.item_size));
    if (SendLookup(shape.sub_request, record) != 0) return;

    // Keeps the loop inside the block: a count of -3 reads no items and 500 reads 101.
    const std::int32_t count = std::clamp<std::int32_t>(view.I32(tTariffHeader::kListCountOffset), 0, kListSlots);
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        const base::RecordView item = view.Sub(kFirstItem + i * shape.item_size, shape.item_size);
        list.Add(base::UpperCase(item.ReadChars(kItemNameOffset, shape.name_capacity)), item.I32(kItemIdOffset));
    }
}

}  // namespace

void ReadCurrencyList(base::StringList& list) { ReadList(kCurrencies, list); }
void ReadInputZoneList(base::StringList& list) { ReadList(kInputZones, list); }

std::int32_t RequestNumberKind(std::string_view number, std::string& text) {
    tTariffRecordBlock record(kKindSize);
    const base::RecordView view = record.View();
    view.WriteChars(kKindNumberOffset, kNumberCapacity, number);
    if (SendLookup(TR_GET_NUMBER_KIND, record) != 0) return -1;
    text = view.ReadChars(kKindTextOffset, kKindTextCapacity);
    return view.I32(kKindOffset);
}

// The number must not be a view into one of the form strings, because they are reassigned while
// `rest` still points into the number.
bool RequestNumberForms(std::int32_t zone_id, std::string_view number, std::string& form1, std::string& form2,
                        std::string& form3) {
    form1 = number;
    form2 = number;
    // Nothing is sent for an empty number; form1 and form2 are then empty and form3 is untouched.
    if (number.empty()) return false;
    tTariffRecordBlock record(kConvertSize);
    const base::RecordView view = record.View();
    view.SetI32(kZoneOffset, zone_id);
    view.WriteChars(kConvertNumberOffset, kNumberCapacity, number);
    if (SendLookup(TR_CONVERT_NUMBER, record) != 0) return false;

    const std::string prefix = view.ReadChars(kPrefixOffset, kNumberCapacity);
    // Still a success: the subsystem answered, but with no prefix to replace the forms keep their
    // starting values.
    if (prefix.empty() || !number.starts_with(prefix)) return true;
    // With number "8123", reported prefix "8" and a form 1 prefix of "7", the rest is "123" and
    // form1 becomes "7123".
    const std::string_view rest = number.substr(prefix.size());
    form1 = view.ReadChars(kForm1PrefixOffset, kNumberCapacity).append(rest);
    form2 = view.ReadChars(kForm2PrefixOffset, kNumberCapacity).append(rest);
    form3 = view.ReadChars(kForm3PrefixOffset, kNumberCapacity).append(rest);
    return true;
}

}  // namespace pt::plugin
