// The service blank's stored data as the host moves it (the record text as raw bytes) and
// the named fields it adds to the host's blank texts.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "src/base/format.h"
#include "src/base/win1251.h"
#include "src/blank/macro_value.h"
#include "src/service/service_mtf.h"

namespace pt::service {

namespace {

constexpr std::string_view kTextFormat = "%s";

std::string_view FormatOr(std::string_view format, std::string_view def) { return format.empty() ? def : format; }

std::int32_t LengthOf(const std::string& text) {
    return std::int32_t(std::min<std::size_t>(text.size(), std::size_t(std::numeric_limits<std::int32_t>::max())));
}

}  // namespace

bool tServiceMTF::SaveData(std::span<std::uint8_t> buffer, std::int32_t& length, std::int32_t* /*result_code*/) {
    const std::string text = SaveToText();
    // The room is what the caller says and what the buffer really has, whichever is less.
    const bool fits = buffer.data() != nullptr && length >= 0 && text.size() <= std::size_t(length) &&
                      text.size() <= buffer.size();
    length = LengthOf(text);
    if (!fits) return false;
    try {
        std::copy(text.begin(), text.end(), buffer.begin());
    } catch (...) {
        return false;
    }
    return true;
}

bool tServiceMTF::LoadData(std::span<const std::uint8_t> data, std::int32_t* /*result_code*/) {
    if (data.data() != nullptr && !data.empty()) LoadFromText(std::string(data.begin(), data.end()));
    return true;
}

std::string tServiceMTF::ExpandMacro(std::int32_t argument, const std::string& name, const base::RecordView* value,
                                     std::string_view format) {
    const std::string key = base::UpperCase(name);
    std::string text;
    if (key == "INPUTZONE") {
        const std::string zone = CurrentInputZoneName();
        const std::int32_t id = CurrentInputZoneId();
        text = base::Format(FormatOr(format, kTextFormat), zone, id);
    } else if (key == "SERVNOTES") {
        text = base::Format(FormatOr(format, kTextFormat), ServNotes);
    } else if (key == "ACCOUNTCURR") {
        const std::string currency = GetAccountCurrencyName();
        const std::int32_t id = GetAccountCurrencyID();
        text = base::Format(FormatOr(format, kTextFormat), currency, id);
    } else {
        return tRMTBlank::ExpandMacro(argument, name, value, format);
    }
    blank::tMacroValue(value).WriteText(text);
    return text;
}

}  // namespace pt::service
