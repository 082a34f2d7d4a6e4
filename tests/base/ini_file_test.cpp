/*
 * Parses small INI texts with IniFile::FromText and checks what the read methods return. Most
 * tests share one parsed fixture that mixes comments, stray lines, several kinds of line break, a
 * repeated key and a repeated section. Lookups that find nothing usable must hand back the
 * caller's default, so the tests pass defaults that differ from the stored values. Because of that
 * shared text, changing one fixture line can affect several tests.
 */
#include "src/base/ini_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/win1251.h"

namespace pt::base {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The fixture text is written in UTF-8 here and read as the Windows-1251 file it stands for.
std::string W(std::string_view utf8) { return Utf8ToCp1251(utf8); }

// A file as people write them: comments, blanks, odd line breaks, stray lines.
const std::string kText =
    "orphan=before any section\r\n"
    "; a comment\r\n"
    "\r\n"
    "  [ Messages ]  \r\n"
    "0050 = \" ВНИМАНИЕ\" \r\n"
    "0051=ОШИБКА\r\n"
    "  ;0052=commented out\n"
    "no equals sign here\n"
    "0051=second occurrence\r"
    "key = a = b\r\n"
    "empty=\r\n"
    "\t0053\t=\tx\t\r\n"
    "[Common]\r\n"
    "CharSet=204\r\n"
    "Bad=12x\r\n"
    "Plus=+7\r\n"
    "Minus=-3\r\n"
    "Huge=99999999999\r\n"
    "[messages]\r\n"
    "0054=continued\r\n"
    "[Пустая]\r\n"
    "[not a section\r\n";

// GoogleTest builds a new fixture object for each test, so the text is parsed again every time and
// no state passes between tests.
class IniFileTest : public ::testing::Test {
protected:
    const IniFile ini = IniFile::FromText(W(kText));
};

// Quotes are ordinary characters: key 0050 keeps both of them and the blank inside, while the
// blank after the closing quote is dropped. Only the first equals sign splits, so "key = a = b"
// gives "a = b".
TEST_F(IniFileTest, ReadsValuesWithBlanksAroundTheFirstEqualsDropped) {
    EXPECT_EQ(ini.ReadString("Messages", "0050", "def"), W("\" ВНИМАНИЕ\""));
    EXPECT_EQ(ini.ReadString("Messages", "key", "def"), "a = b");
    EXPECT_EQ(ini.ReadString("Messages", "0053", "def"), "x");
    EXPECT_EQ(ini.ReadString("Messages", "empty", "def"), "");  // present but empty
}

TEST_F(IniFileTest, NamesIgnoreCaseAndTheFirstKeyWins) {
    EXPECT_EQ(ini.ReadString("MESSAGES", "0051", "def"), W("ОШИБКА"));
    EXPECT_EQ(ini.ReadString("common", "charset", "def"), "204");
    EXPECT_EQ(ini.ReadString("messages", "0054", "def"), "continued");  // a repeated section continues
    EXPECT_TRUE(ini.SectionExists("пустая"_w1251));
}

TEST_F(IniFileTest, IgnoredLinesGiveTheDefault) {
    EXPECT_EQ(ini.ReadString("Messages", "0052", "def"), "def");          // comment
    EXPECT_EQ(ini.ReadString("Messages", "no equals sign here", "def"), "def");
    EXPECT_EQ(ini.ReadString("", "orphan", "def"), "def");                // before any section
    EXPECT_EQ(ini.ReadString("Missing", "0050", "def"), "def");
    EXPECT_FALSE(ini.SectionExists("not a section"));
    EXPECT_FALSE(ini.SectionExists("[not a section"));
    EXPECT_FALSE(ini.ValueExists("Messages", "0052"));
    EXPECT_TRUE(ini.ValueExists("Messages", "empty"));
}

// The whole value must be a decimal number with at most one sign. 12x, 0x10, +-1 and a present but
// empty value all give the default. So does 99999999999, which would fit in 64 bits, so the
// accepted range is narrower than that. Leading zeros do not mean octal: 007 is 7.
TEST_F(IniFileTest, ReadIntegerTakesWholeDecimalNumbersOnly) {
    EXPECT_EQ(ini.ReadInteger("Common", "CharSet", 1), 204);
    EXPECT_EQ(ini.ReadInteger("Common", "Minus", 1), -3);
    EXPECT_EQ(ini.ReadInteger("Common", "Plus", 1), 7);
    EXPECT_EQ(ini.ReadInteger("Common", "Bad", 1), 1);
    EXPECT_EQ(ini.ReadInteger("Common", "Huge", 1), 1);
    EXPECT_EQ(ini.ReadInteger("Common", "Missing", 1), 1);
    EXPECT_EQ(ini.ReadInteger("Messages", "empty", 5), 5);
    EXPECT_EQ(ini.ReadInteger("Messages", "0051", 5), 5);
    const IniFile odd = IniFile::FromText("[s]\na=+-1\nb=+\nc=-\nd=0x10\ne=007");
    EXPECT_EQ(odd.ReadInteger("s", "a", 9), 9);
    EXPECT_EQ(odd.ReadInteger("s", "b", 9), 9);
    EXPECT_EQ(odd.ReadInteger("s", "c", 9), 9);
    EXPECT_EQ(odd.ReadInteger("s", "d", 9), 9);
    EXPECT_EQ(odd.ReadInteger("s", "e", 9), 7);
}

// Unlike ReadString, ReadSection keeps repeated keys, so 0051 appears twice. Lines of the second
// [messages] header follow those of the first, and comments or lines without an equals sign are
// left out.
TEST_F(IniFileTest, ReadSectionListsEveryLineInFileOrder) {
    const Pairs expected = {
        {"0050", W("\" ВНИМАНИЕ\"")}, {"0051", W("ОШИБКА")}, {"0051", "second occurrence"}, {"key", "a = b"},
        {"empty", ""},              {"0053", "x"},      {"0054", "continued"},
    };
    EXPECT_EQ(ini.ReadSection("messages"), expected);
    // An existing empty section and a missing one both give an empty list; SectionExists is what
    // tells them apart.
    EXPECT_TRUE(ini.ReadSection("Пустая"_w1251).empty());
    EXPECT_TRUE(ini.ReadSection("Missing").empty());
}

TEST(IniFile, EmptyTextHasNothing) {
    const IniFile ini = IniFile::FromText("");
    EXPECT_FALSE(ini.SectionExists(""));
    EXPECT_EQ(ini.ReadString("a", "b", "c"), "c");
}

// "[]" opens a section whose name is empty, which is different from having no section yet. "[x]y"
// has text after the bracket, so it is not a header and the current section stays open.
TEST(IniFile, BracketsNeedBothEnds) {
    const IniFile ini = IniFile::FromText("[]\r\nk=v\r\n[x]y\r\n[ ]\r\nm=n");
    EXPECT_EQ(ini.ReadString("", "k", "-"), "v");
    EXPECT_EQ(ini.ReadString("", "m", "-"), "n");  // "[ ]" is the empty name again
    EXPECT_EQ(ini.ReadString("x", "y", "-"), "-");
}

}  // namespace
}  // namespace pt::base
