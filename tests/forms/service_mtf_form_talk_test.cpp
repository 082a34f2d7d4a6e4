// What the service form shows of the talk when the blank refreshes its talk limit (PM_TICK
// while the connection is active): the talk's length and start, and the longest talk still
// allowed, in red once nothing is left; which fields stay enabled while a call is talked; and
// "Привязать как Б", which the service form never enables.
#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>

#include "src/ui/color.h"
#include "src/ui/popup_menu.h"
#include "tests/forms/service_mtf_form_fixture.h"

namespace pt::forms::test {
namespace {

constexpr std::int32_t kConnectionActive = 1;

// The service blank with the maximum talk time and the execute check scripted on its class,
// so that the view-only blank the form makes answers the same.
class ScriptedServiceClass;

// Both overrides keep nothing in the blank and read their answer from the class object at each
// call. A test can therefore change the answer for a blank that is already shown, and the next
// tick uses it.
class ScriptedServiceBlank : public service::tServiceMTF {
public:
    using tServiceMTF::tServiceMTF;
    std::int32_t GetMaxDuration() override;
    bool CanExecute() override;
};

class ScriptedServiceClass : public service::tServiceMTFClass {
public:
    // Passing *this as the class makes BlankClass() of the new blank lead back to this object,
    // which the casts in the two overrides rely on.
    std::unique_ptr<plugin::tPluginBlank> Create(pt_handle handle, pt_handle session_handle, std::int32_t key_low,
                                                 std::int32_t key_high) const override {
        return std::make_unique<ScriptedServiceBlank>(*this, handle, session_handle, key_low, key_high);
    }
    // The default of 0 means no time left, so a test that expects a caption other than 0:00 has to
    // set this before the tick.
    mutable std::int32_t max_duration = 0;
    mutable bool can_execute = true;
};

// Defined after ScriptedServiceClass because the cast needs the complete type. The cast is
// unchecked: it holds only while blanks of this type are made by ScriptedServiceClass::Create.
std::int32_t ScriptedServiceBlank::GetMaxDuration() {
    return static_cast<const ScriptedServiceClass&>(BlankClass()).max_duration;
}
bool ScriptedServiceBlank::CanExecute() { return static_cast<const ScriptedServiceClass&>(BlankClass()).can_execute; }

class ServiceFormTalk : public ServiceFormTest {
protected:
    void SetUp() override {
        ServiceFormTest::SetUp();
        connection_state = kConnectionActive;
    }
    // The host's tick: the blank refreshes the talk view while its connection is active.
    void Tick() { ASSERT_TRUE(Send(reference, PM_TICK).result); }
    // The number and the talked seconds are set before ShowBlank, so the form's first display
    // already has them. Each call makes a new blank and points reference at it; the previous blank
    // is not destroyed here.
    void ShowWith(const std::string& phones, std::int32_t talked) {
        reference = CreateBlank();
        BlankOf(reference)->DestPhones = phones;
        SetTalkDuration(reference, talked);
        ShowBlank(reference);
    }
    void RefreshState() { ASSERT_TRUE(Send(reference, PM_REFRESH_STATE).result); }

