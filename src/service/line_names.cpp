/*
 * Compares a channel's description texts with fixed words. The tests on a channel request one
 * description item from the host and hand the text to the matching word test, so both forms share
 * one set of words. Nothing is cached: each question about a channel is a new request.
 */
#include "src/service/line_names.h"

#include <string>

#include "include/pt_plugin.h"
#include "src/base/cp1251_literal.h"
#include "src/plugin/host_requests.h"

namespace pt::service {

namespace {

// The channel's description item tested by `test`; false when the host does not answer.
bool ChannelItemIs(std::int32_t channel, std::int32_t kind, bool (*test)(std::string_view)) {
    std::string text;
    // The word test runs only on an answered request, so a leftover or empty text is never
    // compared.
    return plugin::RequestChannelInfo(channel, kind, text) && test(text);
}

}  // namespace

bool IsTrunkLineType(std::string_view line_type) {
    return line_type == "ПА"_w1251 || line_type == "МГЛ"_w1251 || line_type == "АДАСЭ(д)"_w1251;
}

bool IsSLMLineType(std::string_view line_type) { return line_type == "СЛМ"_w1251; }

bool IsOutgoingDirection(std::string_view direction) { return direction == "исход"_w1251; }

bool IsIncomingDirection(std::string_view direction) { return direction == "входящ"_w1251; }

bool IsTrunkLine(std::int32_t channel) {
    return ChannelItemIs(channel, HR_CHANNEL_INFO_LINE_TYPE, IsTrunkLineType);
}

bool IsSLMLine(std::int32_t channel) { return ChannelItemIs(channel, HR_CHANNEL_INFO_LINE_TYPE, IsSLMLineType); }

bool IsOutgoingLine(std::int32_t channel) {
    return ChannelItemIs(channel, HR_CHANNEL_INFO_DIRECTION, IsOutgoingDirection);
}

}  // namespace pt::service
