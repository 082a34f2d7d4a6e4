// The tariff subsystem's lists and lookups: the note catalogue, the currencies and input
// zones, the kind of a number and the three forms it is dialled in.
#include <algorithm>

#include "tools/pt-host/exchange/tariff_answers.h"

namespace pt::host {

namespace {

// Lists: capacity in and count out at 32, the first item's offset at 36.
constexpr std::size_t kListCount = 32;
constexpr std::size_t kListFirst = 36;
// TR_NOTE_CATALOGUE: capacity/count at 52, first item's offset at 56, items of 76 bytes.
constexpr std::size_t kCatalogueCount = 52;
constexpr std::size_t kCatalogueFirst = 56;
constexpr std::size_t kNoteItemSize = 76;
// TR_GET_NUMBER_KIND
constexpr std::size_t kKindNumber = 48;
constexpr std::size_t kKindValue = 117;
constexpr std::size_t kKindText = 121;
// TR_CONVERT_NUMBER
constexpr std::size_t kConvertNumber = 56;
constexpr std::size_t kConvertPrefix = 125;
constexpr std::size_t kConvertForm2 = 194;
constexpr std::size_t kConvertForm1 = 263;
constexpr std::size_t kConvertForm3 = 332;
constexpr std::size_t kNumberCapacity = 65;

// How many items of `item_size` from the record's named first item fit both the capacity it
// gives and the record; nullopt when the record names no place for them.
std::optional<std::size_t> ItemRoom(const base::RecordView& r, std::size_t count_field, std::size_t first_field,
                                    std::size_t item_size, std::size_t& first) {
    const std::int32_t capacity = r.I32(count_field);
    const std::int32_t offset = r.I32(first_field);
    if (capacity < 0 || offset < 48 || std::size_t(offset) > r.Size()) return std::nullopt;
    first = std::size_t(offset);
    return std::min(std::size_t(capacity), (r.Size() - first) / item_size);
}

std::int32_t FillList(const base::RecordView& r, std::size_t item_size, std::size_t name_capacity,
                      const std::map<std::int32_t, std::string>& items) {
    std::size_t first = 0;
    const std::optional<std::size_t> room = ItemRoom(r, kListCount, kListFirst, item_size, first);
    if (!room) return kTariffBadRecord;
    std::size_t count = 0;
    for (const auto& [id, name] : items) {
        if (count == *room) break;
        const std::size_t item = first + count * item_size;
        r.SetI32(item + 4, id);
        r.WriteChars(item + 8, name_capacity, name);
        ++count;
    }
    r.SetI32(kListCount, std::int32_t(count));
    return kTariffOk;
}

// The entry of `table` whose prefix is the longest one the number begins with.
template <typename Table>
auto LongestPrefix(const Table& table, const std::string& number) {
    auto best = table.end();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (number.rfind(it->first, 0) != 0) continue;
        if (best == table.end() || it->first.size() > best->first.size()) best = it;
    }
    return best;
}

}  // namespace

std::int32_t NoteCatalogue(ExchangeState& state, const base::RecordView& r) {
    std::size_t first = 0;
    const std::optional<std::size_t> room = ItemRoom(r, kCatalogueCount, kCatalogueFirst, kNoteItemSize, first);
    if (!room) return kTariffBadRecord;
    std::size_t count = 0;
    for (const auto& [code, note] : state.tariff.notes) {
        if (count == *room) break;
        const base::RecordView item = r.Sub(first + count * kNoteItemSize, kNoteItemSize);
        item.SetU16(4, note.group);
        // The code fills its 12 characters without a terminator when it is that long.
        auto code_bytes = item.Bytes(8, 12);
        std::fill(code_bytes.begin(), code_bytes.end(), 0);
        std::copy_n(code.begin(), std::min<std::size_t>(code.size(), 12), code_bytes.begin());
        item.WriteChars(24, 48, note.descriptor);
        ++count;
    }
    r.SetI32(kCatalogueCount, std::int32_t(count));
    return kTariffOk;
}

std::int32_t ListCurrencies(ExchangeState& state, const base::RecordView& r) {
    return FillList(r, 45, 33, state.tariff.currencies);
}

std::int32_t ListInputZones(ExchangeState& state, const base::RecordView& r) {
    return FillList(r, 269, 257, state.tariff.zones);
}

std::int32_t NumberKind(ExchangeState& state, const base::RecordView& r) {
    const std::string number = r.ReadChars(kKindNumber, kNumberCapacity);
    const auto& kinds = state.tariff.number_kinds;
    const auto found = LongestPrefix(kinds, number);
    if (number.empty() || found == kinds.end()) return kTariffError;
    r.SetI32(kKindValue, found->second.first);
    r.WriteChars(kKindText, 101, found->second.second);
    return kTariffOk;
}

std::int32_t ConvertNumber(ExchangeState& state, const base::RecordView& r) {
    const std::string number = r.ReadChars(kConvertNumber, kNumberCapacity);
    const auto& rules = state.tariff.conversions;
    const auto found = LongestPrefix(rules, number);
    // A number no rule knows is answered with no prefix: it is dialled as it is.
    if (found == rules.end()) return kTariffOk;
    r.WriteChars(kConvertPrefix, kNumberCapacity, found->first);
    r.WriteChars(kConvertForm1, kNumberCapacity, found->second[0]);
    r.WriteChars(kConvertForm2, kNumberCapacity, found->second[1]);
    r.WriteChars(kConvertForm3, kNumberCapacity, found->second[2]);
    return kTariffOk;
}

}  // namespace pt::host
