/*
 * Exchanges single values with the host through fixed record shapes. A helper fills a zeroed
 * record, sends it and reads the reply out of the same block. The result code is not collected: a
 * missing host, a destroyed object and a plain false answer end alike, as an empty optional, empty
 * text or false.
 */
#include "src/plugin/proxy_requests.h"

#include "src/plugin/request_channel.h"
#include "src/plugin/request_record.h"

namespace pt::plugin {

namespace {

// A 4-byte value at offset 9 ends at 13 and an 8-byte one at 17, which gives the two sizes below.
constexpr std::size_t kValueOffset = 9;
constexpr std::size_t kScalarSize = 13;
constexpr std::size_t kTimeSize = 17;

constexpr std::size_t kTextRecordSize = 146;
constexpr std::size_t kTextCapacityOffset = 9;
constexpr std::int32_t kTextCapacity = 128;
constexpr std::size_t kTextOffset = 13;
// The 129 text bytes fill 13 to 141, so this int32 starts at 142 and the record ends at 146.
constexpr std::size_t kTextTerminatorOffset = 142;

}  // namespace

std::optional<std::int32_t> AskInt(pt_handle handle, std::int32_t code) {
    tRequestRecord record(kScalarSize);
    if (!SendRequest(handle, code, record.Data(), nullptr)) return std::nullopt;
    return record.View().I32(kValueOffset);
}

// Sends the same 13-byte record as the int shape, though only the byte at 9 is read.
std::optional<std::uint8_t> AskByte(pt_handle handle, std::int32_t code) {
    tRequestRecord record(kScalarSize);
    if (!SendRequest(handle, code, record.Data(), nullptr)) return std::nullopt;
    return record.View().U8(kValueOffset);
}

std::optional<double> AskTime(pt_handle handle, std::int32_t code) {
    tRequestRecord record(kTimeSize);
    if (!SendRequest(handle, code, record.Data(), nullptr)) return std::nullopt;
    return record.View().F64(kValueOffset);
}

std::optional<pt_handle> AskHandle(pt_handle handle, std::int32_t code) {
    tRequestRecord record(kScalarSize);
    if (!SendRequest(handle, code, record.Data(), nullptr)) return std::nullopt;
    return record.View().U32(kValueOffset);
}

std::string AskText(pt_handle handle, std::int32_t code) {
    tRequestRecord record(kTextRecordSize);
    record.View().SetI32(kTextCapacityOffset, kTextCapacity);
    record.View().SetI32(kTextTerminatorOffset, 0);
    if (!SendRequest(handle, code, record.Data(), nullptr)) return {};
    return record.View().ReadChars(kTextOffset, std::size_t(kTextCapacity) + 1);
}

bool TellInt(pt_handle handle, std::int32_t code, std::int32_t value) {
    tRequestRecord record(kScalarSize);
    record.View().SetI32(kValueOffset, value);
    return SendRequest(handle, code, record.Data(), nullptr);
}

bool Tell(pt_handle handle, std::int32_t code) { return SendRequest(handle, code, nullptr, nullptr); }

}  // namespace pt::plugin
