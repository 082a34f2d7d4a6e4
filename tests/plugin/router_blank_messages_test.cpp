// Blank messages (0x3xxxx) reach a registered blank by its reference; anything else that a
// reference may name is answered with code 4.
#include <gtest/gtest.h>

#include "tests/plugin/test_blank_kind.h"

namespace pt::plugin::testing {
namespace {

using pt::testing::Message;

class BlankMessagesTest : public FrameTest {
protected:
    void SetUp() override {
        Start();
        blank = CreateBlank();
        ASSERT_NE(blank, 0u);
    }
    pt_handle blank = 0;
};

TEST_F(BlankMessagesTest, ARegisteredBlankAnswersItsMessages) {
    const auto reply = host.Send(blank, kTestBlankMessage, Message(13));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(reply.record.Done(), 1);
    EXPECT_EQ(reply.record.View().I32(9), 0x1234);
    EXPECT_EQ(BlankOf(blank)->Messages, std::vector<std::int32_t>{kTestBlankMessage});
}

TEST_F(BlankMessagesTest, ABlankWithoutAHandlerForTheCodeAnswersCode3) {
    const auto reply = host.Send(blank, PM_TICK);
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_UNKNOWN_CODE);
    EXPECT_EQ(host.Send(blank, 0x3FFFF, Message(9)).record.ErrorCode(), RC_UNKNOWN_CODE);
}

TEST_F(BlankMessagesTest, ReferencesThatNameNoBlankAnswerCode4) {
    GetObjectManager()->GetCallProxy(0x71);
    GetObjectManager()->GetSessionProxy(0x72);
    // Unknown, a call, a session, and the blank's own host handle.
    for (const pt_handle reference : {pt_handle(0x9999), pt_handle(0x71), pt_handle(0x72), pt_handle(0x100)}) {
        SCOPED_TRACE(reference);
        const auto reply = host.Send(reference, kTestBlankMessage, Message(13));
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_NO_OBJECT);
        EXPECT_EQ(reply.record.ErrorCode(), RC_NO_OBJECT);
        EXPECT_EQ(reply.record.View().I32(9), 0);
    }
    EXPECT_TRUE(BlankOf(blank)->Messages.empty());
    EXPECT_EQ(Registered(), 3u);
}

TEST_F(BlankMessagesTest, HideWithoutAReferenceHidesTheFormAndStillAnswersCode4) {
    const int before = form.hides;
    auto reply = host.Send(0, PM_HIDE_BLANK);
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_NO_OBJECT);
    EXPECT_EQ(form.hides, before + 1);
    // With a reference the host never registered the form is not touched.
    reply = host.Send(0x9999, PM_HIDE_BLANK);
    EXPECT_EQ(reply.code, RC_NO_OBJECT);
    EXPECT_EQ(form.hides, before + 1);
    // A form that cannot hide changes nothing of the answer.
    form.throw_on_hide = true;
    EXPECT_EQ(host.Send(0, PM_HIDE_BLANK).code, RC_NO_OBJECT);
    // Other codes without a reference leave the form alone.
    form.throw_on_hide = false;
    EXPECT_EQ(host.Send(0, PM_TICK).code, RC_NO_OBJECT);
    EXPECT_EQ(form.hides, before + 1);
}

TEST_F(BlankMessagesTest, AnErrorOfTheBlankAnswersCode2) {
    kind.throw_in_blank_message = true;
    const auto reply = host.Send(blank, kTestBlankMessage, Message(13));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_BAD_RECORD);
    EXPECT_EQ(reply.record.ErrorCode(), RC_BAD_RECORD);
    EXPECT_EQ(reply.record.Done(), 0);
}

TEST_F(BlankMessagesTest, ADestroyedBlankIsNoLongerAddressed) {
    ASSERT_TRUE(host.Send(blank, PM_DESTROY_OBJECT).result);
    EXPECT_EQ(host.Send(blank, kTestBlankMessage, Message(13)).code, RC_NO_OBJECT);
}

}  // namespace
}  // namespace pt::plugin::testing