    pt_handle reference = 0;
};

// The start shown comes from TalkTime, not from now minus the length. Five minutes before kNow is
// 10:05, while 75 seconds before it would be 10:08. The 75 seconds themselves show as 1м.15с.
TEST_F(ServiceFormTalk, TheTickShowsTheTalkFromItsStart) {
    ShowWith("5551", 0);
    BlankOf(reference)->TalkTime = kNow - 5 * kMinute;
    SetTalkDuration(reference, 75);
    Tick();
    EXPECT_EQ(See("lblTalkInfo").caption, "Разговор    1м.15с."_w1251);
    EXPECT_EQ(See("lblTalkDate").caption, "15.03.2024 10:05");

    // TalkTime is still set here, so a length of 0 alone is enough to empty both labels.
    SetTalkDuration(reference, 0);
    Tick();
    EXPECT_EQ(See("lblTalkInfo").caption, "");
    EXPECT_EQ(See("lblTalkDate").caption, "");
}

// Uses the plain service blank, not the scripted one, so the caption follows from the blank's own
// rules. Only Authorize lies between the two ticks, which makes it the cause of the change from an
// empty label to "неогр.".
TEST_F(ServiceFormTalk, TheServiceBlankHasNoLimitOnceItCouldBeExecuted) {
    tariff.access_status = 0;
    call_a.present = true;  // connected
    ShowWith("5551", 30);
    Tick();
    EXPECT_EQ(See("lblMaxDuration").caption, "") << "not authorised: cannot be executed";

    ASSERT_TRUE(BlankOf(reference)->Authorize(false));
    Tick();
    EXPECT_EQ(See("lblMaxDuration").caption, " Макс.длит.: неогр."_w1251);
}

class ServiceFormMaxDuration : public ServiceFormTalk {
protected:
    // Makes the fixture create its blanks from the scripted class. The pointer is to the member
    // itself, so later changes to scripted reach the blanks already made.
    const blank::tRMTBlankClass* BlankClass() const override { return &scripted; }
    ScriptedServiceClass scripted;
};

TEST_F(ServiceFormMaxDuration, ShowsMinutesAndSecondsLeftAndRedOnceNoneAre) {
    struct Case {
        std::int32_t max;
        std::string caption;
        bool red;
    };
    // 61 is 1 x 60 + 1, and 2147483644 is 35791394 x 60 + 4, the largest value still shown as a
    // time. One second more, two below the 32-bit maximum, counts as no limit. A negative rest is
    // shown as 0:00, not with a minus. The red rows stand last because the check after the loop
    // goes on with the last blank while its label is red.
    const Case cases[] = {
        {61, " Макс.длит.:    1:01с."_w1251.data(), false},
        {2147483644, " Макс.длит.: 35791394:04с."_w1251.data(), false},
        {2147483645, " Макс.длит.: неогр."_w1251.data(), false},
        {0, " Макс.длит.:    0:00с."_w1251.data(), true},
        {-30, " Макс.длит.:    0:00с."_w1251.data(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        ShowWith("5551", 10);
        // Set after the blank is shown, so the caption checked below has to come from the tick.
        scripted.max_duration = c.max;
        Tick();
        const ui::ControlState label = See("lblMaxDuration");
        EXPECT_EQ(label.caption, c.caption);
        if (c.red) {
            EXPECT_EQ(label.color, ui::colors::kRed);
            EXPECT_EQ(label.font.color, ui::colors::kWhite);
        } else {
            EXPECT_NE(label.color, ui::colors::kRed);
        }
    }
    // Once red, it stays red.
    scripted.max_duration = 120;
    Tick();
    EXPECT_EQ(See("lblMaxDuration").caption, " Макс.длит.:    2:00с."_w1251);
    EXPECT_EQ(See("lblMaxDuration").color, ui::colors::kRed);
}

// Each condition is broken by itself and restored before the next one. The first ASSERT_NE proves
// that the label does get filled under this setup, without which the empty captions below would
// prove nothing.
TEST_F(ServiceFormMaxDuration, IsEmptyUnlessTheBlankCouldBeExecutedForANumber) {
    scripted.max_duration = 61;
    ShowWith("5551", 10);
    Tick();
    ASSERT_NE(See("lblMaxDuration").caption, "");

    scripted.can_execute = false;
    Tick();
    EXPECT_EQ(See("lblMaxDuration").caption, "");

    scripted.can_execute = true;
    BlankOf(reference)->DestPhones.clear();
    Tick();
    EXPECT_EQ(See("lblMaxDuration").caption, "");

    BlankOf(reference)->DestPhones = "5551";
    // The caption is already empty from the step before, so this checks that the tick does not
    // fill a hidden label, although the blank has its number back and could be executed.
    Form().lblMaxDuration->SetVisible(false);
    Tick();
    EXPECT_EQ(Form().lblMaxDuration->Caption(), "");
}

// The scripted limit is 61 seconds and can_execute stays true, so the empty limit is due to the
// blank being view-only and not to the script. The talk's length is still shown.
TEST_F(ServiceFormMaxDuration, IsEmptyForTheViewOnlyBlank) {
    scripted.max_duration = 61;
    const pt_handle source = CreateBlank();
    BlankOf(source)->DestPhones = "5551";
    BlankOf(source)->TalkDuration = 75;
    const std::string text = SavedText(source);
    // The record's text follows a 21-byte head: its length is at offset 13 and its position, 21,
    // at offset 17.
    Message m(21 + text.size());
    m.I32(13, std::int32_t(text.size())).I32(17, 21).Raw(21, text);
    ASSERT_TRUE(host.Send(0, PM_SHOW_BLANK_RECORD, m).result);
    ASSERT_TRUE(Form().IsVisible());
    ASSERT_EQ(Shown().GetDestPhones(), "5551");

    // Called directly instead of through a tick, since reference names no blank in this test.
    Form().ShowTalkInfo();
    EXPECT_EQ(See("lblTalkInfo").caption, "Разговор    1м.15с."_w1251);
    EXPECT_EQ(Form().lblMaxDuration->Caption(), "");
}

TEST_F(ServiceFormTalk, TheCalledPartyIsLockedWhileItIsTalkedTo) {
    struct Case {
        bool connection;
        std::int32_t talked;
        bool enabled;
    };
    // The number and the channel are locked only when both hold: an active connection and some
    // talked time. The ordered date stays enabled in all four cases.
    for (const Case c : {Case{false, 0, true}, Case{false, 30, true}, Case{true, 0, true}, Case{true, 30, false}}) {
        SCOPED_TRACE(::testing::Message() << c.connection << " " << c.talked);
        // SetUp made the connection active. It is cleared so that each case is shown unconnected
        // and gets its state only afterwards, through RefreshState.
        connection_state.reset();
        ShowWith("5551", 0);
        if (c.connection) connection_state = kConnectionActive;
        SetTalkDuration(reference, c.talked);
        RefreshState();
        EXPECT_EQ(See("edDestPhones").enabled, c.enabled);
        EXPECT_EQ(See("cmbChannel").enabled, c.enabled);
        EXPECT_TRUE(See("meOrderDate").enabled);
    }
}

TEST_F(ServiceFormTalk, AttachingAsBIsNeverEnabled) {
    ShowWith("5551", 0);
    TfmServiceMTF& form = Form();
    EXPECT_TRUE(form.miAttachAsA->Enabled());
    EXPECT_FALSE(form.miAttachAsB->Enabled()) << "after showing";
    RefreshState();
    EXPECT_TRUE(form.miAttachAsA->Enabled());
    EXPECT_FALSE(form.miAttachAsB->Enabled()) << "after the state refresh, which enables the menu";
    Operator().PressKey(ui::keys::kPause);
    ASSERT_TRUE(form.BlankMenu->IsOpen());
    EXPECT_FALSE(form.miAttachAsB->Enabled()) << "when the menu opens";
    form.BlankMenu->CloseMenu();

    // Clearing the records leaves only what the key press below causes. A request for the current
    // session would show that the shortcut had run the command.
    host.ClearRecords();
    Operator().Focus("edDestPhones");
    Operator().PressKey(ui::keys::kNext, ui::kCtrlKey);
    EXPECT_THAT(Sent(HR_GET_CURRENT_SESSION), ::testing::IsEmpty()) << "its shortcut does nothing";
}

}  // namespace
}  // namespace pt::forms::test
