// PM_GET_PROPERTY and PM_SET_PROPERTY: the three writers, the value area and ValueSize,
// codes 6 and 7, and the value area checked against the record's Size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/blank/test_blank_kind.h"

namespace pt::blank::testing {
namespace {

// The fixed fields are three 32-bit numbers from byte 9: the id at 9, the room at 13 and the
// offset of the value at 17. They end at 9 + 3 * 4 = 21.
constexpr std::size_t kArea = 21;  // the value area right behind the fixed fields

// A property record with a value area of `room` bytes at 21 (or `offset`), filled with 0xEE.
Message PropertyRecord(std::int32_t id, std::int32_t room, std::size_t size = 0, std::int32_t offset = kArea) {
    // With no size given, the record ends exactly where the room ends, and a negative room counts
    // as zero. Tests that want the room and the record's end to disagree pass their own size.
    if (size == 0) size = kArea + std::size_t(room > 0 ? room : 0);
    Message m(size);
    m.I32(9, id).I32(13, room).I32(17, offset);
    // Filling starts at kArea whatever the offset says, so a write that lands at the wrong place
    // still shows.
    for (std::size_t i = kArea; i < size; ++i) m.U8(i, 0xEE);
    return m;
}

// Creates one blank and sends it property records. The field at 13 works in both directions: the
// sender puts the room there, and the blank answers with the size of the value. Tests therefore
// check it together with the result code and, through Untouched, the bytes that must not have
// changed.
class BlankPropertiesTest : public BlankTest {
protected:
    void SetUp() override {
        BlankTest::SetUp();
        reference = Create();
        blank = BlankOf(reference);
    }
    pt::testing::Reply Get(const Message& m) { return host.Send(reference, PM_GET_PROPERTY, m); }
    pt::testing::Reply Set(const Message& m) { return host.Send(reference, PM_SET_PROPERTY, m); }
    // Tells whether the filler is intact from the given byte to the end of the record. It is also
    // true when nothing lies beyond that byte, so callers must leave spare bytes if the check is
    // to mean something.
    static bool Untouched(const pt::testing::Reply& r, std::size_t from) {
        for (std::size_t i = from; i < r.record.Length(); ++i)
            if (r.record.Bytes()[i] != 0xEE) return false;
        return true;
    }

    pt_handle reference = 0;
    TestBlank* blank = nullptr;
};

// ---- Get: scalar values ----

struct ScalarCase {
    const char* name;
    std::int32_t id;
    void (*prepare)(TestBlank&);
    std::int32_t expected;
};

class BlankIntPropertyTest : public BlankPropertiesTest, public ::testing::WithParamInterface<ScalarCase> {};

TEST_P(BlankIntPropertyTest, WritesTheInt32AndItsSize) {
    const ScalarCase& c = GetParam();
    c.prepare(*blank);
    // A room of 6 is two bytes more than an int needs, which leaves two filler bytes to show that
    // nothing is written past the value.
    auto reply = Get(PropertyRecord(c.id, 6));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(reply.record.Done(), 1);
    EXPECT_EQ(reply.record.View().I32(13), 4);
    EXPECT_EQ(reply.record.View().I32(kArea), c.expected);
    EXPECT_TRUE(Untouched(reply, kArea + 4));

    reply = Get(PropertyRecord(c.id, 3));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
    // A refusal for lack of room still reports the 4 bytes needed, so the caller can try again
    // with a larger area.
    EXPECT_EQ(reply.record.View().I32(13), 4);
    EXPECT_TRUE(Untouched(reply, kArea));
}

INSTANTIATE_TEST_SUITE_P(
    Blank, BlankIntPropertyTest,
    ::testing::Values(ScalarCase{"Tag", PM_PROP_TAG, [](TestBlank& b) { b.Tag = -17; }, -17},
                      ScalarCase{"TalkDuration", PM_PROP_TALK_DURATION, [](TestBlank& b) { b.talk_duration = 95; }, 95},
                      ScalarCase{"MaxDuration", PM_PROP_MAX_DURATION, [](TestBlank& b) { b.max_duration = 600; }, 600},
                      ScalarCase{"ShownInForm", PM_PROP_SHOWN_IN_FORM, [](TestBlank&) {}, 0},
                      ScalarCase{"Extra1", PM_PROP_EXTRA1, [](TestBlank& b) { b.Extra1 = 81; }, 81},
                      ScalarCase{"Extra2", PM_PROP_EXTRA2, [](TestBlank& b) { b.Extra2 = 92; }, 92},
                      ScalarCase{"Status", PM_PROP_STATUS, [](TestBlank& b) { b.Status = 5; }, 5},
                      ScalarCase{"OrderDuration", PM_PROP_ORDER_DURATION, [](TestBlank&) {}, -1}),
    [](const auto& p) { return std::string(p.param.name); });

struct DoubleCase {
    const char* name;
    std::int32_t id;
    // A plain function pointer is enough because the lambdas in the rows capture nothing and
    // convert to it.
    void (*prepare)(TestBlank&);
    double expected;
};

class BlankDoublePropertyTest : public BlankPropertiesTest, public ::testing::WithParamInterface<DoubleCase> {};

// The same contract as for the 32-bit values, with 8 bytes. The value is compared exactly, so the
// whole double must arrive and not a rounded one.
TEST_P(BlankDoublePropertyTest, WritesTheEightBytesOrAsksForThem) {
    const DoubleCase& c = GetParam();
    c.prepare(*blank);
    auto reply = Get(PropertyRecord(c.id, 8));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(13), 8);
    EXPECT_EQ(reply.record.View().F64(kArea), c.expected);

