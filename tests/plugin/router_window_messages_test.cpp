// Window messages through the exports: the shared form shown with a stored record, hidden
// and placed, and the description of stored data; with and without a form.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/plugin/test_blank_kind.h"

namespace pt::plugin::testing {
namespace {

using pt::testing::Message;

// Drives the messages in the 0x5xxxx range and checks both the reply and what reached the scripted
// form or kind. Showing, hiding and locating act on the one shared form, whose list of shown texts
// and hide counter are the evidence; describing stored data asks the kind and needs no form. The
// builders place text behind the fixed part of a record and announce it by length and offset, and
// the tests then distort these two fields.
class WindowMessagesTest : public FrameTest {
protected:
    void SetUp() override { Start(); }

    // PM_SHOW_BLANK_RECORD with `text` (and its zero) at 30.
    static Message ShowRecord(const std::string& text, std::optional<std::int32_t> length = std::nullopt,
                              std::int32_t offset = 30) {
        // The extra byte is the terminating zero. The announced length leaves it out by default,
        // so "text" has length 4 in a record of 35 bytes.
        Message m(30 + text.size() + 1);
        m.Raw(30, text);
        m.I32(13, length.value_or(std::int32_t(text.size()))).I32(17, offset);
        return m;
    }
    // PM_DESCRIBE_BLANK_DATA with `data` at 1046.
    static Message DescribeRecord(const std::string& data) {
        // The fixed part has 1046 bytes: a text field of 1025 at 9 for the answer, then length and
        // offset at 1038 and 1042. The data follows without a terminator.
        Message m(1046 + data.size());
        m.Raw(1046, data);
        m.I32(1038, std::int32_t(data.size())).I32(1042, 1046);
        return m;
    }
};

TEST_F(WindowMessagesTest, ShowingAStoredRecordAnswersTheFormsWindow) {
    const auto reply = host.Send(0, PM_SHOW_BLANK_RECORD, ShowRecord("1=stored"));
    ASSERT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(reply.record.View().U32(9), form.window);
    ASSERT_EQ(form.shown.size(), 1u);
    EXPECT_EQ(form.shown[0], std::optional<std::string>("1=stored"));
}

// The announced length of 1 does not shorten "abc". The explicit count of 7 in the string is
// needed, as the literal would otherwise end at its inner zero.
TEST_F(WindowMessagesTest, TheRecordTextEndsAtItsZeroOrAtTheEndOfTheRecord) {
    // The length only says that there is a text; the zero ends it.
    host.Send(0, PM_SHOW_BLANK_RECORD, ShowRecord(std::string("abc\0def", 7), 1));
    // A text without a zero ends with the record.
    Message unterminated(36);
    // Six characters at 30 fill the 36 bytes completely, so the reader has to stop at the end of
    // the record by itself.
    unterminated.Raw(30, "abcdef").I32(13, 2).I32(17, 30);
    host.Send(0, PM_SHOW_BLANK_RECORD, unterminated);
    ASSERT_EQ(form.shown.size(), 2u);
    EXPECT_EQ(form.shown[0], std::optional<std::string>("abc"));
    EXPECT_EQ(form.shown[1], std::optional<std::string>("abcdef"));
}

// A length that is not positive, or a zero offset, means no text. The form then receives no value
// at all, which is distinct from an empty string, and the message succeeds.
TEST_F(WindowMessagesTest, WithoutATextTheFormIsShownEmpty) {
    struct Case {
        std::int32_t length, offset;
    };
    for (const Case c : {Case{0, 30}, Case{-3, 30}, Case{5, 0}}) {
        SCOPED_TRACE(std::to_string(c.length) + "@" + std::to_string(c.offset));
        // Cleared for each case, since exactly one showing is expected per message.
        form.shown.clear();
        const auto reply = host.Send(0, PM_SHOW_BLANK_RECORD, ShowRecord("text", c.length, c.offset));
        EXPECT_TRUE(reply.result);
        ASSERT_EQ(form.shown.size(), 1u);
        EXPECT_EQ(form.shown[0], std::nullopt);
    }
}

// 30 + 6 and 31 + 5 both end at 36, one past the record; a negative offset or one behind the end
// is refused as well. The form must not be shown and the window field stays 0.
TEST_F(WindowMessagesTest, ARecordTextOutsideTheRecordIsRefused) {
    struct Case {
        std::int32_t length, offset;
    };
    // The record is 35 bytes: "text" and its zero at 30.
    for (const Case c : {Case{6, 30}, Case{5, 31}, Case{4, -8}, Case{4, 40}}) {
        SCOPED_TRACE(std::to_string(c.length) + "@" + std::to_string(c.offset));
        const auto reply = host.Send(0, PM_SHOW_BLANK_RECORD, ShowRecord("text", c.length, c.offset));
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
        EXPECT_EQ(reply.record.View().U32(9), 0u);
    }
    EXPECT_TRUE(form.shown.empty());
    EXPECT_EQ(host.Send(0, PM_SHOW_BLANK_RECORD, Message(20)).code, RC_RECORD_TOO_SMALL);
}

TEST_F(WindowMessagesTest, HideNeedsNoRecord) {
    // Compared with the earlier count, so a hide during the set-up would not matter.
    const int before = form.hides;
    const auto reply = host.Send(0, PM_HIDE_FORM);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(form.hides, before + 1);
}

// Two signed values at 9 and 13 make 17 bytes the minimum. The negative one shows that the sign is
// kept.
TEST_F(WindowMessagesTest, TheOriginIsTheFormsContentOrigin) {
    const auto reply = host.Send(0, PM_GET_FORM_ORIGIN, Message(17));
    ASSERT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(9), 120);
    EXPECT_EQ(reply.record.View().I32(13), -45);
    EXPECT_EQ(host.Send(0, PM_GET_FORM_ORIGIN, Message(16)).code, RC_RECORD_TOO_SMALL);
}

// Exceptions of the form end at the message handler. Showing and hiding have failure codes of
// their own, while the origin uses the general RC_ERROR.
TEST_F(WindowMessagesTest, FormErrorsAnswerEachMessagesFailureCode) {
    form.throw_on_show = true;
    form.throw_on_hide = true;
    form.throw_on_origin = true;
    auto reply = host.Send(0, PM_SHOW_BLANK_RECORD, ShowRecord("x"));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_SHOW_FAILED);
    EXPECT_EQ(reply.record.ErrorCode(), RC_SHOW_FAILED);
    EXPECT_EQ(host.Send(0, PM_HIDE_FORM).code, RC_HIDE_FAILED);
    reply = host.Send(0, PM_GET_FORM_ORIGIN, Message(17));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_ERROR);
}

