// The real plug-in in-process (the service blank with its form, as the module registers
// them), hosted by the scripted test host, whose every request is answered by the embedded
// exchange. The plug-in's clock and the exchange's stand at kNow.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "include/pt_plugin.h"
#include "src/base/date_time.h"
#include "src/platform/clock.h"
#include "tests/host/test_host.h"
#include "tools/pt-host/exchange/embedded_exchange.h"

namespace pt::host::testing {

using pt::testing::Message;
using pt::testing::Reply;
using pt::testing::TestHost;

// 15 March 2024 10:10:30.
inline const double kNow = base::EncodeDateTime({2024, 3, 15, 10, 10, 30, 0});

// Every request code a module may send.
std::vector<std::int32_t> AllRequestCodes();

class ExchangeOrder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The value of a key, or a note that it is unknown.
    std::string Get(std::string_view key) const;
    void Set(std::string_view key, std::string_view value);

    // A blank the host made (its host blank, session and key) restored from `record_text`.
    pt_handle CreateBlank(pt_handle host_blank, std::string_view record_text);
    // The record text of a typed order without a host counterpart, with extra lines.
    std::string TypedOrder(std::string_view extra_lines);
    std::string BlankText(pt_handle reference);

    Reply Blank(std::int32_t code);
    Reply BlankInt(std::int32_t code, std::uint32_t value);
    bool Ask(std::int32_t code);  // a boolean answer at 9
    void SetTalkDuration(std::int32_t seconds);
    void Tick(std::int32_t talk_seconds);

    // The sub-requests of the tariff records the plug-in sent, in order.
    std::vector<std::int32_t> SubRequests() const;
    std::size_t CountOf(std::int32_t code) const { return host.RequestsOf(code).size(); }

    // Stored order taken by the operator with call A, executed by the exchange: call B
    // connected, events 21 and 25.
    void TakeAndExecute(std::string_view notes);

    EmbeddedExchange exchange;
    TestHost host;
    pt_handle host_blank = 0;
    pt_handle reference = 0;
};

}  // namespace pt::host::testing
