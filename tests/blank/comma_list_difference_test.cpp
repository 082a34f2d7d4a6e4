/*
 * Checks the difference of two item lists, in which an item of B removes one equal item of A and
 * the rest keeps its order.
 */
#include "src/blank/comma_list_difference.h"

#include <gtest/gtest.h>

#include <string>

#include "src/base/cp1251_literal.h"

namespace pt::blank {
namespace {

struct DifferenceCase {
    std::string a;
    std::string b;
    std::string expected;
};

class CommaListDifferenceCases : public ::testing::TestWithParam<DifferenceCase> {};

TEST_P(CommaListDifferenceCases, EachItemOfBCancelsOneItemOfA) {
    const DifferenceCase& c = GetParam();
    EXPECT_EQ(CommaListDifference(c.a, c.b), c.expected) << "A=" << c.a << " B=" << c.b;
}

// B "2,4" takes one 2 from "1,2,2,3" and its 4 matches nothing, leaving "1,2,3". Items match
// regardless of case, Cyrillic included. Blanks separate items too, but the result is joined with
// commas, and quoted items keep their quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommaListDifferenceCases,
    ::testing::Values(DifferenceCase{"1,2,2,3", "2,4", "1,2,3"}, DifferenceCase{"1,2,2,3", "2,2,2", "1,3"},
                      DifferenceCase{"1 2  3", "3", "1,2"}, DifferenceCase{"a,B,c", "b,A", "c"},
                      DifferenceCase{std::string("Абв,где"_w1251), std::string("АБВ"_w1251),
                                     std::string("где"_w1251)},
                      DifferenceCase{"\"x y\",\"q,r\",z", "z", "\"x y\",\"q,r\""},
                      DifferenceCase{"\"a\"\"b\",c", "c", "\"a\"\"b\""}, DifferenceCase{"1,2", "", "1,2"},
                      DifferenceCase{"", "1,2", ""}, DifferenceCase{"1,2", "2,1", ""}));

}  // namespace
}  // namespace pt::blank
