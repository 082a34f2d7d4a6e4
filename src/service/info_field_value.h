// The values of the account panel's placeholders: which name shows what, in which default
// format, and what counts as no data.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "src/service/account_info.h"

namespace pt::service {

// One placeholder's value in both of its uses.
struct tInfoFieldValue {
    std::string Text;  // plain, as InfoFieldValues and the record text keep it
    std::string Html;  // for the page: the data escaped, the format's own text as written
};

// What the values are computed from: the blank's answers at the moment of the build.
struct tInfoPanelInputs {
    std::uint8_t AccountState = 0;                   // 0 not authorised, 1 view only, 2 active
    std::optional<tAccountInfoFields> AccountInfo;   // the session's copy; nothing without access
    std::string AccountCurrencyName;                 // GetAccountCurrencyName
    std::int32_t AccountCurrencyId = -1;             // GetAccountCurrencyID
    std::function<std::string(std::int32_t id)> CurrencyName;  // empty when unknown; may be unset
    double Now = 0;                                  // the current date-time
};

// What shows in place of a last service that is not there.
inline constexpr std::string_view kNoData = "---";

// A last-service time counts as no data when it lies 3650 days or more before now; an
// unset time of 0 falls under that too.
bool IsLastServiceTooOld(double time, double now);

// The value of placeholder `name` (any letter case) with `format` (empty: the name's
// default). An unknown name, or one whose data is not available, gives empty values.
// Throws when the format does not fit its arguments (base::FormatError) or the date-time
// is out of range (base::ConvertError); the panel shows such a value as empty.
tInfoFieldValue GetInfoFieldValue(std::string_view name, std::string_view format, const tInfoPanelInputs& inputs);

}  // namespace pt::service
