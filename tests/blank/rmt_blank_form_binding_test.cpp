// A blank in the one shared form: showing binds it, hiding or another blank's showing
// unbinds it, and it forwards to the form only while it is the blank shown.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/blank/test_blank_kind.h"

namespace pt::blank::testing {
namespace {

// Creates two blanks that compete for the one form. Tests keep their references and look the
// object up through BlankOf when they need it.
class RmtBlankFormBindingTest : public BlankTest {
protected:
    void SetUp() override {
        BlankTest::SetUp();
        first = Create(0x0B01);
        second = Create(0x0B02);
        Form().log.clear();
    }
    pt::testing::Reply Show(pt_handle reference, std::int32_t mode = 0) {
        // The show mode travels at offset 9, and the answer puts the form's window in the same
        // place.
        Message m(13);
        m.I32(9, mode);
        return host.Send(reference, PM_SHOW_BLANK, m);
    }
    std::vector<std::string> TakeLog() {
        std::vector<std::string> log;
        // Takes the entries and leaves the log empty, so each check sees only the calls made since
        // the previous one.
        log.swap(Form().log);
        return log;
    }

    pt_handle first = 0;
    pt_handle second = 0;
};

TEST_F(RmtBlankFormBindingTest, ShowBindsTheBlankAndAnswersTheFormsWindow) {
    const auto reply = Show(first, 3);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(reply.record.View().U32(9), Form().window);
    TestBlank* b = BlankOf(first);
    // The binding has two sides, the blank's FormRef and the form's current, and both must agree
    // for the blank to count as shown.
    EXPECT_EQ(b->FormRef, &Form());
    EXPECT_EQ(Form().current, b);
    EXPECT_TRUE(b->IsShownInForm());
    // The mode 3 from the message must reach the form unchanged, and only after the blank is
    // bound.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"bind", "shown:3"}));
}

TEST_F(RmtBlankFormBindingTest, ShowingWhileTheFormIsVisibleHidesItFirst) {
    Show(first);
    TakeLog();
    Show(second, 1);
    const auto log = TakeLog();
    // Guards the log[1] access below, which would be out of range on a shorter log.
    ASSERT_GE(log.size(), 3u);
    // The form is hidden before it is bound to the other blank, and is shown again only as the
    // last step.
    EXPECT_EQ(log.front(), "hide");
    EXPECT_EQ(log[1], "bind");
    EXPECT_EQ(log.back(), "shown:1");
    // The blank shown before was stored and unbound.
    EXPECT_NE(std::find(log.begin(), log.end(), "store"), log.end());
    EXPECT_EQ(BlankOf(first)->FormRef, nullptr);
    EXPECT_FALSE(BlankOf(first)->IsShownInForm());
    EXPECT_TRUE(BlankOf(second)->IsShownInForm());
}

TEST_F(RmtBlankFormBindingTest, ShowWithoutASharedFormShowsNothingAndAnswersNoWindow) {
    // From here on the plugin has no form. Showing still succeeds, with window 0 in the answer and
    // no form recorded in the blank.
    plugin::PluginDescriptor.SharedForm.reset();
    const auto reply = Show(first);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().U32(9), 0u);
    EXPECT_EQ(BlankOf(first)->FormRef, nullptr);
}

TEST_F(RmtBlankFormBindingTest, HideUnbindsTheShownBlank) {
    Show(first);
    TakeLog();
    const auto reply = host.Send(first, PM_HIDE_BLANK);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(BlankOf(first)->FormRef, nullptr);
    EXPECT_EQ(Form().current, nullptr);
    EXPECT_FALSE(Form().visible);
    // The blank is unbound first, before any other call on the form.
    EXPECT_EQ(TakeLog().front(), "bind(nil)");
}

// A blank can keep a pointer to the form after another one has taken its place. Hiding it must
// clear that pointer without disturbing the blank now shown.
TEST_F(RmtBlankFormBindingTest, HideOfABlankNotShownLeavesTheFormAndDropsItsReference) {
    Show(first);
    TestBlank* other = BlankOf(second);
    other->FormRef = &Form();  // bound once, the form shows another blank now
    TakeLog();
    const auto reply = host.Send(second, PM_HIDE_BLANK);
    EXPECT_TRUE(reply.result);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(other->FormRef, nullptr);
    EXPECT_TRUE(BlankOf(first)->IsShownInForm());
}

// A reference that is not zero but names no object is refused without side effects. Reference 0,
// in the next test, gets the same refusal but does hide the form.
TEST_F(RmtBlankFormBindingTest, HideWithAnUnknownReferenceDoesNotTouchTheForm) {
    Show(first);
    TakeLog();
    const auto reply = host.Send(0x7777'0001, PM_HIDE_BLANK);
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_NO_OBJECT);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(Form().visible);
}

TEST_F(RmtBlankFormBindingTest, HideWithoutAReferenceHidesTheFormAndAnswersNoObject) {
    Show(first);
    TakeLog();
    const auto reply = host.Send(0, PM_HIDE_BLANK);
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_NO_OBJECT);
    EXPECT_FALSE(Form().visible);
}

