/*
 * Sends a tariff record to the host nested in a larger request and copies the reply over the
 * caller's record. TariffRequest checks the record, SendTariffRecord presets its header and wraps
 * it, and CopyReply unwraps the answer; status and code are then read from the caller's record.
 * Both kinds of request go to handle 0, not to an object of the host. RequestTariffErrorText uses
 * a flat record and needs none of these steps.
 */
#include "src/plugin/tariff_channel.h"

#include <algorithm>

#include "include/pt_plugin.h"
#include "src/plugin/caught_exception.h"
#include "src/plugin/message_record.h"
#include "src/plugin/request_channel.h"
#include "src/plugin/request_record.h"
#include "src/plugin/tariff_record.h"

namespace pt::plugin {

namespace {

// HR_TARIFF_REQUEST: 9: length of the tariff record, 13: the tariff record.
constexpr std::size_t kLengthOffset = 9;
constexpr std::size_t kTariffOffset = 13;
// One byte more than the 13 in front of the nested record: a 48-byte tariff record makes a 62-byte
// message, whose last byte stays unused here.
constexpr std::size_t kEnvelope = 14;

// HR_GET_TARIFF_ERROR_TEXT.
constexpr std::size_t kErrorTextSize = 1046;
constexpr std::size_t kBaseIndexOffset = 9;
constexpr std::size_t kErrorCodeOffset = 13;
constexpr std::size_t kErrorTextOffset = 17;  // char[1025]
constexpr std::size_t kErrorTextCapacity = 1025;

void PresetHeader(const base::RecordView& tariff, std::int32_t sub_request, std::int32_t parameter,
                  std::int64_t tariff_key) {
    tariff.SetI32(tTariffHeader::kSubRequestOffset, sub_request);
    tariff.SetI32(tTariffHeader::kTariffParamOffset, parameter);
    tariff.SetI64(tTariffHeader::kTariffKeyOffset, tariff_key);
    // Status and code are preset before the record is copied into the message. A reply that leaves
    // them alone then yields the presets, not the outcome of an earlier request made with the same
    // record.
    tariff.SetI32(tTariffHeader::kReplyStatusOffset, kReplyStatusPreset);
    tariff.SetI32(tTariffHeader::kReplyCodeOffset, kReplyCodePreset);
}

// The reply's length counts bytes of the tariff record; the caller's record takes no more
// than its own Size, and keeps that Size whatever the reply says there.
void CopyReply(const base::RecordView& message, const base::RecordView& tariff) {
    const std::int32_t length = message.I32(kLengthOffset);
    // For a 48-byte record, reply lengths of -5, 20 and 400 copy 0, 20 and 48 bytes. Bytes past a
    // short reply keep what the caller's record held, preset header included.
    const std::size_t taken = std::min(std::size_t(std::max(length, 0)), tariff.Size());
    auto reply = message.Bytes(kTariffOffset, taken);
    std::copy(reply.begin(), reply.end(), tariff.Bytes(0, taken).begin());
    // Must follow the copy, which can overwrite the size field.
    tariff.SetU32(tTariffHeader::kSizeOffset, std::uint32_t(tariff.Size()));
}

std::int32_t SendTariffRecord(std::int32_t sub_request, void* tariff_record, std::int32_t parameter,
                              std::int32_t* result_code, std::int64_t tariff_key) {
    const base::RecordView tariff = RecordOf(tariff_record);
    PresetHeader(tariff, sub_request, parameter, tariff_key);

    tRequestRecord message(tariff.Size() + kEnvelope);
    message.View().SetI32(kLengthOffset, std::int32_t(tariff.Size()));
    auto source = tariff.Bytes(0, tariff.Size());
    std::copy(source.begin(), source.end(), message.View().Bytes(kTariffOffset, tariff.Size()).begin());

    // Without an answer nothing is copied back, so the caller's record keeps its own data under
    // the preset header.
    if (!SendRequest(0, HR_TARIFF_REQUEST, message.Data(), nullptr)) {
        SetResult(result_code, RC_ERROR);
        return kTariffRecordError;
    }
    CopyReply(message.View(), tariff);
    // Read only after CopyReply; before it these fields hold the presets.
    SetResult(result_code, tariff.I32(tTariffHeader::kReplyCodeOffset));
    return tariff.I32(tTariffHeader::kReplyStatusOffset);
}

}  // namespace

std::int32_t TariffRequest(std::int32_t sub_request, void* tariff_record, std::int32_t parameter,
                           std::int32_t* result_code, std::int64_t tariff_key) {
    const int fit = CheckTariffRecord(tariff_record, tTariffHeader::kSize, result_code);
    if (fit != kTariffRecordFits) return fit;
    try {
        return SendTariffRecord(sub_request, tariff_record, parameter, result_code, tariff_key);
    } catch (...) {
        LogCaughtException("tariff request", sub_request);
        SetResult(result_code, RC_ERROR);
        return kTariffRecordError;
    }
}

std::string RequestTariffErrorText(std::int32_t base_index, std::int32_t error_code) {
    tRequestRecord record(kErrorTextSize);
    record.View().SetI32(kBaseIndexOffset, base_index);
    record.View().SetI32(kErrorCodeOffset, error_code);
    if (!SendRequest(0, HR_GET_TARIFF_ERROR_TEXT, record.Data(), nullptr)) return {};
    return record.View().ReadChars(kErrorTextOffset, kErrorTextCapacity);
}

}  // namespace pt::plugin
