// The account panel of a live service blank is rebuilt on every authorisation and every
// time a blank with an authorised account is created or taken: the tariff subsystem is
// asked for the account information once and the service template is filled. The test
// host stands in for the exchange and answers at once, so the figure is the plug-in's own
// share (the host's recording of each request included). The stored blank's display text
// is the page rebuilt from its saved values without asking anything.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "include/pt_plugin.h"
#include "src/base/cp1251_literal.h"
#include "src/base/date_time.h"
#include "src/base/record_view.h"
#include "src/platform/resources.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/plugin/tariff_record.h"
#include "src/service/service_mtf.h"
#include "tests/host/test_host.h"

namespace {

using pt::base::operator""_w1251;
using pt::testing::Message;
using pt::testing::TariffReply;
using pt::testing::TestHost;

constexpr pt_handle kHostHandle = 0x0B01;
constexpr pt_handle kSession = 0x5E55;
constexpr std::int32_t kKeyId = 0x12345;
constexpr std::int32_t kKeyBase = 3;
// The host's records grow with every request; they are dropped now and then.
constexpr std::int64_t kRecordsKept = 1024;

std::string ServiceTemplate() {
    const auto resource = pt::platform::FindResource("TEMPLATE_HTML_1024", "PT_SERVICE_NFO");
    if (!resource) std::abort();
    return std::string(*resource);
}

// The plug-in started with the service blank and one live blank with active access to a
// credit account holding 123 456.7890 roubles, with a recent last service.
class Plugin {
public:
    Plugin() {
        pt::plugin::RegisterPlugin(&pt::service::ServiceMTFClass(), nullptr, nullptr, nullptr, nullptr);
        AnswerTheExchange();
        host_.Initialize();
        Message create(37);
        create.U32(9, kHostHandle).U32(13, kSession).I32(17, kKeyId).I32(21, kKeyBase);
        const pt_handle reference = host_.Send(0, PM_CREATE_BLANK, create).record.View().U32(33);
        pt::plugin::tObjectManager* manager = pt::plugin::GetObjectManager();
        blank_ = manager ? dynamic_cast<pt::service::tServiceMTF*>(manager->FindObject(reference)) : nullptr;
        if (!blank_ || !blank_->RequestAccountAccess(0, nullptr)) std::abort();
        // This program is not the module, so the module's own resource is put in place.
        blank_->InfoTemplate = ServiceTemplate();
        host_.ClearRecords();
    }
    ~Plugin() {
        host_.Finalize();
        pt::plugin::RegisterPlugin(nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    pt::service::tServiceMTF& Blank() { return *blank_; }
    TestHost& Host() { return host_; }

private:
    void AnswerTheExchange() {
        host_.On(HR_GET_TARIFF_KEY, [](pt_handle handle, const pt::base::RecordView& r) {
            if (handle != kHostHandle) return false;
            r.SetI64(13, pt::plugin::PackTariffKey(kKeyId, kKeyBase));
            return true;
        });
        host_.On(HR_GET_HOST_VALUE, [](pt_handle, const pt::base::RecordView& r) {
            r.SetI32(17, 42);
            return true;
        });
        host_.OnTariff(TR_ACCOUNT_ACCESS, [](const pt::base::RecordView&) { return TariffReply{}; });
        host_.OnTariff(TR_LIST_CURRENCIES, [](const pt::base::RecordView& r) {
            r.SetI32(32, 2);
            r.SetI32(56 + 4, 1);
            r.WriteChars(56 + 8, 33, "Рубль"_w1251);
            r.SetI32(56 + 45 + 4, 2);
            r.WriteChars(56 + 45 + 8, 33, "Доллар"_w1251);
            return TariffReply{};
        });
        host_.OnTariff(TR_ACCOUNT_INFO, [](const pt::base::RecordView& r) {
            r.SetI64(52, 1'234'567'890);
            r.SetI32(60, 1);
            r.SetI32(64, 1);
            r.SetU8(68, 1);
            r.SetI32(73, 12);
            r.SetF64(77, pt::base::EncodeDate(2024, 3, 1));
            r.SetI64(85, 55'000);
            r.SetI32(93, 1);
            return TariffReply{};
        });
    }

    TestHost host_;
    pt::service::tServiceMTF* blank_ = nullptr;
};

void BuildServicePanelOfALiveBlank(benchmark::State& state) {
    Plugin plugin;
    pt::service::tServiceMTF& blank = plugin.Blank();
    std::int64_t built = 0;
    for (auto _ : state) {
        std::string page = blank.BuildInfoPanel();
        benchmark::DoNotOptimize(page.data());
        if (++built % kRecordsKept == 0) plugin.Host().ClearRecords();
    }
    if (blank.InfoPanelHtml.empty() || blank.InfoFieldValues->Count() != 4)
        state.SkipWithError("the panel was not built");
}
BENCHMARK(BuildServicePanelOfALiveBlank)->Unit(benchmark::kMicrosecond);

void DisplayTextOfAStoredBlank(benchmark::State& state) {
    Plugin plugin;
    plugin.Blank().BuildInfoPanel();
    const std::string text = plugin.Blank().SaveToText();
    const std::unique_ptr<pt::plugin::tPluginBlank> made = pt::service::ServiceMTFClass().Create(0, 0, -1, -1);
    auto* stored = dynamic_cast<pt::service::tServiceMTF*>(made.get());
    if (!stored) std::abort();
    stored->InfoTemplate = ServiceTemplate();
    stored->LoadFromText(text);
    for (auto _ : state) {
        std::string page = stored->GetDisplayText();
        benchmark::DoNotOptimize(page.data());
    }
    if (stored->GetDisplayText() != plugin.Blank().InfoPanelHtml) state.SkipWithError("another page");
}
BENCHMARK(DisplayTextOfAStoredBlank)->Unit(benchmark::kMicrosecond);

}  // namespace
