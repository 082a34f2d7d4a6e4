// The blank's error text tells about the tariff step that failed, and only that one: a
// step that succeeds after a failed one leaves nothing to show, and a successful close or
// price query leaves no tariff error text behind. The host's tariff error text is always
// there to be asked for (as a real host keeps its last error), so only the blank's own
// bookkeeping can keep it out.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "src/blank/blank_tar_service.h"
#include "tests/service/tariffed_blank_fixture.h"

namespace pt::service::testing {
namespace {

using blank::tBlankTarService;

class StaleErrorTest : public TariffedBlankTest {
protected:
    void SetUp() override {
        TariffedBlankTest::SetUp();
        tariff.error_text = "refused";
    }
};

TEST_F(StaleErrorTest, AnOpenAfterARefusedOneShowsNoError) {
    ShowBlank(reference);
    struct Side {
        const char* name;
        pt_handle call;
        std::unique_ptr<tBlankTarService> tServiceMTF::*service;
    };
    for (const Side& side : {Side{"A", kCallA, &tServiceMTF::SideATariff}, Side{"B", kCallB, &tServiceMTF::SideBTariff}}) {
        SCOPED_TRACE(side.name);
        host.ClearRecords();
        tariff.open_status = 2;
        EXPECT_FALSE(Connect(side.call));
        EXPECT_EQ(blank->ErrorText, "refused");
        EXPECT_EQ(DisplayTexts(), std::vector<std::string>{"refused"});

        host.ClearRecords();
        tariff.open_status = 0;
        EXPECT_TRUE(Connect(side.call));
        EXPECT_NE((*blank).*side.service, nullptr);
        EXPECT_TRUE(blank->ErrorText.empty()) << blank->ErrorText;
        EXPECT_TRUE(DisplayTexts().empty()) << "the earlier refusal is not shown again";
    }
}

TEST_F(StaleErrorTest, ARefusedStepThenASuccessfulOneLeavesNoTariffText) {
    SetTalkDuration(reference, 30);
    struct Step {
        const char* name;
        std::int32_t FakeTariff::*status;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"side B closed", &FakeTariff::close_status,
         [this] {
             ASSERT_TRUE(Connect(kCallB));
             CallNotice(PM_CALL_DETACHED, kCallB);
             ASSERT_EQ(blank->SideBTariff, nullptr);
         }},
        {"side A cancelled", &FakeTariff::close_status,
         [this] {
             call_b.present = false;
             Send0(PM_EVENT_21);
             ASSERT_NE(blank->SideATariff, nullptr);
             blank->CancelSideATariff(33);
             call_b.present = true;
         }},
        {"services price", &FakeTariff::services_price_status, [this] { EXPECT_TRUE(blank->QueryServicesPrice()); }},
        {"call price", &FakeTariff::call_price_status,
         [this] {
             tariff.call_price = 1000;
             std::int32_t code = 0;
             blank->GetCallPrice(1, "N1", &code, kNow);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        tariff.*step.status = 2;
        blank->ErrorText.clear();
        step.act();
        EXPECT_EQ(blank->ErrorText, "refused") << "a refused step tells why";

        tariff.*step.status = 0;
        blank->ErrorText = "refused";  // what the refused step left
        step.act();
        EXPECT_TRUE(blank->ErrorText.empty()) << blank->ErrorText;
    }
}

TEST_F(StaleErrorTest, ARatingAfterARefusedOneClearsTheReason) {
    SetTalkDuration(reference, 30);
    ASSERT_TRUE(Connect(kCallB));
    ASSERT_NE(blank->SideBTariff, nullptr);

    tariff.rate_status = 2;
    SetTalkDuration(reference, 40);
    blank->OnSideBCallEnd(31);
    EXPECT_EQ(blank->ErrorText, "refused");

    tariff.rate_status = 0;
    SetTalkDuration(reference, 50);
    blank->OnSideBCallEnd(31);
    EXPECT_TRUE(blank->ErrorText.empty()) << blank->ErrorText;
}

}  // namespace
}  // namespace pt::service::testing
