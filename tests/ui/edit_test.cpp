/*
 * Drives plain and masked edits the way a user does, with focus, typed characters and caret keys,
 * and compares the text, caret and modified flag afterwards. The fixture shows an empty form first
 * and the tests add their edits to it, so the simulated user can reach them by name. Text set by
 * the program and text typed by the user take different paths: the first is fitted to the mask as
 * a whole, the second goes in position by position.
 */
#include <gtest/gtest.h>

#include "src/base/cp1251_literal.h"
#include "src/ui/automation.h"
#include "src/ui/edit.h"
#include "src/ui/masked_edit.h"
#include "tests/ui/ui_fixture.h"

namespace pt::ui::test {
namespace {

class EditTest : public UiTest {
protected:
    void SetUp() override {
        // The base fixture is set up before the form is shown.
        UiTest::SetUp();
        form.Show();
    }

    template <class T>
    T& Add(std::string_view name) {
        auto& c = Create<T>(form, name);
        c.SetParent(&form);
        return c;
    }

    Form form{app};
    Automation automation{app};
};

TEST_F(EditTest, UpperCaseInputKnowsCyrillicAndTypingSetsModified) {
    auto& edit = Add<Edit>("edPhones");
    edit.SetCharCase(CharCase::UpperCase);
    // Text set by the program is converted to upper case as well, yet it does not count as a
    // modification.
    edit.SetText(std::string("старое"_w1251));
    EXPECT_EQ(edit.Text(), std::string("СТАРОЕ"_w1251));
    EXPECT_FALSE(edit.Modified());

    automation.Focus("edPhones");  // selects all: typing replaces
    automation.Type("abв,ё"_w1251);
    EXPECT_EQ(edit.Text(), std::string("ABВ,Ё"_w1251));
    EXPECT_TRUE(edit.Modified());

    edit.SetText("x");
    EXPECT_FALSE(edit.Modified()) << "setting the text clears the flag";
}

TEST_F(EditTest, CaretKeysDeleteAndReadOnly) {
    auto& edit = Add<Edit>("ed");
    edit.SetText("abcd");
    automation.Focus("ed");
    automation.PressKey(keys::kHome);
    automation.PressKey(keys::kRight);
    // Home and Right put the caret at 1, so Delete removes the character after it, the b of abcd.
    automation.PressKey(keys::kDelete);
    EXPECT_EQ(edit.Text(), "acd");
    automation.PressKey(keys::kEnd);
    automation.Type("!");
    EXPECT_EQ(edit.Text(), "acd!");

    edit.SetReadOnly(true);
    // Read-only stops the user's typing and Backspace alike; the text must come through both
    // unchanged.
    automation.Type("zz");
    automation.PressKey(keys::kBack);
    EXPECT_EQ(edit.Text(), "acd!");

    edit.SetReadOnly(false);
    edit.SetMaxLength(5);
    automation.PressKey(keys::kEnd);
    // The text already holds four of the five characters allowed, so only the 1 fits and the rest
    // of the input is dropped.
    automation.Type("123");
    EXPECT_EQ(edit.Text(), "acd!1");
}

struct MaskCase {
    // Three parts separated by semicolons: the pattern, then 1 or 0 for whether the literals
    // belong to the text, then the character that stands for an empty position.
    std::string mask;
    std::string set;    // text set by the program
    std::string shown;  // what the edit then holds
};

// Takes the form and Add from EditTest and the case from the parameter interface, so each case
// runs on a fresh form.
class MaskFitTest : public EditTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskFitTest, ProgramTextIsFittedToTheMask) {
    auto& edit = Add<MaskEdit>("me");
    // The mask is in place before the text, so the fitting under test happens in SetText.
    edit.SetEditMask(GetParam().mask);
    edit.SetText(GetParam().set);
    EXPECT_EQ(edit.Text(), GetParam().shown);
}

// The date, time and duration masks of the service form, and a mask without kept literals.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskFitTest,
    ::testing::Values(MaskCase{"!99/99/9999;1; ", "", "  .  .    "},
                      MaskCase{"!99/99/9999;1; ", "10.08.2005", "10.08.2005"},
                      MaskCase{"!99/99/9999;1; ", "1.8.2005", " 1. 8.2005"},
                      MaskCase{"!99/99/9999;1; ", "ab.08.2005", "  .08.2005"},
                      MaskCase{"!90:00;1; ", "", "  :  "},
                      MaskCase{"!90:00;1; ", "17:10", "17:10"},
                      MaskCase{"!90:00;1; ", "7:05", " 7:05"},
                      MaskCase{std::string("!999м.99с.;1; "_w1251), std::string("    м.  с."_w1251), std::string("   м.  с."_w1251)},
                      MaskCase{std::string("!999м.99с.;1; "_w1251), std::string("   1м.15с."_w1251), std::string("  1м.15с."_w1251)},
                      MaskCase{std::string("!999м.99с.;1; "_w1251), std::string("1234м.5с."_w1251), std::string("234м. 5с."_w1251)},
                      MaskCase{"999-99;0;_", "12345", "12345"},
                      MaskCase{"999-99;0;_", "12", "12___"},
                      MaskCase{">LL;1;_", "ab", "AB"}));

TEST_F(EditTest, TypingIntoTheDateMaskSkipsLiteralsAndRefusesLetters) {
    auto& edit = Add<MaskEdit>("meOrderDate");
    edit.SetEditMask("!99/99/9999;1; ");
    automation.Focus("meOrderDate");
    automation.PressKey(keys::kHome);
    // The x is refused without moving the caret. After 10 the caret passes the first dot, and
    // after 08 the second, so it stands at 6, the first position of the year.
    automation.Type("10x08");
    EXPECT_EQ(edit.Text(), "10.08.    ");
    EXPECT_EQ(edit.SelStart(), 6);
    automation.Type("2005");
    EXPECT_EQ(edit.Text(), "10.08.2005");
    EXPECT_TRUE(edit.Modified());
    automation.Type("9");
    EXPECT_EQ(edit.Text(), "10.08.2005") << "no room after the last position";
}

TEST_F(EditTest, BackspaceDeleteAndSelectionEmptyPositions) {
    auto& edit = Add<MaskEdit>("meOrderTime");
    edit.SetEditMask("!90:00;1; ");
    edit.SetText("17:10");
    automation.Focus("meOrderTime");  // everything selected
    // Typing over a full selection blanks all the positions but leaves the colon, then puts the
    // digit into position 0.
    automation.Type("9");
    EXPECT_EQ(edit.Text(), "9 :  ") << "the selection empties, the typed digit takes the first position";
    automation.Type("3");
    EXPECT_EQ(edit.SelStart(), 3) << "the caret steps over the colon";
    // The caret stands at 3, behind the colon. Backspace passes over the literal, empties position
    // 1 where the 3 was, and leaves the caret there.
    automation.PressKey(keys::kBack);
    EXPECT_EQ(edit.Text(), "9 :  ");
    EXPECT_EQ(edit.SelStart(), 1);
    automation.PressKey(keys::kHome);
    // Delete blanks the position under the caret; nothing moves up to fill it, as it would in a
    // plain edit.
    automation.PressKey(keys::kDelete);
    EXPECT_EQ(edit.Text(), "  :  ");
}

}  // namespace
}  // namespace pt::ui::test
