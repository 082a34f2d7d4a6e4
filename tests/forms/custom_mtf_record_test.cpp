// A stored blank record shown read-only through PM_SHOW_BLANK_RECORD: the form's own
// view-only blank takes the record, only the history page can be used, and there is no
// popup menu; the host gets the form's window handle back.
#include <gmock/gmock.h>

#include "src/blank/blank_history.h"
#include "src/ui/page_control.h"
#include "src/ui/popup_menu.h"
#include "src/ui/rich_edit.h"
#include "tests/forms/custom_mtf_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::ElementsAre;

// Builds a record with a throwaway blank and sends it to the form as text, so the tests cover both
// the writing and the reading of a record.
class CustomMTFRecord : public CustomMTFTest {
protected:
    // The record text of a blank of the test kind, as the host stored it.
    std::string StoredRecord(std::int32_t order_number, std::int32_t status) {
        // The blank lives only until the function returns; the text is all that is passed on, so
        // nothing shown later can come from this object.
        std::unique_ptr<plugin::tPluginBlank> made = kind.Create(0, 0, -1, -1);
        // A cast to a reference throws if the kind ever makes another type, instead of leaving a
        // null pointer to trip over.
        auto& source = dynamic_cast<TestBlank&>(*made);
        source.OrderNumber = order_number;
        source.OrderTime = kOrderTime;
        source.Status = status;
        source.History->AddEntry("Создан"_w1251, kOrderTime);
        return source.SaveToText();
    }
    // PM_SHOW_BLANK_RECORD with the text zero-terminated after the 21-byte head.
    Reply ShowRecord(const std::string& text) {
        // The head names the text's length at offset 13, without the closing zero, and its start
        // at 17. A text of 100 bytes therefore makes a message of 122 bytes, with 100 and 21 in
        // those fields.
        Message m(21 + text.size() + 1);
        m.I32(13, std::int32_t(text.size())).I32(17, 21).Raw(21, text);
        return host.Send(0, PM_SHOW_BLANK_RECORD, m);
    }
};

TEST_F(CustomMTFRecord, RecordIsShownReadOnlyInTheViewBlank) {
    const Reply reply = ShowRecord(StoredRecord(4321, 2));
    ASSERT_TRUE(reply.result) << "code " << reply.code;
    // The window handle comes back in the same record, at offset 9.
    EXPECT_EQ(reply.record.View().U32(9), Form().GetWindowHandle());

    TfmCustomMTF& form = Form();
    blank::tRMTBlank* view = form.CurrentBlank();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Handle, 0u) << "the form's own blank, not a host blank";
    EXPECT_EQ(view->ReadOnly, 1);
    EXPECT_EQ(view->FormRef, &form);
    EXPECT_TRUE(form.IsVisible());
    EXPECT_EQ(See("lblNOrder").caption, "4321");
    EXPECT_EQ(See("lblDate").caption, "10.08.2005 17:10");
    EXPECT_EQ(form.edHistory->Lines().Count(), 2) << "date line and entry";

    // The form has no menu attached at all here, unlike an archived host blank, which keeps its
    // menu with the items hidden.
    EXPECT_EQ(form.GetPopupMenu(), nullptr);
    EXPECT_TRUE(See().enabled);
    EXPECT_TRUE(See("tbsPages").enabled);
    // The page control has to stay enabled, because disabling it would also shut off the history
    // page inside it. The other pages are disabled one by one instead.
    EXPECT_TRUE(See("pcPages").enabled);
    EXPECT_FALSE(See("pnlHeader").enabled);
    EXPECT_FALSE(See("tsMainFields").enabled);
    EXPECT_FALSE(See("tsAddFields").enabled);
    EXPECT_TRUE(See("tsHistory").enabled);
    for (const ui::MenuItem* item : form.BlankMenu->Items()) {
        EXPECT_FALSE(item->Visible()) << item->Name();
        EXPECT_FALSE(item->Enabled()) << item->Name();
    }
    EXPECT_EQ(host.RequestsOf(HR_FORM_SHOWN).size(), 1u);
}

