// How a host blank message reaches its blank: the reference, the code, the record check
// against each message's minimum size, and errors raised by an operation.
#include <gtest/gtest.h>

#include <string>

#include "tests/blank/test_blank_kind.h"

namespace pt::blank::testing {
namespace {

// Each test starts with one live blank. The host's records are cleared after its creation, so a
// request found later was caused by the message under test.
class BlankMessagesDispatchTest : public BlankTest {
protected:
    void SetUp() override {
        BlankTest::SetUp();
        reference = Create();
        host.ClearRecords();
    }
    pt_handle reference = 0;
};

// A message code with the smallest record it accepts. The size counts the whole record, including
// the 9 bytes that hold the outcome and come before the message's own fields.
struct Sized {
    std::int32_t code;
    std::size_t min_size;
};

// Every message that needs a record, with its minimum size.
const Sized kSizedMessages[] = {
    {PM_GET_BLANK_DATA, 14},     {PM_GET_PROPERTY, 21},        {PM_SET_PROPERTY, 21},
    {PM_IS_AVAILABLE, 13},       {PM_IS_LETTER_ENABLED, 13},   {PM_HAS_CALL, 13},
    {PM_RESOLVE_NUMBER, 204},    {PM_EVENT_17, 13},            {PM_CALL_ATTACHED, 13},
    {PM_CALL_DETACHED, 13},      {PM_CALL_CHANGED, 17},        {PM_CALL_DATA_CHANGED, 13},
    {PM_CALL_STATE_CHANGED, 13}, {PM_CALL_EVENT, 13},          {PM_CALL_CONNECTED, 13},
    {PM_GET_DIAL_ADDRESSES, 4425}, {PM_EVENT_20, 13},          {PM_TIME_WARNING, 13},
    {PM_EVENT_24, 13},           {PM_EVENT_26, 13},            {PM_EVENT_27, 14},
    {PM_SHOW_BLANK, 13},         {PM_GET_TEXT_ITEM, 114},      {PM_GET_LETTER_TEXT, 119},
    {PM_CALL_EVENT_2D, 13},      {PM_GET_AUX_VALUE, 13},       {PM_CAN_ARCHIVE, 13},
    {PM_CAN_ANNUL, 13},          {PM_CAN_DEFER, 13},           {PM_ARCHIVE, 13},
    {PM_ANNUL, 13},              {PM_DEFER, 13},               {PM_INT_LIST, 22},
    {PM_GET_AUX_CODE, 13},       {PM_CAN_USE_CALL, 13},
};

// Every message that needs none.
const std::int32_t kPlainMessages[] = {PM_REFRESH_STATE, PM_REFRESH_FIELDS, PM_TICK,     PM_EVENT_21,
                                       PM_EVENT_23,      PM_EVENT_25,       PM_HIDE_BLANK, PM_EVENT_2C};

// Tries each message with a record one byte below its minimum. The outcome is still reported in
// the first 9 bytes, but the fields behind them must stay as they were.
TEST_F(BlankMessagesDispatchTest, RecordOneByteShortIsTooSmallAndNothingIsWritten) {
    for (const Sized& m : kSizedMessages) {
        SCOPED_TRACE(::testing::Message() << std::hex << m.code);
        Message record(m.min_size - 1);
        // Starts at 9 because the bytes before it take the error code and the done flag, which the
        // reply does change.
        for (std::size_t i = 9; i < m.min_size - 1; ++i) record.U8(i, 0xEE);
        const auto reply = host.Send(reference, m.code, record);
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
        EXPECT_EQ(reply.record.ErrorCode(), RC_RECORD_TOO_SMALL);
        EXPECT_EQ(reply.record.Done(), 0);
        for (std::size_t i = 9; i < m.min_size - 1; ++i) ASSERT_EQ(reply.record.Bytes()[i], 0xEE) << i;
    }
    // No request reached the host, so the size is checked before any operation starts.
    EXPECT_TRUE(host.Requests().empty());
}

// No record at all has a code of its own, so a caller can tell it from a record that is too short.
TEST_F(BlankMessagesDispatchTest, MissingRecordIsABadRecord) {
    for (const Sized& m : kSizedMessages) {
        SCOPED_TRACE(::testing::Message() << std::hex << m.code);
        const auto reply = host.Send(reference, m.code);
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_BAD_RECORD);
    }
}

TEST_F(BlankMessagesDispatchTest, MessagesWithoutARecordSucceed) {
    for (std::int32_t code : kPlainMessages) {
        SCOPED_TRACE(::testing::Message() << std::hex << code);
        const auto reply = host.Send(reference, code);
        EXPECT_TRUE(reply.result);
        EXPECT_EQ(reply.code, RC_OK);
    }
    // A record they do not need gets the outcome written all the same.
    const auto reply = host.Send(reference, PM_TICK, Message(9));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.ErrorCode(), RC_OK);
    EXPECT_EQ(reply.record.Done(), 1);
}

