/*
 * Feeds a table of texts, as the duration mask would hold them, to the static
 * TfmCustomMTF::ParseDuration, so no form is needed. The result is minutes times 60 plus seconds:
 * 5 and 7 give 307. A part left blank counts as 0, while a missing or misplaced marker, a part
 * that is no whole number or a total beyond 32 bits gives -1.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "src/base/cp1251_literal.h"
#include "src/forms/custom_mtf_form.h"

namespace pt::forms::test {
namespace {

struct DurationCase {
    std::string_view text;  // Windows-1251
    std::int32_t seconds;
    const char* why;
};

// The upper limit is met exactly by 35791394 * 60 + 7 = 2147483647.
const DurationCase kDurationCases[] = {
    {"  5м. 7с."_w1251, 307, "five minutes and seven seconds typed into the mask"},
    {"   м.  с."_w1251, 0, "the untouched mask: blanks in both parts"},
    {"120м.00с."_w1251, 7200, "all positions filled"},
    {"  1м.   "_w1251, -1, "the seconds marker is missing"},
    {" 1 5с."_w1251, -1, "the minutes marker is missing"},
    {""_w1251, -1, "an empty text"},
    {"  7с.  5м."_w1251, -1, "the seconds marker before the minutes marker"},
    {" 5м.7с.1м.2с."_w1251, 307, "the first markers decide; what follows them is not read"},
    {"  xм. 7с."_w1251, -1, "minutes that are no number"},
    {"  5м. 7xс."_w1251, -1, "seconds that are no number"},
    {" 1 2м. 7с."_w1251, -1, "a blank inside the minutes"},
    {"  5м.   с."_w1251, 300, "the seconds left blank count as 0"},
    {"   м. 45с."_w1251, 45, "the minutes left blank count as 0"},
    {"  5м.75с."_w1251, 375, "seconds beyond a minute are added as they are"},
    {"  -2м. 0с."_w1251, -120, "a signed whole number is a whole number"},
    {"  5M. 7C."_w1251, -1, "Latin letters are not the markers"},
    {"  5м 7с"_w1251, -1, "the markers need their dots"},
    {"99999999м.0с."_w1251, -1, "a total beyond 32 bits does not parse"},
    {"35791394м.7с."_w1251, 2147483647, "the largest total that fits"},
};

TEST(CustomMTFParseDuration, ReadsMinutesAndSecondsOfTheDurationMask) {
    // EXPECT lets the remaining rows run after a mismatch, and the reason printed tells which row
    // failed.
    for (const DurationCase& c : kDurationCases)
        EXPECT_EQ(TfmCustomMTF::ParseDuration(c.text), c.seconds) << c.why;
}

}  // namespace
}  // namespace pt::forms::test