TEST_F(CustomMTFRecord, OnlyTheHistoryPageCanBeOpened) {
    ASSERT_TRUE(ShowRecord(StoredRecord(1, 2)).result);
    Operator().Select(Form().Name() + ".tbsPages", 2);
    EXPECT_EQ(Form().pcPages->ActivePage(), Form().tsHistory);
    EXPECT_TRUE(See("edHistory").showing);
    // Unlike the plain enabled flag, this also takes the controls around the edit into account, so
    // a disabled parent would show up here.
    EXPECT_TRUE(See("edHistory").effectivelyEnabled);
}

// The read-only view switches off the menu, the header and the pages on the one shared form;
// binding a host blank must undo all of it.
TEST_F(CustomMTFRecord, ShowingAHostBlankAfterARecordBringsTheMenuBack) {
    ASSERT_TRUE(ShowRecord(StoredRecord(1, 2)).result);
    const pt_handle reference = CreateAndShow(77);
    EXPECT_EQ(Form().CurrentBlank(), BlankOf(reference));
    EXPECT_EQ(Form().GetPopupMenu(), Form().BlankMenu);
    EXPECT_TRUE(See("pnlHeader").enabled);
    EXPECT_TRUE(See("tsMainFields").enabled);
    EXPECT_TRUE(Form().miArchivate->Visible());
    EXPECT_TRUE(Form().miArchivate->Enabled());
}

TEST_F(CustomMTFRecord, ARecordReplacesTheShownHostBlank) {
    const pt_handle reference = CreateAndShow(77);
    host.ClearRecords();
    ASSERT_TRUE(ShowRecord(StoredRecord(5, 2)).result);
    // The host blank has to lose its reference to the form, since the form now belongs to another
    // blank.
    EXPECT_EQ(BlankOf(reference)->FormRef, nullptr);
    EXPECT_NE(Form().CurrentBlank(), BlankOf(reference));
    EXPECT_EQ(See("lblNOrder").caption, "5");
    // The host hears that the old blank was hidden before it hears that the record is shown.
    EXPECT_THAT(RequestCodes({HR_FORM_SHOWN, HR_FORM_HIDDEN}), ElementsAre(HR_FORM_HIDDEN, HR_FORM_SHOWN));
}

// No text: the form shows as it is, with nothing bound, and still answers its handle.
TEST_F(CustomMTFRecord, NoTextShowsTheFormAsItIs) {
    // Only the 21-byte head is sent, with no length or offset filled in.
    const Reply reply = host.Send(0, PM_SHOW_BLANK_RECORD, Message(21));
    ASSERT_TRUE(reply.result) << "code " << reply.code;
    EXPECT_EQ(reply.record.View().U32(9), Form().GetWindowHandle());
    EXPECT_TRUE(Form().IsVisible());
    EXPECT_EQ(Form().CurrentBlank(), nullptr);
    EXPECT_EQ(host.RequestsOf(HR_FORM_SHOWN).size(), 1u);
}

TEST_F(CustomMTFRecord, HidingTheRecordUnbindsTheViewBlank) {
    ASSERT_TRUE(ShowRecord(StoredRecord(1, 2)).result);
    // The pointer is kept from before the hide and read after it, which works because the form
    // unbinds its view-only blank without destroying it.
    blank::tRMTBlank* view = Form().CurrentBlank();
    ASSERT_TRUE(host.Send(0, PM_HIDE_FORM).result);
    EXPECT_FALSE(Form().IsVisible());
    EXPECT_EQ(Form().CurrentBlank(), nullptr);
    EXPECT_EQ(view->FormRef, nullptr);
    EXPECT_EQ(host.RequestsOf(HR_FORM_HIDDEN).size(), 1u);
}

// The text announces one history entry whose value cannot be read. The error must reach the host
// as a failed reply with its own code, not as an exception.
TEST_F(CustomMTFRecord, ARecordWhoseHistoryCannotBeReadFailsWithShowFailed) {
    const Reply reply = ShowRecord("H.Count=1\r\nH.0=H2013023112\r\n");
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_SHOW_FAILED);
}

}  // namespace
}  // namespace pt::forms::test
