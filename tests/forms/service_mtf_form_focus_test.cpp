// Where the operator's keys go on the service form: the called number has the focus as soon
// as a blank is shown, so that digits typed at once land in it, however the form was left
// before; Tab walks each page's fields from top to bottom, then the tab row, and round again.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/forms/service_mtf_form_fixture.h"

namespace pt::forms::test {
namespace {

class ServiceFormFocus : public ServiceFormTest {
protected:
    static std::string Focused() {
        ui::WinControl* active = Form().ActiveControl();
        return active ? active->Name() : "";
    }
};

TEST_F(ServiceFormFocus, DigitsTypedAsSoonAsTheBlankIsShownLandInTheCalledNumber) {
    const pt_handle first = CreateAndShow();
    EXPECT_TRUE(See("edDestPhones").focused);
    Operator().Type("5551");
    Operator().PressKey(ui::keys::kTab);
    EXPECT_EQ(BlankOf(first)->GetDestPhones(), "5551");

    // Left in another field and hidden with Esc, the form is shown again for a new blank:
    // the called number has the focus again, not the field it was left in.
    Operator().Focus("meOrderTime");
    Operator().PressKey(ui::keys::kEscape);
    ASSERT_FALSE(Form().IsVisible());
    const pt_handle second = CreateAndShow();
    EXPECT_EQ(Focused(), "edDestPhones");
    Operator().Type("5552");
    Operator().PressKey(ui::keys::kTab);
    EXPECT_EQ(BlankOf(second)->GetDestPhones(), "5552");
    EXPECT_EQ(BlankOf(first)->GetDestPhones(), "5551");
}

TEST_F(ServiceFormFocus, TabWalksEachPageTopToBottomThenTheTabRowAndShiftTabGoesBack) {
    struct PageCase {
        int page;
        std::vector<std::string> cycle;  // from the page's first stop, round to it again
    };
    const PageCase cases[] = {
        {0, {"edDestPhones", "cmbChannel", "meOrderDate", "meOrderTime", "lbxSLNotes", "tbsPages", "edDestPhones"}},
        {1, {"mmNotes", "tbsPages", "mmNotes"}},
        {2, {"edHistory", "tbsPages", "edHistory"}},
    };
    CreateAndShow();
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.page);
        Operator().Select("tbsPages", c.page);
        Operator().Focus(c.cycle.front());
        std::vector<std::string> forwards{Focused()};
        for (std::size_t i = 1; i < c.cycle.size(); ++i) {
            Operator().PressKey(ui::keys::kTab);
            forwards.push_back(Focused());
        }
        EXPECT_EQ(forwards, c.cycle);
        std::vector<std::string> backwards{Focused()};
        for (std::size_t i = 1; i < c.cycle.size(); ++i) {
            Operator().PressKey(ui::keys::kTab, ui::kShiftKey);
            backwards.push_back(Focused());
        }
        EXPECT_EQ(backwards, std::vector<std::string>(c.cycle.rbegin(), c.cycle.rend()));
    }
}

// The operator corrects the number after the host refused to execute (twice): the refusal
// stored the fields, the number keeps the focus, and the corrected number goes to the blank
// when the operator moves on to the date.
TEST_F(ServiceFormFocus, ANumberCorrectedAfterARefusedExecutionIsStoredWhenTheFieldIsLeft) {
    host.On(HR_EXECUTE_BLANK, [](pt_handle, const base::RecordView&) { return false; });
    const pt_handle reference = CreateAndShow();
    Operator().Type("5551");
    for (const char* corrected : {"5552", "5553"}) {
        SCOPED_TRACE(corrected);
        Operator().ChooseMenuItem("miExecute");
        EXPECT_EQ(BlankOf(reference)->GetDestPhones(), corrected == std::string("5552") ? "5551" : "5552");
        Operator().Focus("edDestPhones");
        for (int i = 0; i < 4; ++i) Operator().PressKey(ui::keys::kBack);
        Operator().Type(corrected);
        Operator().Focus("meOrderDate");
        EXPECT_EQ(BlankOf(reference)->GetDestPhones(), corrected);
        Operator().Focus("edDestPhones");
    }
}

}  // namespace
}  // namespace pt::forms::test
