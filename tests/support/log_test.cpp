/*
 * Drives the process-wide log through CreateLog, Log and FreeLog, with a temporary folder standing
 * in for the host's own. A test puts the ini file or the client library in place, creates the log,
 * writes, and then reads back the hourly file or the fake client's journal. The log outlives a
 * single call and is shared by the whole process, so it has to be freed between tests.
 */
#include "src/support/log.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <thread>

#include "tests/support/log_fixture.h"

namespace pt::support {
namespace {

class LogTest : public testing::LogFixture {
protected:
    // The log is freed first, while the host folder and the frozen clock still exist. The base
    // teardown then deletes that folder, and on Windows a client library that is still loaded
    // could not be deleted.
    void TearDown() override {
        FreeLog();
        LogFixture::TearDown();
    }
    // The module is the test program itself: the log code is linked into it.
    static std::string Module() { return platform::ExtractFileName(platform::ModulePath()); }
    // The fixture's frozen time, 14 May 2013 09:15, gives the folder 2013_05_14 and the hour
    // prefix 09_.
    std::string HourFile() const { return LogFile("2013_05_14", "09_" + Module() + ".log"); }
    void WriteIni(const std::string& text) const { platform::AppendToFile(HostFolder() + "host.ini", text); }
};

TEST_F(LogTest, NothingIsWrittenBeforeTheLogIsCreatedOrAfterItIsFreed) {
    EXPECT_FALSE(Log("too early"));
    CreateLog();
    EXPECT_TRUE(Log("logged"));
    FreeLog();
    EXPECT_FALSE(Log("too late"));
    // Freeing with no log present must do no harm, and TearDown frees once more after this.
    FreeLog();
    EXPECT_EQ(Read(HourFile()), "09:15:02.345 logged\r\n");
    EXPECT_EQ(LogFiles().size(), 1u);
}

TEST_F(LogTest, LinesGoToHourlyFilesInDatedFoldersBesideTheHost) {
#if defined(_WIN32)
    const std::string program = "test_support.exe";
#else
    const std::string program = "test_support";
#endif
    ASSERT_EQ(Module(), program);
    CreateLog();
    EXPECT_TRUE(Log("text"));
    EXPECT_EQ(Read(HostFolder() + "Logs" + Sep() + "2013_05_14" + Sep() + "09_" + program + ".log"),
              "09:15:02.345 text\r\n");
}

TEST_F(LogTest, CreatingAgainKeepsTheFirstLog) {
    CreateLog();
    // If the second CreateLog built a new log, its lines would go under the new host path and the
    // file read below would be missing.
    platform::SetHostExecutablePathForTesting(HostFolder() + "elsewhere" + Sep() + "host");
    CreateLog();
    EXPECT_TRUE(Log("text"));
    EXPECT_EQ(Read(HourFile()), "09:15:02.345 text\r\n");
}

TEST_F(LogTest, DebugSectionOfTheHostsIniNamesTheServerForThisModule) {
    InstallClientLibrary();
    // Two decoys lead to a refusing server: this module's key in the wrong section, and another
    // module's key in the right one. The blanks around the equals sign of the real entry must not
    // end up in the server name.
    WriteIni("[Other]\n" + Module() + "=refuse@" + Journal() + "\n[Debug]\nsomething.so=refuse@x\n" + Module() +
             " = " + ServerName("accept") + "\n");
    CreateLog();
    EXPECT_TRUE(Log("to the server"));
    FreeLog();

    EXPECT_EQ(LogFiles(), std::vector<std::string>{});
    const std::string journal = ReadJournal();
    EXPECT_TRUE(journal.starts_with("DLL_Initialize|" + ServerName("accept") + "|500\n")) << journal;
    // The empty field between the module and the text is the prefix, which Log does not set.
    EXPECT_NE(journal.find("|host|" + Module() + "||to the server\n"), std::string::npos) << journal;
}

TEST_F(LogTest, IniWithoutAnEntryForTheModuleMeansFiles) {
    InstallClientLibrary();
    WriteIni("[Debug]\nother.so=" + ServerName("accept") + "\n");
    CreateLog();
    EXPECT_TRUE(Log("text"));
    EXPECT_EQ(Read(HourFile()), "09:15:02.345 text\r\n");
    EXPECT_EQ(ReadJournal(), "");
}

TEST_F(LogTest, LogIsTrueEvenWhenTheLineIsLost) {
    // A plain file now occupies the name Logs, so the dated folder cannot be created. The result
    // of Log therefore tells that a log exists, not that the line was stored.
    platform::AppendToFile(HostFolder() + "Logs", "a file where the folder should be");
    CreateLog();
    EXPECT_TRUE(Log("lost"));
}

TEST_F(LogTest, ConcurrentWritersProduceWholeLines) {
    CreateLog();
    constexpr int kThreads = 6;
    constexpr int kLines = 200;
    const std::string filler(300, '.');
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t, &filler] {
            for (int i = 0; i < kLines; ++i) Log("thread " + std::to_string(t) + " line " + std::to_string(i) + filler);
        });
    for (auto& w : writers) w.join();

    const std::string content = Read(HourFile()).value_or("");
    // The whole line has to match, so text from two threads mixed into one line fails. One digit
    // is enough for thread numbers 0 to 5.
    const std::regex line("09:15:02\\.345 thread (\\d) line (\\d+)\\.{300}");
    std::set<std::string> seen;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string text = content.substr(start, end - start);
        ASSERT_TRUE(std::regex_match(text, line)) << text;
        seen.insert(text);
        start = end + 2;
    }
    // 6 threads times 200 lines make 1200 different texts. A lost line lowers the count; a line
    // written twice would not show, because the set keeps one copy.
    EXPECT_EQ(seen.size(), std::size_t(kThreads * kLines));
}

}  // namespace
}  // namespace pt::support
