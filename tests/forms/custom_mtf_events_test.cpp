// The form's own events: activation asks the host whether the form may come to the front,
// the popup menu refreshes its items before it opens, the tab set turns the pages.
#include <gmock/gmock.h>

#include "src/ui/page_control.h"
#include "src/ui/popup_menu.h"
#include "tests/forms/custom_mtf_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::ElementsAre;

// The tests send a blank's create and show messages through CreateAndShow, then read the host's
// request list, the windows the backend recorded as raised, and the probe form's counters. A
// scripted answer must be in place before CreateAndShow, because the form asks for the raise lock
// during that call.
class CustomMTFEvents : public CustomMTFProbeTest {};

TEST_F(CustomMTFEvents, ActivationWithoutARaiseLockBringsTheFormToFront) {
    AnswerInt(HR_GET_RAISE_LOCK, 0);
    CreateAndShow();
    EXPECT_EQ(host.RequestsOf(HR_GET_RAISE_LOCK).size(), 1u);
    EXPECT_THAT(Backend().raised, ElementsAre(&Form()));
    EXPECT_EQ(Probe().activated, 1);
}

TEST_F(CustomMTFEvents, ActivationUnderARaiseLockDoesNothingElse) {
    AnswerInt(HR_GET_RAISE_LOCK, 1);
    CreateAndShow();
    EXPECT_EQ(host.RequestsOf(HR_GET_RAISE_LOCK).size(), 1u);
    EXPECT_TRUE(Backend().raised.empty());
    // The request went out, yet FormActivated was not reached: a lock of 1 ends activation before
    // it.
    EXPECT_EQ(Probe().activated, 0);
    EXPECT_TRUE(Form().IsVisible()) << "the lock only keeps the form from the front";
}

TEST_F(CustomMTFEvents, UnansweredRaiseLockCountsAsNone) {
    // The request itself fails here, so no lock value comes back; the form must then act as for 0.
    host.Answer(HR_GET_RAISE_LOCK, false);
    CreateAndShow();
    EXPECT_THAT(Backend().raised, ElementsAre(&Form()));
    EXPECT_EQ(Probe().activated, 1);
}

TEST_F(CustomMTFEvents, ShowingTellsTheHostBeforeAskingForTheRaiseLock) {
    CreateAndShow();
    // RequestCodes keeps the order of recording; its list only filters, so this really checks the
    // sequence.
    EXPECT_THAT(RequestCodes({HR_FORM_SHOWN, HR_GET_RAISE_LOCK}), ElementsAre(HR_FORM_SHOWN, HR_GET_RAISE_LOCK));
}

TEST_F(CustomMTFEvents, OpeningTheBlankMenuUpdatesItFirst) {
    CreateAndShow();
    // Showing may already have updated the menu, so only the difference counts.
    const int before = Probe().menu_updates;
    Form().BlankMenu->Popup({10, 10});
    EXPECT_EQ(Probe().menu_updates, before + 1);
    EXPECT_TRUE(Form().BlankMenu->IsOpen());
}

TEST_F(CustomMTFEvents, TabSetTurnsThePages) {
    CreateAndShow();
    const std::string tabs = Form().Name() + ".tbsPages";
    Operator().Select(tabs, 2);
    EXPECT_EQ(Form().pcPages->ActivePage(), Form().tsHistory);
    EXPECT_TRUE(See("edHistory").showing);
    Operator().Select(tabs, 1);
    EXPECT_EQ(Form().pcPages->ActivePage(), Form().tsAddFields);
    Operator().Select(tabs, 0);
    EXPECT_EQ(Form().pcPages->ActivePage(), Form().tsMainFields);
}

TEST_F(CustomMTFEvents, ShowingAgainStartsOnTheFirstPage) {
    const pt_handle reference = CreateAndShow();
    // Leaves the form on the history page; otherwise the checks for index 0 would pass without any
    // reset.
    Operator().Select(Form().Name() + ".tbsPages", 2);
    HideBlank(reference);
    ShowBlank(reference);
    EXPECT_EQ(See("tbsPages").selected, 0);
    EXPECT_EQ(Form().pcPages->ActivePage(), Form().tsMainFields);
}

}  // namespace
}  // namespace pt::forms::test
