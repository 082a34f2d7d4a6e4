/*
 * Exercises a log that appends lines ending in CR LF to a named file, with or without a local time
 * stamp in front. The tests write through tFileLog and compare what is read back from the
 * fixture's host folder, so that stamps, cuts and line breaks are checked to the byte. A prefix
 * sends a line to a sibling file instead. Failures to write have to come back as false rather than
 * as an exception.
 */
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
    // The stamp is taken at each write, and single digits are padded: 9 s and 7 ms become 09.007.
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

TEST_F(FileLogTest, LongLineIsCutAt8191BytesButKeepsItsLineBreak) {
    struct Case {
        bool stamped;
        std::size_t textLength;
    };
    // A stamp takes 13 bytes; 8189 bytes of text and stamp leave room for CR LF.
    const Case cases[] = {
        {false, 8188}, {false, 8189}, {false, 8190}, {false, 8191}, {false, 9000},
        {true, 8175},  {true, 8176},  {true, 8177},  {true, 8178},  {true, 9000},
    };
    for (const Case& c : cases) {
        const std::string name = File("cut_" + std::to_string(c.stamped) + "_" + std::to_string(c.textLength));
        tFileLog log(name);
        const std::string text(c.textLength, 'x');
        ASSERT_TRUE(c.stamped ? log.WriteLine(text) : log.WriteRaw(text));
        // The next line starts a line of its own.
        ASSERT_TRUE(log.WriteRaw("next"));
        const std::string written = Read(name).value_or("");
        // At the edge, 8189 raw bytes plus 2 fill 8191, while 8190 lose one. Stamped, 8176 + 13 +
        // 2 just fit. The 6 added below are the word next with its CR LF.
        const std::size_t firstSize = std::min<std::size_t>(8191, c.textLength + 2 + (c.stamped ? 13 : 0));
        ASSERT_EQ(written.size(), firstSize + 6) << name;
        EXPECT_EQ(written.substr(firstSize - 3), "x\r\nnext\r\n") << name;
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
    // A file wrongly named from the prefix alone would be relative, so the current folder is moved
    // to the host folder to catch it and put back at the end. EXPECT, unlike ASSERT, lets the test
    // reach that last step.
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
    // Each line is 100 letters plus CR LF, so 4 x 250 lines make 102000 bytes; a lost line would
    // leave the file short.
    EXPECT_EQ(Read(File()).value_or("").size(), std::size_t(kThreads * kLines * 102));
}

}  // namespace
}  // namespace pt::support
