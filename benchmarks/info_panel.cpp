// The account panel is rebuilt on every authorisation and every creation of a blank with an
// authorised account, and a blank loaded from its record text rebuilds it from the stored
// values whenever the host asks for its display text: both must take microseconds.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "src/base/cp1251_literal.h"
#include "src/base/date_time.h"
#include "src/base/string_list.h"
#include "src/platform/resources.h"
#include "src/service/info_field_value.h"
#include "src/service/info_panel.h"
#include "src/service/info_template.h"

namespace {

using pt::base::operator""_w1251;
using pt::service::tInfoFieldValue;
using pt::service::tInfoPanelInputs;

std::string_view ServiceTemplate() {
    const auto resource = pt::platform::FindResource("TEMPLATE_HTML_1024", "PT_SERVICE_NFO");
    if (!resource) std::abort();
    return *resource;
}

// An active credit account with a last service, as the blank hands it over.
tInfoPanelInputs Inputs() {
    tInfoPanelInputs in;
    in.AccountState = 2;
    in.AccountCurrencyName = std::string("рубль"_w1251);
    in.AccountCurrencyId = 643;
    in.CurrencyName = [](std::int32_t) { return std::string("РУБЛЬ"_w1251); };
    in.Now = pt::base::EncodeDate(2024, 5, 10);
    pt::service::tAccountInfoFields info;
    info.Balance = 123'456'789;
    info.CurrencyId = 643;
    info.AccountType = pt::service::kAccountCredit;
    info.HasLastService = true;
    info.LastServiceType = pt::service::kLastServiceOrder;
    info.LastServiceTime = pt::base::EncodeDate(2024, 4, 1);
    info.LastServicePayment = 55'000;
    info.LastServiceCurrencyId = 643;
    in.AccountInfo = info;
    return in;
}

void Build(benchmark::State& state, std::string_view text) {
    const tInfoPanelInputs in = Inputs();
    const pt::service::tInfoValueLookup lookup = [&](std::string_view name, std::string_view format) {
        return pt::service::GetInfoFieldValue(name, format, in);
    };
    pt::base::StringList values;
    for (auto _ : state) {
        std::string page = pt::service::FillInfoTemplate(text, lookup, values);
        benchmark::DoNotOptimize(page.data());
    }
}

void BuildServicePanel(benchmark::State& state) { Build(state, ServiceTemplate()); }

void BuildDefaultPanel(benchmark::State& state) { Build(state, pt::service::GetDefaultInfoTemplate()); }

void ServicePanelFromValues(benchmark::State& state) {
    const std::string_view text = ServiceTemplate();
    const tInfoPanelInputs in = Inputs();
    pt::base::StringList values;
    pt::service::FillInfoTemplate(
        text, [&](std::string_view name, std::string_view format) { return GetInfoFieldValue(name, format, in); },
        values);
    for (auto _ : state) {
        std::string page = pt::service::FillInfoTemplateFromValues(text, values);
        benchmark::DoNotOptimize(page.data());
    }
}

}  // namespace

BENCHMARK(BuildServicePanel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildDefaultPanel)->Unit(benchmark::kMicrosecond);
BENCHMARK(ServicePanelFromValues)->Unit(benchmark::kMicrosecond);
