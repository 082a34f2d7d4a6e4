/*
 * Looks up an embedded resource by type and name, ignoring letter case but otherwise requiring the
 * whole name: "PROB" does not find "PROBE".
 */
#include "src/platform/resources.h"

#include <gtest/gtest.h>

namespace pt::platform {
namespace {

TEST(Resources, FindsByTypeAndNameWhateverTheLetterCase) {
    for (auto [type, name] : {std::pair{"TEST", "PROBE"}, {"test", "probe"}, {"TeSt", "pRoBe"}}) {
        const auto bytes = FindResource(type, name);
        ASSERT_TRUE(bytes.has_value()) << type << "/" << name;
        // The content comes back byte for byte, with its final line end.
        EXPECT_EQ(*bytes, "probe\n");
    }
}

TEST(Resources, UnknownTypeOrNameIsNothing) {
    EXPECT_FALSE(FindResource("TEST", "PROBE.txt").has_value()) << "the name has no extension";
    EXPECT_FALSE(FindResource("TEST", "PROB").has_value());
    EXPECT_FALSE(FindResource("HTML", "PROBE").has_value());
    EXPECT_FALSE(FindResource("", "").has_value());
}

}  // namespace
}  // namespace pt::platform
