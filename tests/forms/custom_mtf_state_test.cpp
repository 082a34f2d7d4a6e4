// What the form shows of the bound blank's state: the header symbol (by the blank's
// session, calls and status) and which parts and commands are usable. The host changes the
// state and asks for a refresh with PM_REFRESH_STATE.
#include <gmock/gmock.h>

#include "src/ui/label.h"
#include "src/ui/popup_menu.h"
#include "tests/forms/custom_mtf_fixture.h"

namespace pt::forms::test {
namespace {

// The values only have to differ from each other and from 0, which ScriptCalls takes as "no
// answer".
constexpr pt_handle kConnection = 0x0000'C011;
constexpr pt_handle kSessionCall = 0x0000'CA11;
constexpr pt_handle kCallA = 0x0000'CA1A;
constexpr pt_handle kCallB = 0x0000'CA1B;

class CustomMTFState : public CustomMTFTest {
protected:
    // The host's answers about the blank's connection, the session's call and the blank's
    // call of each letter; 0 leaves the request unanswered.
    void ScriptCalls(pt_handle connection, pt_handle session_call, char call_letter) {
        // Answers stay scripted until replaced, so a 0 has to take back what an earlier row of the
        // table set up.
        if (connection) AnswerInt(HR_GET_BLANK_CONN, std::int32_t(connection));
        else host.Forget(HR_GET_BLANK_CONN);
        if (session_call) AnswerInt(HR_SESSION_GET_CALL, std::int32_t(session_call));
        else host.Forget(HR_SESSION_GET_CALL);
        // The blank's call is asked for by letter: the letter is at offset 9 and the handle goes
        // back at 10. Returning false leaves a request for any other letter unanswered, and a
        // call_letter of 0 matches neither A nor B.
        host.On(HR_GET_BLANK_CALL, [call_letter](pt_handle, const base::RecordView& r) {
            const char letter = char(r.U8(9));
            if (letter != call_letter) return false;
            r.SetU32(10, letter == 'A' ? kCallA : kCallB);
            return true;
        });
    }
    Reply RefreshState(pt_handle reference) { return host.Send(reference, PM_REFRESH_STATE, Message(9)); }