// Each forward reaches the form only from the blank shown.
struct Forward {
    // Also becomes the suffix of the generated test name, so it must be unique and free of spaces
    // and punctuation.
    const char* name;
    std::int32_t code;
    // Says whether the message is sent with a 13-byte record or with none.
    bool needs_record;
    // The calls the form must log, in this order.
    std::vector<std::string> log;
};

// Adds the parameter to the binding fixture through WithParamInterface, so the set-up with two
// blanks is used as it is.
class RmtBlankFormForwardTest : public RmtBlankFormBindingTest, public ::testing::WithParamInterface<Forward> {
protected:
    pt::testing::Reply SendForward(pt_handle reference) {
        const Forward& f = GetParam();
        return f.needs_record ? host.Send(reference, f.code, Message(13)) : host.Send(reference, f.code);
    }
};

TEST_P(RmtBlankFormForwardTest, ReachesTheFormOnlyFromTheBlankShown) {
    Show(first);
    TakeLog();
    auto reply = SendForward(first);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(TakeLog(), GetParam().log);

    reply = SendForward(second);
    // A blank that is not shown still answers with success. The only difference is that the form
    // hears nothing.
    EXPECT_TRUE(reply.result);
    EXPECT_TRUE(TakeLog().empty());

    // Current and FormRef still agree here, so this isolates the third condition, the form being
    // visible.
    Form().visible = false;  // bound, but the form is hidden: not shown
    SendForward(first);
    EXPECT_TRUE(TakeLog().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Blank, RmtBlankFormForwardTest,
    ::testing::Values(Forward{"RefreshFields", PM_REFRESH_FIELDS, false, {"refresh"}},
                      Forward{"RefreshState", PM_REFRESH_STATE, false, {"source", "enabled"}},
                      Forward{"Event20StoresFields", PM_EVENT_20, true, {"store"}},
                      Forward{"Event24StoresFields", PM_EVENT_24, true, {"store"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Neither half is enough alone: first the count is 1 with no binding, at the end the binding is
// there with a count of 0.
TEST_F(RmtBlankFormBindingTest, FormIsUpdatingOnlyWhileBoundAndInsideARefresh) {
    TestBlank* b = BlankOf(first);
    Form().update_count = 1;
    EXPECT_FALSE(b->IsFormUpdating());
    Show(first);
    EXPECT_TRUE(b->IsFormUpdating());
    Form().update_count = 0;
    EXPECT_FALSE(b->IsFormUpdating());
}

TEST_F(RmtBlankFormBindingTest, SetFormRecordsTheFormAndHidesItOnlyWhenUnbindingTheBlankShown) {
    TestBlank* b = BlankOf(first);
    // SetForm records the pointer in the blank only. The form's current is not changed, so the
    // blank does not count as shown and the unbinding below has nothing to hide.
    b->SetForm(&Form());
    EXPECT_EQ(b->FormRef, &Form());
    EXPECT_TRUE(TakeLog().empty());

    b->SetForm(nullptr);  // bound but not shown: nothing to hide
    EXPECT_TRUE(TakeLog().empty());

    Show(first);
    TakeLog();
    b->SetForm(nullptr);
    // The log holds "hide" and no "bind(nil)", unlike the log of a hide message, which begins with
    // the unbinding.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hide"}));
    EXPECT_EQ(b->FormRef, nullptr);
}

TEST_F(RmtBlankFormBindingTest, ShownInFormIsPropertySix) {
    Message m(25);
    // Property id at 9, value length 4 at 13 and the value's offset 21 at 17. The answer is
    // therefore read at 21, and 21 + 4 gives the record size 25.
    m.I32(9, PM_PROP_SHOWN_IN_FORM).I32(13, 4).I32(17, 21);
    EXPECT_EQ(host.Send(first, PM_GET_PROPERTY, m).record.View().I32(21), 0);
    Show(first);
    EXPECT_EQ(host.Send(first, PM_GET_PROPERTY, m).record.View().I32(21), 1);
    EXPECT_EQ(host.Send(second, PM_GET_PROPERTY, m).record.View().I32(21), 0);
}

TEST_F(RmtBlankFormBindingTest, CallMessagesStoreTheFieldsOfTheBlankShown) {
    Show(first);
    TakeLog();
    Message call(17);
    call.U32(9, 0xCA11);
    host.Send(first, PM_CALL_ATTACHED, call);
    host.Send(first, PM_CALL_DETACHED, call);
    host.Send(first, PM_CALL_CHANGED, call);
    host.Send(first, PM_CALL_CONNECTED, call);
    // Exactly one store for each of the four messages, so what was typed is in the blank before
    // the call's change is handled further.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"store", "store", "store", "store"}));
}

}  // namespace
}  // namespace pt::blank::testing
