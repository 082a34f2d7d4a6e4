// Drives the tariff service and session with the scripted test host playing the tariff
// subsystem: the plug-in is started, the clock frozen, and a small owner stands in for the
// blank (its key, error code, zone and local number).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "include/pt_plugin.h"
#include "src/base/date_time.h"
#include "src/base/record_view.h"
#include "src/blank/tariff_owner.h"
#include "src/platform/clock.h"
#include "src/plugin/tariff_record.h"
#include "tests/host/plugin_fixture.h"

namespace pt::blank::testing {

class FakeTariffOwner : public tTariffOwner {
public:
    std::int64_t key = plugin::PackTariffKey(0x00012345, 3);
    std::int32_t error_code = 0;
    std::int32_t input_zone = -1;
    std::string local_number;

    std::int64_t OwnerTariffKey() override { return key; }
    std::int32_t OwnerTariffErrorCode() override { return error_code; }
    std::int32_t OwnerInputZoneId() override { return input_zone; }
    std::string OwnerLocalNumber() override { return local_number; }
};

// 15 March 2024; the clock stands at 10:10:30.6 of that day.
inline const double kDay = base::EncodeDate(2024, 3, 15);
inline constexpr std::int64_t kNowSecondOfDay = 10 * 3600 + 10 * 60 + 30;
inline const double kNow = kDay + (double(kNowSecondOfDay) + 0.6) / 86400.0;

// A date-time of kDay at a whole second, and the middle of a minute of kDay, computed
// from whole numbers so that they are the exact values the roundings must give.
inline double DaySecond(std::int64_t second_of_day) {
    return double(std::int64_t(kDay) * 86400 + second_of_day) / 86400.0;
}
inline double DayMiddleOfMinute(std::int64_t minute_of_day) {
    return (double(std::int64_t(kDay) * 1440 + minute_of_day) + 0.5) / 1440.0;
}
inline const double kNowToSecond = DaySecond(kNowSecondOfDay);

// The bytes a tariff record must have when the host receives it: zero-filled, its Size,
// the sub-request, the fixed parameter, the key and the reply presets (code 1, status 3).
class ExpectedTariffRecord {
public:
    ExpectedTariffRecord(std::size_t size, std::int32_t sub_request, std::int64_t key) : bytes_(size, 0) {
        View().SetI32(0, std::int32_t(size));
        View().SetI32(4, sub_request);
        View().SetI32(12, 2147483647);
        View().SetI64(16, key);
        View().SetI32(24, 1);
        View().SetI32(28, 3);
    }
    base::RecordView View() { return base::RecordView(bytes_.data(), bytes_.size()); }
    // The text's bytes as they are, without a terminator (the zero fill provides it).
    ExpectedTariffRecord& Text(std::size_t offset, std::string_view text) {
        EXPECT_LE(offset + text.size(), bytes_.size());
        std::memcpy(bytes_.data() + offset, text.data(), text.size());
        return *this;
    }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Compares two records byte for byte and names the offsets that differ.
inline ::testing::AssertionResult SameRecord(const std::vector<std::uint8_t>& expected,
                                             const std::vector<std::uint8_t>& actual) {
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << ", expected " << expected.size();
    std::string differences;
    int shown = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == actual[i]) continue;
        if (shown++ < 12)
            differences += " [" + std::to_string(i) + "]=" + std::to_string(actual[i]) + " (expected " +
                           std::to_string(expected[i]) + ")";
    }
    if (shown == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << shown << " bytes differ:" << differences;
}

class BlankTarFixture : public pt::testing::PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        platform::SetTestNow(kNow);
    }
    void TearDown() override { platform::UseSystemClock(); }

    // The tariff records of one sub-request the host received, in order.
    std::vector<pt::testing::TariffCall> CallsOf(std::int32_t sub_request) const {
        std::vector<pt::testing::TariffCall> found;
        for (const auto& call : host.TariffCalls())
            if (call.sub_request == sub_request) found.push_back(call);
        return found;
    }
    // The one record of a sub-request the host received.
    std::vector<std::uint8_t> OnlyRecordOf(std::int32_t sub_request) const {
        const auto calls = CallsOf(sub_request);
        EXPECT_EQ(calls.size(), 1u) << "records of sub-request " << sub_request;
        return calls.empty() ? std::vector<std::uint8_t>{} : calls.back().bytes;
    }

    // The tariff subsystem answers `sub_request` with status 0 after `fill` wrote the reply.
    template <class Fill>
    void Succeed(std::int32_t sub_request, Fill fill) {
        host.OnTariff(sub_request, [fill](const base::RecordView& record) {
            fill(record);
            return pt::testing::TariffReply{0, 0};
        });
    }
    void Succeed(std::int32_t sub_request) {
        Succeed(sub_request, [](const base::RecordView&) {});
    }
    void Fail(std::int32_t sub_request, std::int32_t status = 5, std::int32_t code = 77) {
        host.OnTariff(sub_request,
                      [status, code](const base::RecordView&) { return pt::testing::TariffReply{status, code}; });
    }
    void Unanswered(std::int32_t sub_request) {
        host.OnTariff(sub_request, [](const base::RecordView&) { return pt::testing::TariffReply{0, 0, false}; });
    }

    FakeTariffOwner owner;
};

}  // namespace pt::blank::testing
