#include "tests/pt_host/sweep/edge_reply.h"

#include <algorithm>
#include <string_view>

#include "include/pt_plugin.h"
#include "src/base/record_view.h"
#include "tools/pt-host/protocol/record_layouts.h"

namespace pt::host::testing {

namespace {

constexpr std::size_t kTariffAt = 13;  // the tariff record inside HR_TARIFF_REQUEST
constexpr std::uint8_t kFill = '7';     // a digit: fits numbers and texts alike

bool IsReply(const FieldLayout& field) { return field.role == "out" || field.role == "in/out"; }

// "capacity in, count out" fields, and the lengths a module presets with its room.
bool IsCapacityCount(const FieldLayout& field) {
    return field.kind == FieldKind::I32 && field.role == "in/out" &&
           (field.name == "Count" || field.name == "ListCount" || field.name == "Length");
}

std::int32_t SentI32(const std::vector<std::uint8_t>& as_sent, std::size_t at) {
    if (at + 4 > as_sent.size()) return 0;
    base::RecordView sent(const_cast<std::uint8_t*>(as_sent.data()), as_sent.size());
    return sent.I32(at);
}

// One layout's reply fields at `base` inside `record`; a count names the capacity the module
// gave for it.
bool PushFields(const RecordLayout& layout, base::RecordView record, std::size_t base,
                const std::vector<std::uint8_t>& as_sent) {
    bool pushed = false;
    for (const FieldLayout& field : layout.fields) {
        if (!IsReply(field) || !record.Contains(base + field.offset, field.width)) continue;
        const std::size_t at = base + field.offset;
        if (field.kind == FieldKind::Chars && field.width > 1) {
            for (std::size_t i = 0; i + 1 < field.width; ++i) record.SetU8(at + i, kFill);
            record.SetU8(at + field.width - 1, 0);
            pushed = true;
        } else if (field.kind == FieldKind::LenText && field.width > 1) {
            record.SetU8(at, std::uint8_t(std::min<std::size_t>(field.width - 1, 255)));
            for (std::size_t i = 1; i < field.width; ++i) record.SetU8(at + i, kFill);
            pushed = true;
        } else if (IsCapacityCount(field)) {
            record.SetI32(at, SentI32(as_sent, at));
            pushed = true;
        }
    }
    return pushed;
}

// HR_GET_NUMBER_CHANNELS: as many channels as the module made room for, each one it was
// given first.
void FillChannels(base::RecordView record) {
    const std::int32_t count = record.I32(82);
    const std::int32_t array_at = record.I32(86);
    if (count <= 0 || array_at <= 0) return;
    const std::size_t room = (record.Size() - std::min<std::size_t>(record.Size(), std::size_t(array_at))) / 4;
    const std::size_t n = std::min(room, std::size_t(count));
    record.SetI32(82, std::int32_t(n));
    const std::int32_t first = n > 0 ? record.I32(std::size_t(array_at)) : 0;
    for (std::size_t i = 1; i < n; ++i) record.SetI32(std::size_t(array_at) + 4 * i, first);
}

// HR_CALL_GET_INFO: the room the module named is the whole block, beyond Size; the text
// fills all of it behind the length field.
void FillInfoBlock(void* record, const std::vector<std::uint8_t>& as_sent) {
    const std::int32_t room = SentI32(as_sent, 9);
    if (room <= 13) return;
    const base::RecordView block(record, std::size_t(room));
    block.SetI32(9, room - 13);
    for (std::size_t i = 13; i < std::size_t(room); ++i) block.SetU8(i, kFill);
}

}  // namespace

std::vector<std::uint8_t> RecordAsSent(void* record) {
    if (!record) return {};
    const std::uint32_t size = base::RecordView(record, 4).U32(0);
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

bool PushReplyToTheEdge(std::int32_t code, void* record, const std::vector<std::uint8_t>& as_sent) {
    if (!record) return false;
    base::RecordView view(record, base::RecordView(record, 4).U32(0));
    if (code == HR_CALL_GET_INFO) {
        FillInfoBlock(record, as_sent);
        return true;
    }
    const RecordLayout* layout = FindLayout(Direction::Request, code);
    if (!layout) return false;
    if (code == HR_TARIFF_REQUEST) {
        // The reply names all the room of the record; the tariff record's own fields follow
        // its layout.
        if (!view.Contains(9, 4) || view.Size() <= kTariffAt) return false;
        view.SetI32(9, std::int32_t(view.Size() - kTariffAt));
        if (!view.Contains(kTariffAt + 8, 0)) return true;
        const std::int32_t sub = view.I32(kTariffAt + 4);
        if (const RecordLayout* tariff = FindLayout(Direction::Tariff, sub))
            PushFields(*tariff, view, kTariffAt, as_sent);
        return true;
    }
    bool pushed = PushFields(*layout, view, 0, as_sent);
    if (code == HR_GET_BLANK_DATA && view.Contains(9, 4)) {
        view.SetI32(9, std::int32_t(view.Size() - 13));
        pushed = true;
    }
    if (code == HR_GET_NUMBER_CHANNELS && view.Contains(82, 8)) FillChannels(view);
    return pushed;
}

}  // namespace pt::host::testing