    reply = Get(PropertyRecord(c.id, 4));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
    EXPECT_EQ(reply.record.View().I32(13), 8);
    EXPECT_TRUE(Untouched(reply, kArea));
}

// The cost is held as an integer in ten-thousandths and read as a double: 1234567 becomes
// 123.4567. A blank without a cost reads as 0.0 and not as an error.
INSTANTIATE_TEST_SUITE_P(
    Blank, BlankDoublePropertyTest,
    ::testing::Values(DoubleCase{"ProcTime", PM_PROP_PROC_TIME, [](TestBlank& b) { b.ProcTime = 38574.5; }, 38574.5},
                      DoubleCase{"ExecTime", PM_PROP_EXEC_TIME, [](TestBlank& b) { b.ExecTime = 40000.25; }, 40000.25},
                      DoubleCase{"Cost", PM_PROP_COST, [](TestBlank& b) { b.cost = 1234567; }, 123.4567},
                      DoubleCase{"NoCost", PM_PROP_COST, [](TestBlank&) {}, 0.0}),
    [](const auto& p) { return std::string(p.param.name); });

// An offset of 0 asks for the size only. The record still has four bytes at 21, so the test can
// see that the value was not copied there anyway.
TEST_F(BlankPropertiesTest, ScalarWithoutAValueOffsetIsAnsweredWithoutCopying) {
    const auto reply = Get(PropertyRecord(PM_PROP_TAG, 4, 25, 0));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(reply.record.View().I32(13), 4);
    EXPECT_TRUE(Untouched(reply, kArea));
}

// ---- Get: texts ----

TEST_F(BlankPropertiesTest, CallLettersNeedRoomForTheTerminatingZero) {
    // The reported size leaves out the terminating zero, but the room must include it. For "AB" a
    // room of 2 is refused while the field at 13 also says 2, so a caller has to ask again with
    // one byte more than the reported size.
    auto reply = Get(PropertyRecord(PM_PROP_CALL_LETTERS, 2));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
    EXPECT_EQ(reply.record.View().I32(13), 2);
    EXPECT_TRUE(Untouched(reply, kArea));

    reply = Get(PropertyRecord(PM_PROP_CALL_LETTERS, 3));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(reply.record.View().I32(13), 2);
    EXPECT_EQ(reply.record.View().ReadChars(kArea, 3), "AB");
    EXPECT_EQ(reply.record.View().U8(kArea + 2), 0);
}

TEST_F(BlankPropertiesTest, EmptyTextWritesTheZeroAlone) {
    const auto reply = Get(PropertyRecord(PM_PROP_TEXT2, 4));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(13), 0);
    EXPECT_EQ(reply.record.View().U8(kArea), 0);
    // An empty text has size 0 and uses one byte for its zero; the other three bytes of the room
    // stay as they were.
    EXPECT_TRUE(Untouched(reply, kArea + 1));
}

