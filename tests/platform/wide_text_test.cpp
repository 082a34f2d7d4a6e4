// The one conversion between Windows-1251 and UTF-16 (src/platform/win32/wide_text.h), against
// the system's own tables: a character Windows-1251 lacks is never written as a look-alike.
#if defined(_WIN32)
#include "src/platform/win32/wide_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pt::platform::win32 {
namespace {

struct NarrowCase {
    const char* name;
    std::wstring wide;
    std::optional<std::string> exact;  // nothing: no exact Windows-1251 form
    std::string shown;                 // what FromWide gives
    std::string shownOtherwise;        // what it may give instead (a pair of surrogates as one '?')
};

TEST(WideText, OnlyTextsWindows1251HasGoBackExactlyAndNoCharacterBecomesALookAlike) {
    const std::string cyrillic = "C:\\\xD0\xE0\xE1\xEE\xF7\xE5\xE5\\\xB8";
    const NarrowCase cases[] = {
        {"ascii path", L"C:\\Work\\host.exe", "C:\\Work\\host.exe", "C:\\Work\\host.exe", ""},
        {"cyrillic", L"C:\\\x0420\x0430\x0431\x043E\x0447\x0435\x0435\\\x0451", cyrillic, cyrillic, ""},
        {"e acute", L"C:\\Caf\x00E9\\", std::nullopt, "C:\\Caf?\\", ""},
        {"full-width solidus", L"a\xFF0F" L"b", std::nullopt, "a?b", ""},
        {"full-width reverse solidus", L"a\xFF3C" L"b", std::nullopt, "a?b", ""},
        {"full-width full stops", L"\xFF0E\xFF0E", std::nullopt, "??", ""},
        {"emoji", L"x\xD83D\xDE00", std::nullopt, "x??", "x?"},
        {"lone surrogate", L"x\xD83D", std::nullopt, "x?", ""},
        {"empty", std::wstring(), std::string(), "", ""},
    };
    for (const NarrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExactFromWide(c.wide), c.exact);
        const std::string shown = FromWide(c.wide);
        EXPECT_TRUE(shown == c.shown || (!c.shownOtherwise.empty() && shown == c.shownOtherwise)) << shown;
    }
}

}  // namespace
}  // namespace pt::platform::win32
#endif
