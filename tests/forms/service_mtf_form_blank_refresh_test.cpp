// The shown blank refreshing the form on its own, because of a host event (a call attached
// or changed, an event message): the form is reloaded from the blank, so what the operator
// typed and had not stored yet has to reach the blank first, or it is gone from both.
#include <cstdint>
#include <string>

#include "tests/forms/service_mtf_form_fixture.h"

namespace pt::forms::test {
namespace {

using service::testing::kCallA;
using service::testing::kCallB;

class ServiceFormBlankRefresh : public ServiceFormTest {
protected:
    void SetUp() override {
        ServiceFormTest::SetUp();
        input_zone = 2;
        call_a.present = true;
        call_a.flag = true;  // a detached call A with the flag identifies the blank again
        call_a.number = "1234";
        call_b.present = true;
        call_b.number = "5559";
    }

    struct Event {
        const char* name;
        std::int32_t code;
        pt_handle call;  // 0: a message without a record
    };

    Reply SendEvent(pt_handle reference, const Event& event) {
        if (event.call == 0) return Send(reference, event.code);
        Message m(17);
        m.I32(9, std::int32_t(event.call));
        return Send(reference, event.code, m);
    }
};

TEST_F(ServiceFormBlankRefresh, WhatTheOperatorTypedSurvivesARefreshTheBlankStarts) {
    const Event events[] = {
        {"call B attached", PM_CALL_ATTACHED, kCallB},
        {"call A attached", PM_CALL_ATTACHED, kCallA},
        {"call A changed", PM_CALL_CHANGED, kCallA},
        {"call A detached", PM_CALL_DETACHED, kCallA},
        {"event 2C", PM_EVENT_2C, 0},
    };
    for (const Event& event : events) {
        SCOPED_TRACE(event.name);
        const pt_handle reference = CreateAndShow();
        service::tServiceMTF* blank = BlankOf(reference);
        ASSERT_NE(blank, nullptr);
        // Each identification moves the blank to another zone: the blank refreshes the form.
        host.OnTariff(TR_IDENTIFY, [this](const base::RecordView& r) {
            input_zone = *input_zone == 2 ? 5 : 2;
            r.SetI32(182, *input_zone);
            return pt::testing::TariffReply{};
        });

        Operator().Select("tbsPages", 1);  // the memo's page
        Operator().Focus("mmNotes");
        Operator().Type("typed");
        ASSERT_EQ(See("mmNotes").text, "typed");
        ASSERT_TRUE(blank->Notes.empty()) << "nothing stored yet";

        ASSERT_TRUE(SendEvent(reference, event).result);

        EXPECT_EQ(See("mmNotes").text, "typed");
        EXPECT_EQ(blank->Notes, "typed");
        EXPECT_NE(SavedText(reference).find("typed"), std::string::npos) << "the stored record keeps it";
        ASSERT_TRUE(Send(reference, PM_DESTROY_OBJECT).result);
    }
}

}  // namespace
}  // namespace pt::forms::test
