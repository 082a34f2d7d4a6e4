// The real service form while the host sends messages from inside its callback: the blank
// it is showing or updating destroyed under it, and nested annulments of the shown blank.
// A use of freed memory fails these under the sanitizers by itself.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "src/plugin/object_manager.h"
#include "tests/forms/service_mtf_form_fixture.h"

namespace pt::forms::test {
namespace {

class ServiceFormNestedTest : public ServiceFormTest {
protected:
    void DestroyNested(pt_handle reference) {
        EXPECT_TRUE(host.Send(reference, PM_DESTROY_OBJECT).result);
        nested_ran = true;
        after_destroy = host.Requests().size();
    }
    // Requests after the destroy that name the blank's host handle or go to the tariff subsystem.
    std::size_t AboutTheBlankAfterDestroy() const {
        std::size_t count = 0;
        for (std::size_t i = after_destroy; i < host.Requests().size(); ++i) {
            const Request& r = host.Requests()[i];
            if (r.handle == service::testing::kHostHandle || r.code == HR_TARIFF_REQUEST) ++count;
        }
        return count;
    }
    static std::size_t Destroyed() { return plugin::GetObjectManager()->DestroyedCount(); }

    bool nested_ran = false;
    std::size_t after_destroy = 0;
};

TEST_F(ServiceFormNestedTest, BlankDestroyedWhileItIsBeingShownIsNotLeftInTheForm) {
    const pt_handle reference = CreateBlank();
    host.NestBefore(HR_GET_ORDER_NUMBER, [&] { DestroyNested(reference); });

    const Reply reply = ShowBlank(reference);

    ASSERT_TRUE(nested_ran);
    EXPECT_EQ(reply.code, RC_NO_OBJECT);
    EXPECT_EQ(AboutTheBlankAfterDestroy(), 0u);
    EXPECT_EQ(Form().CurrentBlank(), nullptr);
    EXPECT_EQ(Destroyed(), 0u);
    EXPECT_TRUE(host.Finalize());
}

TEST_F(ServiceFormNestedTest, BlankDestroyedWhileTheFormUpdatesItsStateIsLetGo) {
    const pt_handle reference = CreateAndShow();
    host.NestBefore(HR_GET_BLANK_CONN, [&] { DestroyNested(reference); });

    const Reply reply = Send(reference, PM_REFRESH_STATE);

    ASSERT_TRUE(nested_ran);
    EXPECT_EQ(reply.code, RC_NO_OBJECT);
    EXPECT_EQ(AboutTheBlankAfterDestroy(), 0u);
    EXPECT_EQ(Form().CurrentBlank(), nullptr);
    EXPECT_EQ(Destroyed(), 0u);
    EXPECT_TRUE(host.Finalize());
}

// Showing a stored record first stores what the operator typed into the shown blank, which
// asks the host; a host that hides the form (or destroys the blank) from inside that request
// has unbound the blank already when the store returns.
TEST_F(ServiceFormNestedTest, FormUnboundFromInsideTheStoreOfTypedFieldsShowsTheRecordAll) {
    const pt_handle reference = CreateAndShow();
    Operator().Focus("edDestPhones");
    Operator().Type("5551");
    host.ClearRecords();
    const std::string stored = "destPhones=777\r\n";
    Message show(21 + stored.size() + 1);
    show.I32(13, std::int32_t(stored.size())).I32(17, 21).Raw(21, stored);
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "blank destroyed" : "form hidden");
        nested_ran = false;
        if (!destroy) {
            host.NestBefore(HR_GET_BLANK_CONN, [&] {
                EXPECT_TRUE(host.Send(0, PM_HIDE_FORM).result);
                nested_ran = true;
            });
        } else {
            host.NestBefore(HR_GET_BLANK_CONN, [&] { DestroyNested(reference); });
        }

        const Reply reply = host.Send(0, PM_SHOW_BLANK_RECORD, show);

        ASSERT_TRUE(nested_ran) << "the store asked the host nothing";
        EXPECT_TRUE(reply.result) << "code " << reply.code;
        EXPECT_NE(Form().CurrentBlank(), nullptr);
        EXPECT_NE(Form().CurrentBlank(), BlankOf(reference)) << "the record is shown, not the blank";
        EXPECT_EQ(See("edDestPhones").text, "777");
        if (destroy) break;
        // Again with the blank shown and typed into.
        ASSERT_TRUE(ShowBlank(reference).result);
        Operator().Focus("edDestPhones");
        Operator().Type("5552");
    }
    EXPECT_EQ(Destroyed(), 0u);
    EXPECT_TRUE(host.Finalize());
}

// The annulment unbinds the shown blank and the form says so; a second annulment sent from
// there is refused, so form and blank keep agreeing on who is bound.
TEST_F(ServiceFormNestedTest, AnnulmentNestedIntoAnAnnulmentIsRefusedAndTheFormLetsGoOfTheDestroyedBlank) {
    const pt_handle reference = CreateAndShow();
    service::tServiceMTF* blank = BlankOf(reference);
    ASSERT_NE(blank, nullptr);
    Reply nested;
    host.NestBefore(HR_FORM_HIDDEN, [&] {
        nested = SendInt(reference, PM_ANNUL, 0);
        nested_ran = true;
    });

    SendInt(reference, PM_ANNUL, 0);

    ASSERT_TRUE(nested_ran);
    EXPECT_EQ(nested.code, RC_NO_OBJECT);
    EXPECT_EQ(host.RequestsOf(HR_ANNUL_BLANK).size(), 1u);
    if (Form().CurrentBlank() == blank) EXPECT_EQ(blank->FormRef, &Form());
    else EXPECT_NE(blank->FormRef, &Form());

    EXPECT_TRUE(Send(reference, PM_DESTROY_OBJECT).result);
    EXPECT_EQ(Form().CurrentBlank(), nullptr);
    EXPECT_TRUE(host.Finalize());
}

}  // namespace
}  // namespace pt::forms::test