    // Goes through every menu item rather than a sample, so a command left hidden or disabled by
    // an earlier read-only state is found.
    void ExpectEditable() {
        EXPECT_TRUE(See("pcPages").enabled);
        EXPECT_TRUE(See("pnlHeader").enabled);
        EXPECT_TRUE(See("tsMainFields").enabled);
        EXPECT_TRUE(See("tsAddFields").enabled);
        for (const ui::MenuItem* item : Form().BlankMenu->Items()) {
            EXPECT_TRUE(item->Visible()) << item->Name();
            EXPECT_TRUE(item->Enabled()) << item->Name();
        }
    }
    // The tabs, the page control and the history page stay usable, so a closed blank's history can
    // still be read while its fields cannot be changed.
    void ExpectReadOnly() {
        EXPECT_TRUE(See("tbsPages").enabled);
        EXPECT_TRUE(See("pcPages").enabled);
        EXPECT_FALSE(See("pnlHeader").enabled);
        EXPECT_FALSE(See("tsMainFields").enabled);
        EXPECT_FALSE(See("tsAddFields").enabled);
        EXPECT_TRUE(See("tsHistory").enabled);
        for (const ui::MenuItem* item : Form().BlankMenu->Items()) {
            EXPECT_FALSE(item->Visible()) << item->Name();
            EXPECT_FALSE(item->Enabled()) << item->Name();
        }
    }
};

// One row of what the host reports, with the symbol expected for it. The caption is a character
// code that makes sense only in the symbol font.
struct SymbolCase {
    const char* name;
    bool session;
    pt_handle connection;
    pt_handle session_call;
    char call_letter;  // the letter the host gives a call for; 0 none
    std::int32_t status;
    std::string caption;
    ui::Color color;
};

// The rows overlap on purpose to show which source wins. With a session, the connection beats the
// session's call, that beats a call of either letter, and the status does not count: the first row
// has all of them and status 6, yet shows the connection's symbol. Without a session the order
// turns round: the annulled row also has a connection and a call A, but only its status decides.
TEST_F(CustomMTFState, SourceSymbolFollowsSessionCallsAndStatus) {
    const std::string none;
    const SymbolCase cases[] = {
        {"connected", true, kConnection, kSessionCall, 'A', 6, std::string(1, char(0xF6)), ui::colors::kBlack},
        {"session call", true, 0, kSessionCall, 'A', 6, std::string(1, char(0xF1)), ui::colors::kBlack},
        {"call A", true, 0, 0, 'A', 6, std::string(1, char(0xF5)), ui::colors::kBlack},
        {"call B", true, 0, 0, 'B', 5, std::string(1, char(0xF5)), ui::colors::kBlack},
        {"session only", true, 0, 0, 0, 5, std::string(1, char(0xF7)), ui::colors::kBlack},
        {"annulled", false, kConnection, 0, 'A', 6, std::string(1, char(0xFD)), ui::colors::kRed},
        {"archived", false, 0, 0, 0, 5, "4", ui::colors::kBlue},
    };
    for (const SymbolCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripted before the blank is shown, so the form never sees the answers of the previous
        // row.
        ScriptCalls(c.connection, c.session_call, c.call_letter);
        const pt_handle reference = CreateAndShow(1, c.session ? kSession : 0);
        // Writing the status alone changes nothing on the form; the refresh that follows makes it
        // look again.
        BlankOf(reference)->Status = c.status;
        ASSERT_TRUE(RefreshState(reference).result);
        const ui::ControlState symbol = See("lblSource");
        EXPECT_EQ(symbol.caption, c.caption);
        EXPECT_EQ(symbol.font.color, c.color);
        // The same character codes would show as ordinary letters in another font, so the font is
        // part of the symbol.
        EXPECT_EQ(symbol.font.name, "Wingdings");
    }
}

// Status 5 first gives the label its blue colour. Going to status 2 then empties the caption and
// leaves the colour alone, so blue remains although nothing is drawn with it.
TEST_F(CustomMTFState, NoSessionAndAnOpenStatusClearsTheSymbolAndKeepsItsColour) {
    const pt_handle reference = CreateAndShow();
    BlankOf(reference)->Status = 5;
    ASSERT_TRUE(RefreshState(reference).result);
    ASSERT_EQ(See("lblSource").font.color, ui::colors::kBlue);
    BlankOf(reference)->Status = 2;
    ASSERT_TRUE(RefreshState(reference).result);
    EXPECT_EQ(See("lblSource").caption, "");
    EXPECT_EQ(See("lblSource").font.color, ui::colors::kBlue);
}

// The session is set on purpose: it decides the symbol but must not keep a blank of status 5 or 6
// editable.
TEST_F(CustomMTFState, ArchivedAndAnnulledBlanksAreReadOnly) {
    for (std::int32_t status : {5, 6}) {
        SCOPED_TRACE(status);
        const pt_handle reference = CreateAndShow(1, kSession);
        BlankOf(reference)->Status = status;
        ASSERT_TRUE(RefreshState(reference).result);
        ExpectReadOnly();
        EXPECT_EQ(Form().GetPopupMenu(), Form().BlankMenu) << "the menu stays, with nothing in it to use";
    }
}

// The same blank goes from status 6 to 2 without being shown again, so the refresh alone has to
// bring back every part it had switched off.
TEST_F(CustomMTFState, AnOpenBlankIsEditableAgainAfterReadOnly) {
    const pt_handle reference = CreateAndShow(1, kSession);
    BlankOf(reference)->Status = 6;
    ASSERT_TRUE(RefreshState(reference).result);
    BlankOf(reference)->Status = 2;
    ASSERT_TRUE(RefreshState(reference).result);
    ExpectEditable();
}

// The second blank is created but not shown. Its refresh succeeds as a request, yet its status 6
// must neither put a symbol in the header nor make the shown blank read-only.
TEST_F(CustomMTFState, BlankThatIsNotShownDoesNotTouchTheForm) {
    const pt_handle shown = CreateAndShow(1);
    const pt_handle other = CreateBlank();
    BlankOf(other)->Status = 6;
    ASSERT_TRUE(RefreshState(other).result);
    EXPECT_EQ(See("lblSource").caption, "");
    ExpectEditable();
    EXPECT_EQ(Form().CurrentBlank(), BlankOf(shown));
}

}  // namespace
}  // namespace pt::forms::test
