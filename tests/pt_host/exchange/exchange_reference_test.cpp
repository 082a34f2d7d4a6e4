// `pt-host exchange`: every request and tariff sub-request of the protocol table has its
// behaviour written once, and nothing is written for a code the table lacks.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <utility>

#include "tools/pt-host/exchange/exchange_reference.h"

namespace pt::host {
namespace {

TEST(ExchangeReference, EveryRequestAndSubRequestHasOneBehaviour) {
    std::set<std::pair<Direction, std::int32_t>> described;
    for (const ExchangeBehaviour& b : ExchangeBehaviours()) {
        EXPECT_TRUE(FindLayout(b.direction, b.code)) << CodeName(b.direction, b.code) << " is in no layout";
        EXPECT_TRUE(described.emplace(b.direction, b.code).second) << CodeName(b.direction, b.code) << " twice";
        EXPECT_FALSE(b.answer.empty()) << CodeName(b.direction, b.code);
    }
    for (const RecordLayout& layout : AllLayouts()) {
        if (layout.direction == Direction::Message) continue;
        EXPECT_TRUE(described.count({layout.direction, layout.code})) << layout.name << " has no behaviour";
    }
    std::ostringstream out;
    PrintExchangeReference(out);
    EXPECT_NE(out.str().find("HR_CALL_NOTIFY_STATE: call_<x>.state_notices + 1"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace pt::host
