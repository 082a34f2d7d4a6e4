// The heap figure follows the blocks: up by at least what was allocated, down again when it
// is freed.
#include "src/platform/heap_usage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace pt::platform {
namespace {

TEST(HeapUsage, FollowsBlocksAllocatedAndFreed) {
    constexpr std::size_t kBlocks = 64;
    constexpr std::size_t kBlockSize = 4096;
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(kBlocks);
    const auto before = HeapBytesInUse();
    if (!before) GTEST_SKIP() << "the allocator in use cannot tell";
    for (std::size_t i = 0; i < kBlocks; ++i) blocks.push_back(std::make_unique<char[]>(kBlockSize));
    const auto during = HeapBytesInUse();
    blocks.clear();
    const auto after = HeapBytesInUse();
    ASSERT_TRUE(during && after);
    EXPECT_GE(during->bytes, before->bytes + kBlocks * kBlockSize);
    EXPECT_LE(after->bytes + kBlocks * kBlockSize, during->bytes);
    if (before->exact) {
        EXPECT_EQ(after->bytes, before->bytes);
    }
}

}  // namespace
}  // namespace pt::platform