TEST_F(BlankPropertiesTest, TextWithoutAValueOffsetOnlyTellsItsSize) {
    blank->property_text1 = "Текст"_w1251;
    const auto reply = Get(PropertyRecord(PM_PROP_TEXT1, 10, 31, 0));
    EXPECT_TRUE(reply.result);
    // The size counts bytes in code page 1251, where each of these five letters takes one.
    EXPECT_EQ(reply.record.View().I32(13), 5);
    EXPECT_TRUE(Untouched(reply, kArea));
}

TEST_F(BlankPropertiesTest, LetterValueIsAskedForTheLetterAtByteFourAndAnsweredAsFiveBytes) {
    blank->letter_value = 0x01020304;
    Message m = PropertyRecord(PM_PROP_LETTER_VALUE_A, 6);
    // The value area is input as well as output here. The letter must be in its fifth byte before
    // the message is sent, and the answer puts the 32-bit value in front of it.
    m.U8(kArea + 4, 'B');
    auto reply = Get(m);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(13), 5);
    EXPECT_EQ(reply.record.View().I32(kArea), 0x01020304);
    EXPECT_EQ(reply.record.View().U8(kArea + 4), 'B');
    // A zero follows the five bytes, as it does after a text. That is why a room of 6 works, while
    // the room of 5 below is refused although the size is reported as 5.
    EXPECT_EQ(reply.record.View().U8(kArea + 5), 0);
    EXPECT_EQ(blank->events, (std::vector<std::string>{"valueA:B"}));

    m = PropertyRecord(PM_PROP_LETTER_VALUE_B, 5);
    m.U8(kArea + 4, 'A');
    reply = Get(m);
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
    EXPECT_EQ(reply.record.View().I32(13), 5);
    EXPECT_TRUE(Untouched(reply, kArea + 5) && reply.record.View().U8(kArea + 4) == 'A');
}

// ---- Get: ids that are no property ----

TEST_F(BlankPropertiesTest, UnknownIdsLeaveTheRecordAlone) {
    // The session handle is among the unknown ids because it can be set but not read.
    for (std::int32_t id : std::initializer_list<std::int32_t>{0, 1, PM_PROP_SESSION_HANDLE, 19, -1, 0x7FFFFFFF}) {
        SCOPED_TRACE(id);
        const auto reply = Get(PropertyRecord(id, 8));
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_UNKNOWN_PROPERTY);
        // Unlike a refusal for lack of room, an unknown id leaves the room at 13 as it was sent,
        // since there is no value size to report.
        EXPECT_EQ(reply.record.View().I32(13), 8);
        EXPECT_TRUE(Untouched(reply, kArea));
    }
}

// ---- The value area must lie inside the record ----

TEST_F(BlankPropertiesTest, ValueAreaReachingOutsideTheRecordIsRefusedAndNothingWritten) {
    struct Case {
        std::int32_t room;
        std::int32_t offset;
    };
    // The record has 29 bytes. 22 + 8 and 26 + 4 both end at 30, one byte too far, and the last
    // two sums overflow a signed 32-bit number.
    for (Case c : {Case{8, 22}, Case{4, 26}, Case{0x7FFFFFF0, 21}, Case{8, 0x7FFFFFF0}}) {
        SCOPED_TRACE(::testing::Message() << c.room << "@" << c.offset);
        const auto reply = Get(PropertyRecord(PM_PROP_PROC_TIME, c.room, 29, c.offset));
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
        // The field at 13 keeps the sent room, even in the case with room 4, which is also too
        // small for the 8-byte value. The area is thus checked before the value's size is
        // reported.
        EXPECT_EQ(reply.record.View().I32(13), c.room);
        EXPECT_TRUE(Untouched(reply, kArea));
    }
    // Exactly at the end fits.
    const auto reply = Get(PropertyRecord(PM_PROP_PROC_TIME, 8, 29, 21));
    EXPECT_TRUE(reply.result);
}

