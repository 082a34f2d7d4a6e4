// The service blank's account panel: its template, the page built from the tariff
// subsystem's account information, and the display text of a blank without a host blank.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "src/base/string_list.h"
#include "src/base/text_trim.h"
#include "src/blank/blank_tar_service.h"
#include "src/blank/blank_tar_session.h"
#include "src/blank/session_tariff_records.h"
#include "src/platform/clock.h"
#include "src/platform/paths.h"
#include "src/platform/screen.h"
#include "src/plugin/tariff_record.h"
#include "src/service/account_info.h"
#include "src/service/info_field_value.h"
#include "src/service/info_panel.h"
#include "src/service/info_template.h"
#include "src/service/service_mtf.h"

namespace pt::service {

namespace {

constexpr std::size_t kAccountCurrencyOffset = 60;

// What the placeholders are computed from, as the blank answers now.
tInfoPanelInputs PanelInputs(tServiceMTF& blank) {
    tInfoPanelInputs inputs;
    inputs.AccountState = blank.GetAccountState();
    if (const blank::tBlankTarSession* session = blank.TariffSession.get())
        inputs.AccountInfo = ReadAccountInfo(session->GetAccountInfo());
    inputs.AccountCurrencyName = blank.GetAccountCurrencyName();
    inputs.AccountCurrencyId = blank.GetAccountCurrencyID();
    inputs.CurrencyName = [&blank](std::int32_t id) { return blank.CurrencyName(id); };
    inputs.Now = platform::Now();
    return inputs;
}

std::string ModulePathOrEmpty() {
    try {
        return platform::ModulePath();
    } catch (...) {
        // No path: no file and no resource to look for.
        return {};
    }
}

}  // namespace

std::string tServiceMTF::LoadInfoTemplate() {
    std::string text = ReadInfoTemplate(ModulePathOrEmpty(), platform::GetScreenMetrics().width);
    if (base::Trim(text).empty()) return GetDefaultInfoTemplate();
    return text;
}

std::string tServiceMTF::GetDefaultInfoTemplate() { return std::string(service::GetDefaultInfoTemplate()); }

std::string tServiceMTF::BuildInfoPanel() {
    std::string page;
    InfoFieldValues->Clear();
    std::array<std::uint8_t, blank::kAccountInfoSize> record{};
    plugin::InitTariffRecord(record.data(), std::uint32_t(record.size()));
    if (TariffSession && TariffSession->LoadAccountInfo(record.data())) {
        AccountCurrID = base::RecordView(record.data(), record.size()).I32(kAccountCurrencyOffset);
        AccountCurrName = CurrencyName(AccountCurrID);
        // The inputs are taken once for the whole page. The page gets each value with its
        // data escaped for HTML; GetInfoFieldValue answers the same value as plain text.
        const tInfoPanelInputs inputs = PanelInputs(*this);
        page = FillInfoTemplate(
            InfoTemplate,
            [&inputs](std::string_view name, std::string_view format) {
                return service::GetInfoFieldValue(name, format, inputs);
            },
            *InfoFieldValues);
    }
    InfoPanelHtml = page;
    return page;
}

std::string tServiceMTF::GetInfoFieldValue(const std::string& name, const std::string& format) {
    return service::GetInfoFieldValue(name, format, PanelInputs(*this)).Text;
}

std::string tServiceMTF::GetDisplayText() {
    if (Handle != 0) return tRMTBlank::GetDisplayText();
    if (!InfoPanelHtml.empty()) return InfoPanelHtml;
    // A blank loaded from its record text shows the values saved with it; nothing is asked.
    return FillInfoTemplateFromValues(InfoTemplate, *InfoFieldValues);
}

}  // namespace pt::service