TEST_F(WindowMessagesTest, DescribingStoredDataWritesTheKindsLine) {
    const auto reply = host.Send(0, PM_DESCRIBE_BLANK_DATA, DescribeRecord("1=abc"));
    ASSERT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(reply.record.View().ReadChars(9, 1025), "described:1=abc");
    // Without data the kind describes nothing.
    Message empty(1046);
    // The offset equals the record's length, which is accepted because no bytes are announced.
    empty.I32(1038, 0).I32(1042, 1046);
    ASSERT_TRUE(host.Send(0, PM_DESCRIBE_BLANK_DATA, empty).result);
    EXPECT_TRUE(kind.described.empty());
}

// The kind's line has 10 + 1500 characters. 1024 of them are kept, the prefix and 1014 of the
// data, and the last byte of the 1025-byte field stays for the zero.
TEST_F(WindowMessagesTest, ALongDescriptionIsCutTo1024Characters) {
    const std::string data(1500, 'd');
    const auto reply = host.Send(0, PM_DESCRIBE_BLANK_DATA, DescribeRecord(data));
    ASSERT_TRUE(reply.result);
    const std::string expected = ("described:" + data).substr(0, 1024);
    EXPECT_EQ(reply.record.View().ReadChars(9, 1025), expected);
    EXPECT_EQ(reply.record.View().U8(9 + 1024), 0);
}

TEST_F(WindowMessagesTest, DescribeRefusesDataOutsideTheRecordAndReportsKindErrors) {
    Message record = DescribeRecord("abc");
    // Three bytes follow 1046, so a length of 4 ends at 1050 in a record of 1049.
    record.I32(1038, 4);
    auto reply = host.Send(0, PM_DESCRIBE_BLANK_DATA, record);
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
    EXPECT_EQ(reply.record.View().U8(9), 0);
    EXPECT_EQ(host.Send(0, PM_DESCRIBE_BLANK_DATA, Message(1045)).code, RC_RECORD_TOO_SMALL);

    // The same failing kind gives RC_ERROR here, whereas the help text and the type option answer
    // RC_BAD_RECORD.
    kind.throw_in_class_query = true;
    reply = host.Send(0, PM_DESCRIBE_BLANK_DATA, DescribeRecord("abc"));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_ERROR);
}

TEST_F(WindowMessagesTest, OtherWindowCodesAreNotHandled) {
    for (const std::int32_t code : {0x50000, 0x50005, 0x5FFFF}) {
        SCOPED_TRACE(code);
        // 1100 bytes exceed the largest fixed part, 1046, so a short record cannot be the reason
        // for the refusal.
        const auto reply = host.Send(0, code, Message(1100));
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_UNKNOWN_CODE);
    }
}

// Registers the kind without a form, which separates the messages that depend on the form from the
// one that does not.
class WindowMessagesWithoutFormTest : public FrameTest {
protected:
    void SetUp() override { Start(/*with_form=*/false); }
};

TEST_F(WindowMessagesWithoutFormTest, FormMessagesAnswerTheirFailureCodes) {
    // 21 bytes hold the whole fixed part, so the missing form causes the failure and not the size.
    auto reply = host.Send(0, PM_SHOW_BLANK_RECORD, Message(21));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_SHOW_FAILED);
    reply = host.Send(0, PM_HIDE_FORM);
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_HIDE_FAILED);
    reply = host.Send(0, PM_GET_FORM_ORIGIN, Message(17));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_ERROR);
    // The description needs the kind only.
    Message describe(1046);
    EXPECT_TRUE(host.Send(0, PM_DESCRIBE_BLANK_DATA, describe).result);
}

TEST_F(WindowMessagesWithoutFormTest, WithoutAKindTheDescriptionFails) {
    // Now the kind is missing too, and the description fails with its general code rather than
    // with RC_NO_OBJECT as the class-level system queries do.
    RegisterPlugin(nullptr, nullptr, nullptr, nullptr, nullptr);
    const auto reply = host.Send(0, PM_DESCRIBE_BLANK_DATA, Message(1046));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_ERROR);
}

}  // namespace
}  // namespace pt::plugin::testing