// ---- Set ----

TEST_F(BlankPropertiesTest, SetAppliesTheWritableProperties) {
    // Puts the value where a Get would answer it, so both directions share one record layout.
    auto set_int = [&](std::int32_t id, std::int32_t value) {
        Message m = PropertyRecord(id, 4);
        m.I32(kArea, value);
        return Set(m);
    };
    auto reply = set_int(PM_PROP_TALK_DURATION, 61);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(blank->GetTalkDuration(), 61);
    EXPECT_TRUE(set_int(PM_PROP_EXTRA1, 7).result);
    EXPECT_TRUE(set_int(PM_PROP_EXTRA2, -8).result);
    EXPECT_EQ(blank->Extra1, 7);
    EXPECT_EQ(blank->Extra2, -8);
    EXPECT_TRUE(set_int(PM_PROP_SESSION_HANDLE, 0x5E56).result);
    EXPECT_EQ(blank->SessionHandle, 0x5E56u);

    // Five bytes are enough to set a letter value, the number and then the letter. The sixth byte
    // that reading asks for is not needed.
    Message m = PropertyRecord(PM_PROP_LETTER_VALUE_A, 5);
    m.I32(kArea, 300).U8(kArea + 4, 'A');
    EXPECT_TRUE(Set(m).result);
    EXPECT_EQ(blank->events.back(), "setA:A=300");
}

TEST_F(BlankPropertiesTest, SetOfAnIdWithoutASetterChangesNothing) {
    blank->Tag = 5;
    const double proc_time = blank->ProcTime;
    // Except for 0 and 19, these ids can all be read, so being readable does not make a property
    // writable. Letter value B has no setter although letter value A has one.
    for (std::int32_t id : std::initializer_list<std::int32_t>{0, PM_PROP_PROC_TIME, PM_PROP_TAG, PM_PROP_MAX_DURATION, PM_PROP_CALL_LETTERS,
                            PM_PROP_STATUS, PM_PROP_LETTER_VALUE_B, 19}) {
        SCOPED_TRACE(id);
        Message m = PropertyRecord(id, 8);
        // Eight valid bytes are supplied, so the refusal can only come from the id and not from a
        // short value.
        m.I32(kArea, 99).I32(kArea + 4, 99);
        const auto reply = Set(m);
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_UNKNOWN_PROPERTY);
    }
    EXPECT_EQ(blank->Tag, 5);
    EXPECT_EQ(blank->ProcTime, proc_time);
    EXPECT_EQ(blank->Status, -1);
}

TEST_F(BlankPropertiesTest, SetWithoutAValueOffsetIsABadRecord) {
    // An offset of 0 means "size only" when reading, but a set without a value makes no sense and
    // is refused. A negative offset is treated the same way.
    for (std::int32_t offset : {0, -21}) {
        Message m = PropertyRecord(PM_PROP_EXTRA1, 4, 25, offset);
        const auto reply = Set(m);
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_BAD_RECORD);
    }
    // Checked before the id.
    EXPECT_EQ(Set(PropertyRecord(PM_PROP_TAG, 4, 25, 0)).code, RC_BAD_RECORD);
    EXPECT_EQ(blank->Extra1, 0);
}

TEST_F(BlankPropertiesTest, SetValueOutsideTheRecordIsRefused) {
    // The value would end at 21 + 4 = 25, one byte beyond the record's 24.
    const auto reply = Set(PropertyRecord(PM_PROP_EXTRA1, 4, 24, 21));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
    // Here the area lies inside the record, but its 4 bytes hold only the number and not the
    // letter behind it. The setter must not be called with a missing letter, which the empty event
    // list confirms.
    Message letter = PropertyRecord(PM_PROP_LETTER_VALUE_A, 4, 25, 21);
    EXPECT_EQ(Set(letter).code, RC_RECORD_TOO_SMALL);
    EXPECT_TRUE(blank->events.empty());
}

}  // namespace
}  // namespace pt::blank::testing
