// A live service blank with both calls present, two destination phones and two service
// notes: what the tariff sides' suites start from. Calls A and B are on channels 3 and 9;
// call A's own dial entry makes its number the local phone.
#pragma once

#include <cstdint>
#include <ios>
#include <string>

#include "tests/service/service_fixture.h"

namespace pt::service::testing {

inline constexpr double kSecond = 1.0 / 86400.0;
// Times the blank sends to the second or to the middle of the minute; the clock's
// millisecond resolution is all the rounding may leave.
inline constexpr double kTimeTolerance = kSecond / 1000.0;

class TariffedBlankTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        reference = CreateBlank();
        blank = BlankOf(reference);
        ASSERT_NE(blank, nullptr);
        call_a.present = true;
        call_a.channel = 3;
        call_a.number = "1234";
        call_a.dial_entry = plugin::tDialAddress::Default();
        call_b.present = true;
        call_b.channel = 9;
        call_b.number = "5559";
        blank->DestPhones = "5551,5552";
        blank->ServNotes = "N1,N2";
        host.ClearRecords();
    }

    // PM_CALL_CONNECTED for a call; the blank's answer.
    bool Connect(pt_handle call) {
        const Reply reply = SendInt(reference, PM_CALL_CONNECTED, std::int32_t(call));
        EXPECT_TRUE(reply.result);
        return reply.record.View().I32(9) != 0;
    }
    // A blank message without a record.
    void Send0(std::int32_t code) { EXPECT_TRUE(Send(reference, code).result) << std::hex << code; }
    // A blank message naming a call.
    void CallNotice(std::int32_t code, pt_handle call) {
        EXPECT_TRUE(SendInt(reference, code, std::int32_t(call)).result) << std::hex << code;
    }

    pt_handle reference = 0;
    tServiceMTF* blank = nullptr;
};

}  // namespace pt::service::testing
