// The router: the header check, the sorting by code range and the outcome in the header.
#include <gtest/gtest.h>

#include <vector>

#include "src/plugin/router.h"
#include "tests/plugin/test_blank_kind.h"

namespace pt::plugin::testing {
namespace {

using pt::testing::Message;
using pt::testing::TestHost;

class RouterTest : public FrameTest {
protected:
    void SetUp() override { Start(); }
};

TEST_F(RouterTest, ARecordShorterThanTheHeaderIsRefusedUntouched) {
    // Announces 8 bytes in a block of 40 filled with a pattern: nothing may change.
    Message record(40, 8);
    for (std::size_t i = 4; i < 40; ++i) record.U8(i, 0xA5);
    const auto before = record.Bytes();
    const auto reply = host.Send(0, PM_GET_TYPE_OPTION, record);
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
    EXPECT_EQ(reply.record.Bytes(), before);
}

TEST_F(RouterTest, ASizeThatReadsAsNegativeIsALargeUnsignedSize) {
    // 0xFFFFFFF0 read as unsigned passes the header check; the handler's own minimum then
    // decides, and a bare 13-byte block is big enough for the type option.
    Message record(13, -16);
    const auto reply = host.Send(0, PM_GET_TYPE_OPTION, record);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(9), 7);
}

TEST_F(RouterTest, CodesOutsideTheThreeRangesAreNotHandled) {
    const std::vector<std::int32_t> codes = {0x10000, 0x1FFFF, 0x20005, 0x40001, 0x4FFFF,
                                             0x60000, 0x7FFFFFFF, -1, std::int32_t(0x80030001)};
    for (const std::int32_t code : codes) {
        SCOPED_TRACE(code);
        Message record(64);
        record.U8(8, 1).I32(4, 55);
        const auto reply = host.Send(0, code, record);
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_UNKNOWN_CODE);
        EXPECT_EQ(reply.record.ErrorCode(), RC_UNKNOWN_CODE);
        EXPECT_EQ(reply.record.Done(), 0);
    }
}

TEST_F(RouterTest, TheOutcomeGoesToTheHeaderAndTheCodePointer) {
    Message record(13);
    record.I32(4, 99);
    const auto reply = host.Send(0, PM_GET_TYPE_OPTION, record);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(reply.record.ErrorCode(), RC_OK);
    EXPECT_EQ(reply.record.Done(), 1);
}

TEST_F(RouterTest, AMessageWithoutARecordIsLegal) {
    EXPECT_EQ(host.Send(0, 0x20005).code, RC_UNKNOWN_CODE);
    // A message that needs a record reports it missing.
    const auto reply = host.Send(0, PM_GET_TYPE_OPTION);
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_BAD_RECORD);
}

TEST_F(RouterTest, ANilCodePointerStillWritesTheHeader) {
    Message record(13);
    EXPECT_EQ(PT_ProcessMessage(0, PM_GET_TYPE_OPTION, record.Data(), nullptr), 1);
    EXPECT_EQ(record.Done(), 1);
    EXPECT_EQ(record.View().I32(9), 7);
}

TEST_F(RouterTest, TheRouterIsTheDefaultHandlerWithTheExportsSignature) {
    Message record(13);
    std::int32_t code = -1;
    EXPECT_TRUE(Router(0, PM_GET_TYPE_OPTION, record.Data(), &code));
    EXPECT_EQ(code, RC_OK);
    EXPECT_EQ(record.View().I32(9), 7);
}

}  // namespace
}  // namespace pt::plugin::testing