// The test blank logs each event it gets, so the list proves both that the messages arrive and
// that each one reaches its own handler.
TEST_F(BlankMessagesDispatchTest, EventsWithoutARecordReachTheBlank) {
    for (std::int32_t code : {PM_TICK, PM_EVENT_21, PM_EVENT_23, PM_EVENT_25, PM_EVENT_2C}) host.Send(reference, code);
    EXPECT_EQ(BlankOf(reference)->events, (std::vector<std::string>{"tick", "21", "23", "25", "2C"}));
}

// The record has 4425 bytes, the largest minimum in the table, so a refusal here cannot come from
// its size. The codes include gaps between known messages as well as values at the ends of the
// range.
TEST_F(BlankMessagesDispatchTest, CodesWithoutAMessageAreUnknown) {
    for (std::int32_t code : {0x30000, 0x30004, 0x3000E, 0x30013, 0x3002F, 0x30032, 0x30036, 0x3003C, 0x30043,
                              0x3FFFF}) {
        SCOPED_TRACE(::testing::Message() << std::hex << code);
        const auto reply = host.Send(reference, code, Message(4425));
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_UNKNOWN_CODE);
        EXPECT_EQ(reply.record.Done(), 0);
    }
}

TEST_F(BlankMessagesDispatchTest, UnknownOrMissingReferenceIsNoObject) {
    // A proxy that really exists but stands for a call, which shows that the target must be a
    // blank and not just any known handle.
    const pt_handle call = plugin::GetObjectManager()->GetCallProxy(0xCA11)->Handle;
    for (pt_handle target : {pt_handle(0), pt_handle(0x7777'0001), kHostHandle, call}) {
        const auto reply = host.Send(target, PM_IS_AVAILABLE, Message(13));
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_NO_OBJECT);
        // The result field stays 0, so a caller cannot take a failed query for an answer.
        EXPECT_EQ(reply.record.View().I32(9), 0);
    }
}

// Complements the one-byte-short test: 13 bytes are the outcome and one 4-byte result, and the
// result is written at offset 9.
TEST_F(BlankMessagesDispatchTest, RecordOfExactlyTheMinimumIsAccepted) {
    const auto reply = host.Send(reference, PM_GET_AUX_CODE, Message(13));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(reply.record.Done(), 1);
    EXPECT_EQ(reply.record.View().I32(9), -2);
}

TEST_F(BlankMessagesDispatchTest, MessageNamingNoCallFails) {
    // 17 bytes satisfy the largest minimum among these codes, that of PM_CALL_CHANGED, so one
    // record serves them all and the failure comes from the call reference.
    Message record(17);
    record.U32(9, 0);
    for (std::int32_t code : {PM_CALL_ATTACHED, PM_CALL_DETACHED, PM_CALL_CHANGED, PM_CALL_DATA_CHANGED,
                              PM_CALL_STATE_CHANGED, PM_CALL_EVENT, PM_CALL_CONNECTED, PM_CALL_EVENT_2D,
                              PM_CAN_USE_CALL}) {
        SCOPED_TRACE(::testing::Message() << std::hex << code);
        const auto reply = host.Send(reference, code, record);
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_BAD_RECORD);
    }
    // A reference of a blank is no call either.
    record.U32(9, reference);
    // This handle is valid but names a blank, so the reference is checked for its kind as well as
    // its existence.
    EXPECT_EQ(host.Send(reference, PM_CALL_EVENT, record).code, RC_BAD_RECORD);
    // Neither an event nor a history entry appears, so the call is looked up before the blank is
    // told anything.
    EXPECT_TRUE(BlankOf(reference)->events.empty());
    EXPECT_EQ(BlankOf(reference)->History->EntryCount(), 0);
}

}  // namespace
}  // namespace pt::blank::testing
