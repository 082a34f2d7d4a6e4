#include "src/service/info_field_value.h"

#include <array>
#include <span>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/format.h"
#include "src/base/format_date_time.h"
#include "src/base/format_float.h"
#include "src/base/win1251.h"
#include "src/base/html_text.h"

namespace pt::service {

namespace {

using base::FormatArg;

constexpr double kLastServiceMaxAgeDays = 3650;
constexpr double kCurrencyUnit = 10000;

std::string_view OrDefault(std::string_view format, std::string_view fallback) {
    return format.empty() ? fallback : format;
}

// The format applied to the arguments twice: as they are, and with their texts escaped.
tInfoFieldValue FormatData(std::string_view format, std::span<const FormatArg> args) {
    tInfoFieldValue value;
    value.Text = base::Format(format, args);
    bool escape = false;
    for (const FormatArg& arg : args) escape = escape || (arg.IsText() && base::NeedsHtmlEscape(arg.AsText()));
    if (!escape) {
        value.Html = value.Text;
        return value;
    }
    std::vector<FormatArg> escaped;
    escaped.reserve(args.size());
    for (const FormatArg& arg : args) escaped.push_back(arg.IsText() ? FormatArg(base::EscapeHtmlText(arg.AsText())) : arg);
    value.Html = base::Format(format, escaped);
    return value;
}

template <class... A>
tInfoFieldValue FormatData(std::string_view format, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    return FormatData(format, std::span<const FormatArg>(list));
}

// Digits and the locale's separators only: nothing of the data needs escaping.
tInfoFieldValue Number(std::string text) { return {text, text}; }

tInfoFieldValue Amount(std::string_view format, std::int64_t units) {
    return Number(base::FormatFloat(OrDefault(format, "0.00"), double(units) / kCurrencyUnit));
}

bool LastServiceMissing(const tAccountInfoFields& info, double now) {
    return !info.HasLastService || IsLastServiceTooOld(info.LastServiceTime, now);
}

tInfoFieldValue AccountStatus(std::string_view format, const tInfoPanelInputs& in) {
    format = OrDefault(format, "%s");
    switch (in.AccountState) {
        case 2: return FormatData(format, "АКТИВЕН"_w1251);
        case 1: return FormatData(format, "ПРОСМОТР"_w1251);
        default: return {};
    }
}

tInfoFieldValue AccountType(std::string_view format, const tAccountInfoFields& info) {
    format = OrDefault(format, "%s");
    switch (info.AccountType) {
        case kAccountDebit: return FormatData(format, "ДЕБЕТ"_w1251);
        case kAccountCredit: return FormatData(format, "КРЕДИТ"_w1251);
        case kAccountUnlimited: return FormatData(format, "БЕЗЛИМИТ"_w1251);
        // An unknown type shows its number whatever the template asked for (the literal is
        // split so that "??(" is not read as a trigraph).
        default: return FormatData("???" "(%2d)", info.AccountType);
    }
}

tInfoFieldValue LastServiceTime(std::string_view format, const tAccountInfoFields& info) {
    return Number(base::FormatDateTime(OrDefault(format, "DD.MM.YYYY в HH:NN"_w1251), info.LastServiceTime));
}

tInfoFieldValue LastServiceType(std::string_view format, const tAccountInfoFields& info) {
    format = OrDefault(format, "%1:s");
    switch (info.LastServiceType) {
        case kLastServiceAutomatic:
            return FormatData(format, "автоматика"_w1251, "автоматике"_w1251, kLastServiceAutomatic);
        case kLastServiceOrder: return FormatData(format, "заказа"_w1251, "заказу"_w1251, kLastServiceOrder);
        default: return {};
    }
}

tInfoFieldValue LastServiceCurrency(std::string_view format, const tAccountInfoFields& info,
                                    const tInfoPanelInputs& in) {
    const std::int32_t id = info.LastServiceCurrencyId;
    const std::string name = in.CurrencyName ? base::LowerCase(in.CurrencyName(id)) : std::string();
    return FormatData(OrDefault(format, "%s"), name, id);
}

// The values that read the account information record.
tInfoFieldValue RecordValue(std::string_view upper_name, std::string_view format, const tAccountInfoFields& info,
                            const tInfoPanelInputs& in) {
    if (upper_name == "ACCOUNT_TYPE") return AccountType(format, info);
    if (upper_name == "ACCOUNT_SUMM") return Amount(format, info.Balance);
    const bool last_service = upper_name == "LASTSERV_TIME" || upper_name == "LASTSERV_TYPE" ||
                              upper_name == "LASTSERV_PAY" || upper_name == "LASTSERV_CURR";
    if (!last_service) return {};
    if (LastServiceMissing(info, in.Now)) return {std::string(kNoData), std::string(kNoData)};
    if (upper_name == "LASTSERV_TIME") return LastServiceTime(format, info);
    if (upper_name == "LASTSERV_TYPE") return LastServiceType(format, info);
    if (upper_name == "LASTSERV_PAY") return Amount(format, info.LastServicePayment);
    return LastServiceCurrency(format, info, in);
}

}  // namespace

bool IsLastServiceTooOld(double time, double now) { return now - kLastServiceMaxAgeDays >= time; }

tInfoFieldValue GetInfoFieldValue(std::string_view name, std::string_view format, const tInfoPanelInputs& inputs) {
    const std::string upper = base::UpperCase(name);
    if (upper == "ACCOUNT_STATUS") return AccountStatus(format, inputs);
    if (upper == "ACCOUNT_CURRENCY")
        return FormatData(OrDefault(format, "%s"), inputs.AccountCurrencyName, inputs.AccountCurrencyId);
    if (!inputs.AccountInfo) return {};
    return RecordValue(upper, format, *inputs.AccountInfo, inputs);
}

}  // namespace pt::service
