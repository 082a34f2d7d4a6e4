/*
 * Asks a session which channels reach a number and copies the answer out. The request reserves an
 * array behind the fixed fields, sized by Capacity; the host's reply comes back in the same
 * record, and ChannelsInReply cuts its count down to what that record and the caller's span can
 * hold before anything is copied.
 */
#include "src/plugin/number_channels.h"

#include <algorithm>
#include <cstdint>

#include "src/plugin/request_channel.h"
#include "src/plugin/request_record.h"

namespace pt::plugin {

namespace {

constexpr std::size_t kNumberOffset = 9;  // lentext[64]
constexpr std::size_t kNumberCapacity = 64;
constexpr std::size_t kModeOffset = 74;
constexpr std::size_t kSecondOffset = 78;
constexpr std::size_t kCountOffset = 82;
constexpr std::size_t kArrayOffsetOffset = 86;
constexpr std::size_t kTextOffset = 90;  // char[65]
constexpr std::size_t kTextCapacity = 65;
// Directly behind the text: 90 + 65.
constexpr std::size_t kArrayOffset = 155;

// Room for at most `count` channels, no more than `channels` holds, and a record Size
// that still fits its int32 field.
std::int32_t Capacity(std::int32_t count, std::span<const std::int32_t> channels) {
    // A negative count gives no room. A count of 50 with a span of 20 gives 20; an empty span sets
    // no limit of its own.
    std::size_t room = std::size_t(std::max(count, 0));
    if (!channels.empty()) room = std::min(room, channels.size());
    return std::int32_t(std::min(room, (std::size_t(INT32_MAX) - kArrayOffset) / 4));
}

// How many channels of the reply lie inside the room the request gave.
std::int32_t ChannelsInReply(const base::RecordView& reply, std::int32_t capacity) {
    const std::int32_t count = reply.I32(kCountOffset);
    const std::int32_t offset = reply.I32(kArrayOffsetOffset);
    // The sign is tested before the cast, since a negative offset would turn into a huge size_t.
    if (count <= 0 || offset < 0 || std::size_t(offset) > reply.Size()) return 0;
    const std::size_t fits = (reply.Size() - std::size_t(offset)) / 4;
    // With capacity 10 the record is 195 bytes; a reply claiming 12 channels at offset 175 yields
    // (195 - 175) / 4 = 5.
    return std::int32_t(std::min<std::size_t>({std::size_t(count), std::size_t(capacity), fits}));
}

}  // namespace

bool RequestNumberChannels(pt_handle session, std::string_view number, std::int32_t mode, std::string& text,
                           std::span<std::int32_t> channels, std::int32_t& count, std::int32_t second) {
    text = number;
    // Must be computed before count is reset below, as count carries the caller's wish in and the
    // result out.
    const std::int32_t capacity = Capacity(count, channels);
    count = 0;

    tRequestRecord record(kArrayOffset + 4 * std::size_t(capacity));
    const base::RecordView view = record.View();
    view.WriteLenText(kNumberOffset, kNumberCapacity, number);
    view.SetI32(kModeOffset, mode);
    view.SetI32(kSecondOffset, second);
    view.SetI32(kCountOffset, capacity);
    view.SetI32(kArrayOffsetOffset, std::int32_t(kArrayOffset));
    if (!SendRequest(session, HR_GET_NUMBER_CHANNELS, record.Data(), nullptr)) return false;

    count = ChannelsInReply(view, capacity);
    if (!channels.empty()) {
        // The host may have moved the array, so its offset is read back from the reply. A negative
        // one does no harm, because count is then 0 and the loop does not run.
        const std::size_t from = std::size_t(view.I32(kArrayOffsetOffset));
        for (std::int32_t i = 0; i < count; ++i) channels[std::size_t(i)] = view.I32(from + 4 * std::size_t(i));
    }
    text = view.ReadChars(kTextOffset, kTextCapacity);
    return true;
}

}  // namespace pt::plugin
