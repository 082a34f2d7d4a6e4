// Side B's tariff service while the blank asks the host about it (execution tariffing at
// blank event 25, a connecting call B): the host may act in the meantime, with a nested
// message or by letting the operator give a command in the form, and neither may free the
// service under the operation that is using it. The nested change is refused; the side is
// started once and closed once. A use of freed memory fails this under the sanitizers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "src/blank/blank_tar_service.h"
#include "src/ui/application.h"
#include "tests/forms/service_mtf_form_fixture.h"

namespace pt::forms::test {
namespace {

using service::testing::kCallB;

class ServiceFormSideBNested : public ServiceFormTest {
protected:
    void SetUp() override {
        ServiceFormTest::SetUp();
        call_a.present = true;
        call_a.number = "1234";
        call_b.present = true;
        call_b.number = "5559";
    }

    std::size_t ClosesOf(std::int32_t service_id) const {
        std::size_t count = 0;
        for (const auto& call : TariffCallsOf(TR_CLOSE_SERVICE))
            if (call.View().I32(48) == service_id) ++count;
        return count;
    }
    Reply SendCall(pt_handle reference, std::int32_t code, pt_handle call) {
        return SendInt(reference, code, std::int32_t(call));
    }
};

TEST_F(ServiceFormSideBNested, SideBIsNotFreedUnderTheOperationThatAsksTheHostAboutIt) {
    struct Operation {
        const char* name;
        // Brings side B to where the operation asks the host about it, then runs it.
        std::function<void(pt_handle)> run;
    };
    struct Nested {
        const char* name;
        // What the host does from inside the request; whether it was refused.
        std::function<bool(pt_handle)> act;
    };
    const Operation operations[] = {
        {"event 25",
         [this](pt_handle reference) {
             ASSERT_TRUE(Send(reference, PM_EVENT_21).result);
             ASSERT_NE(BlankOf(reference)->SideBTariff, nullptr);
             ASSERT_TRUE(Send(reference, PM_EVENT_25).result);
         }},
        {"call B connected",
         [this](pt_handle reference) {
             SetTalkDuration(reference, 30);
             ASSERT_TRUE(SendCall(reference, PM_CALL_CONNECTED, kCallB).result);
         }},
    };
    const Nested nestings[] = {
        {"call B detached", [this](pt_handle reference) {
             return SendCall(reference, PM_CALL_DETACHED, kCallB).code == RC_NO_OBJECT;
         }},
        {"the operator annuls", [this](pt_handle) {
             // The operator confirms the annulment if asked.
             ui::Application& app = Form().GetApplication();
             app.Post([&app] {
                 if (!app.ModalForms().empty()) Operator().AnswerModal("OK");
             });
             Operator().ChooseMenuItem("fmServiceMTF.miAnnulate");
             return host.RequestsOf(HR_ANNUL_BLANK).empty();
         }},
    };
    for (const Operation& operation : operations) {
        for (const Nested& nested : nestings) {
            SCOPED_TRACE(std::string(operation.name) + ", " + nested.name);
            const pt_handle reference = CreateAndShow();
            service::tServiceMTF* blank = BlankOf(reference);
            ASSERT_NE(blank, nullptr);
            blank->DestPhones = "5551";
            host.ClearRecords();
            bool refused = false;
            int ran = 0;
            host.NestBeforeTariff(TR_START_SERVICE, [&] {
                ++ran;
                refused = nested.act(reference);
            });

            operation.run(reference);

            ASSERT_EQ(ran, 1);
            EXPECT_TRUE(refused);
            ASSERT_NE(blank->SideBTariff, nullptr);
            const std::int32_t side_b = blank->SideBTariff->GetServiceId();
            EXPECT_NE(blank->SideBTariff->GetState(), blank::tBlankTarService::kOpened) << "started";
            EXPECT_EQ(ClosesOf(side_b), 0u);

            // Afterwards the side ends once, as the host says.
            ASSERT_TRUE(SendCall(reference, PM_CALL_DETACHED, kCallB).result);
            EXPECT_EQ(blank->SideBTariff, nullptr);
            EXPECT_EQ(ClosesOf(side_b), 1u);
            Form().GetApplication().ProcessMessages();
            ASSERT_TRUE(Send(reference, PM_DESTROY_OBJECT).result);
        }
    }
}

}  // namespace
}  // namespace pt::forms::test
