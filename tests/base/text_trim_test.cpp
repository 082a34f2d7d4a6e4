#include "src/base/text_trim.h"

#include <gtest/gtest.h>

#include <string>

namespace pt::base {
namespace {

TEST(TextTrim, DropsCodesUpToBlankAtTheEndsOnly) {
    using namespace std::string_literals;
    const std::string text = "\0\t\r\n a b\x01 \x1F"s;
    EXPECT_EQ(Trim(text), "a b");
    EXPECT_EQ(TrimLeft(text), "a b\x01 \x1F");
    EXPECT_EQ(TrimRight(text), "\0\t\r\n a b"s);
}

TEST(TextTrim, KeepsHighBytesAndHandlesEmpty) {
    // 0xA0 (no-break space) and Cyrillic bytes are above the blank and must stay.
    EXPECT_EQ(Trim("\xA0\xC0 "), "\xA0\xC0");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(TrimLeft("   "), "");
    EXPECT_EQ(TrimRight("   "), "");
}

}  // namespace
}  // namespace pt::base
