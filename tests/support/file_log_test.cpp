#include "src/support/file_log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/support/log_fixture.h"

namespace pt::support {
namespace {

namespace fs = std::filesystem;

class FileLogTest : public testing::LogFixture {
protected:
    std::string File(const std::string& name = "plain.log") const { return HostFolder() + name; }
};

TEST_F(FileLogTest, WriteLineStampsLocalTimeToTheMillisecondAndEndsWithCrLf) {
    tFileLog log(File());
    ASSERT_TRUE(log.WriteLine("first"));
    SetTime(2013, 5, 14, 23, 0, 9, 7);
    ASSERT_TRUE(log.WriteLine("second"));
    EXPECT_EQ(Read(File()), "09:15:02.345 first\r\n23:00:09.007 second\r\n");
}

TEST_F(FileLogTest, WriteRawHasNoStamp) {
    tFileLog log(File());
    ASSERT_TRUE(log.WriteRaw("raw text"));
    ASSERT_TRUE(log.WriteRaw(""));
    EXPECT_EQ(Read(File()), "raw text\r\n\r\n");
}

TEST_F(FileLogTest, LineIsCutAt8191BytesLineBreakIncluded) {
    struct Case {
        bool stamped;
        std::size_t textLength;
        std::string_view expectedEnd;
    };
    // A stamp takes 13 bytes.
    const Case cases[] = {
        {false, 8189, "x\r\n"}, {false, 8190, "x\r"}, {false, 8191, "x"}, {false, 9000, "x"},
        {true, 8176, "x\r\n"},  {true, 8177, "x\r"},  {true, 9000, "x"},
    };
    for (const Case& c : cases) {
        const std::string name = File("cut_" + std::to_string(c.stamped) + "_" + std::to_string(c.textLength));
        tFileLog log(name);
        const std::string text(c.textLength, 'x');
        ASSERT_TRUE(c.stamped ? log.WriteLine(text) : log.WriteRaw(text));
        const std::string written = Read(name).value_or("");
        const std::size_t expectedSize = std::min<std::size_t>(8191, c.textLength + 2 + (c.stamped ? 13 : 0));
        EXPECT_EQ(written.size(), expectedSize) << name;
        EXPECT_TRUE(written.ends_with(c.expectedEnd)) << name;
        if (c.stamped) {
            EXPECT_TRUE(written.starts_with("09:15:02.345 x")) << name;
        }
    }
}

TEST_F(FileLogTest, PrefixedWritesGoToPrefixUnderscoreFileNameInTheSameFolder) {
    tFileLog log(File("main.log"));
    ASSERT_TRUE(log.WriteLineTo("stamped", "ABC"));
    ASSERT_TRUE(log.WriteRawTo("raw", "ABC"));
    ASSERT_TRUE(log.WriteLineTo("no prefix", ""));
    EXPECT_EQ(Read(File("ABC_main.log")), "09:15:02.345 stamped\r\nraw\r\n");
    EXPECT_EQ(Read(File("main.log")), "09:15:02.345 no prefix\r\n");
}

TEST_F(FileLogTest, LineThatCannotBeWrittenIsLostWithoutRaising) {
    tFileLog intoFolder(HostFolder());
    EXPECT_FALSE(intoFolder.WriteLine("lost"));
    tFileLog missingFolder(File("no/such/folder.log"));
    EXPECT_FALSE(missingFolder.WriteRaw("lost"));
}

TEST_F(FileLogTest, NoFileNameWritesNothingEvenWithAPrefix) {
    const fs::path cwd = fs::current_path();
    fs::current_path(host_);
    tFileLog log("");
    EXPECT_FALSE(log.WriteLine("lost"));
    EXPECT_FALSE(log.WriteLineTo("lost", "ABC"));
    EXPECT_FALSE(log.WriteRawTo("lost", "ABC"));
    EXPECT_FALSE(fs::exists(host_ / "ABC_")) << "a prefix alone is no file name";
    fs::current_path(cwd);
}

TEST_F(FileLogTest, WritersOnSeveralThreadsTakeTurnsWithoutLosingALine) {
    tFileLog log(File());
    constexpr int kThreads = 4;
    constexpr int kLines = 250;
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < kLines; ++i)
                if (!log.WriteRaw(std::string(100, char('a' + t)))) ++failed;
        });
    for (auto& w : writers) w.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Read(File()).value_or("").size(), std::size_t(kThreads * kLines * 102));
}

}  // namespace
}  // namespace pt::support
