/*
 * Checks the log that picks its file from the current time through a quoted date pattern. Each
 * test builds the log over the fixture's host folder, moves the frozen clock, writes, and compares
 * the files found on disk. The name follows the clock from write to write, so one log object
 * spreads its lines over several hours and days.
 */
#include "src/support/time_separated_file_log.h"

#include <gtest/gtest.h>

#include "tests/support/log_fixture.h"

namespace pt::support {
namespace {

using TimeSeparatedFileLogTest = testing::LogFixture;

// Asking for the name is enough to create the dated folder; no line has been written here.
TEST_F(TimeSeparatedFileLogTest, NameFollowsTheLocalDateAndHourCreatingTheFolders) {
    tTimeSeparatedFileLog log(Pattern("mod.so"));
    EXPECT_EQ(log.GetFileName(), LogFile("2013_05_14", "09_mod.so.log"));
    EXPECT_TRUE(std::filesystem::is_directory(host_ / "Logs" / "2013_05_14"));
}

TEST_F(TimeSeparatedFileLogTest, OneFilePerHourAndOneFolderPerDay) {
    tTimeSeparatedFileLog log(Pattern("mod.so"));
    // The last millisecond of one hour and the first of the next must land in different files, 09_
    // and 10_, in the same day's folder.
    SetTime(2013, 5, 14, 9, 59, 59, 999);
    ASSERT_TRUE(log.WriteLine("before the hour"));
    SetTime(2013, 5, 14, 10, 0, 0, 0);
    ASSERT_TRUE(log.WriteLine("on the hour"));
    SetTime(2013, 5, 15, 0, 0, 0, 1);
    ASSERT_TRUE(log.WriteLine("next day"));
    SetTime(2013, 12, 31, 23, 5, 0, 0);
    ASSERT_TRUE(log.WriteLine("year end"));

    // LogFiles sorts its result and uses forward slashes on all platforms, so the order and the
    // separators here are fixed.
    EXPECT_EQ(LogFiles(), (std::vector<std::string>{"2013_05_14/09_mod.so.log", "2013_05_14/10_mod.so.log",
                                                    "2013_05_15/00_mod.so.log", "2013_12_31/23_mod.so.log"}));
    EXPECT_EQ(Read(LogFile("2013_05_14", "09_mod.so.log")), "09:59:59.999 before the hour\r\n");
    EXPECT_EQ(Read(LogFile("2013_05_14", "10_mod.so.log")), "10:00:00.000 on the hour\r\n");
    EXPECT_EQ(Read(LogFile("2013_05_15", "00_mod.so.log")), "00:00:00.001 next day\r\n");
}

TEST_F(TimeSeparatedFileLogTest, PrefixedFileSitsInTheSameHourlyFolder) {
    tTimeSeparatedFileLog log(Pattern("mod.so"));
    // The prefix is joined to the front of the file name with an underscore, before the hour:
    // ABC_09_mod.so.log.
    ASSERT_TRUE(log.WriteLineTo("text", "ABC"));
    EXPECT_EQ(Read(LogFile("2013_05_14", "ABC_09_mod.so.log")), "09:15:02.345 text\r\n");
}

TEST_F(TimeSeparatedFileLogTest, FolderThatCannotBeMadeLosesTheLine) {
    platform::AppendToFile(HostFolder() + "Logs", "a file where the folder should be");
    tTimeSeparatedFileLog log(Pattern("mod.so"));
    // An empty name is how a folder that could not be made is reported, and both ways of writing
    // then return false.
    EXPECT_EQ(log.GetFileName(), "");
    EXPECT_FALSE(log.WriteLine("lost"));
    EXPECT_FALSE(log.WriteLineTo("lost", "ABC"));
}

TEST_F(TimeSeparatedFileLogTest, FailedNameDoesNotFallBackToTheLastGoodFile) {
    tTimeSeparatedFileLog log(Pattern("mod.so"));
    ASSERT_TRUE(log.WriteLine("good"));
    // Only the next day's folder is blocked, by a file of the same name, so the first write
    // succeeds and the one after the clock moves fails.
    platform::AppendToFile(HostFolder() + "Logs" + Sep() + "2013_05_15", "blocks the next day's folder");
    SetTime(2013, 5, 15, 9, 0, 0, 0);
    EXPECT_FALSE(log.WriteLine("lost"));
    // The old file still holds just its first line, so the lost line was not appended to the
    // previous day's file.
    EXPECT_EQ(Read(LogFile("2013_05_14", "09_mod.so.log")), "09:15:02.345 good\r\n");
}

}  // namespace
}  // namespace pt::support
