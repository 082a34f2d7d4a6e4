// The ordered duration as the duration mask shows it: "<minutes>м.<seconds>с.", each part
// padded with blanks while it is not filled in.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "src/base/cp1251_literal.h"
#include "src/base/number_parse.h"
#include "src/base/text_trim.h"
#include "src/forms/custom_mtf_form.h"

namespace pt::forms {

namespace {

constexpr std::int32_t kNoDuration = -1;

// A trimmed part: blank counts as 0; anything but a whole number is no value.
std::optional<std::int64_t> DurationPart(std::string_view text) {
    const std::string_view part = base::Trim(text);
    if (part.empty()) return 0;
    std::int32_t value = 0;
    if (!base::TryParseInt32(part, value)) return std::nullopt;
    return value;
}

}  // namespace

std::int32_t TfmCustomMTF::ParseDuration(std::string_view text) {
    const std::string_view minutes_mark = "м."_w1251;
    const std::string_view seconds_mark = "с."_w1251;
    const std::size_t minutes_end = text.find(minutes_mark);
    if (minutes_end == std::string_view::npos) return kNoDuration;
    const std::size_t seconds_begin = minutes_end + minutes_mark.size();
    const std::size_t seconds_end = text.find(seconds_mark, seconds_begin);
    if (seconds_end == std::string_view::npos) return kNoDuration;

    const std::optional<std::int64_t> minutes = DurationPart(text.substr(0, minutes_end));
    const std::optional<std::int64_t> seconds = DurationPart(text.substr(seconds_begin, seconds_end - seconds_begin));
    if (!minutes || !seconds) return kNoDuration;
    // Typed digits cannot overflow the mask, but a text from elsewhere might.
    const std::int64_t total = *minutes * 60 + *seconds;
    if (total < std::numeric_limits<std::int32_t>::min() || total > std::numeric_limits<std::int32_t>::max())
        return kNoDuration;
    return std::int32_t(total);
}

}  // namespace pt::forms
