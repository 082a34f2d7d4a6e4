/*
 * Checks the log that offers lines to a log server through a client library and falls back to
 * hourly files. The mode in the server name tells the fake client whether to accept, refuse or
 * fail to connect, and the client notes each call in a journal. Tests write lines, destroy the
 * log, and then compare the journal with the files.
 */
#include "src/support/uni_log.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/log_fixture.h"

namespace pt::support {
namespace {

class UniLogTest : public testing::LogFixture {
protected:
    // The client library has to be installed before this call, because the constructor already
    // contacts the server: LastClientResult is checked before any line is written.
    std::unique_ptr<tUniLog> MakeLog(const std::string& server) const {
        return std::make_unique<tUniLog>(Pattern("mod.so"), server, "host", "mod.so");
    }
    std::string HourFile(const std::string& prefix = "") const {
        return LogFile("2013_05_14", prefix + "09_mod.so.log");
    }
    // Nine decimals let a time be compared as text with the journal, so this format has to agree
    // with the one the fake client writes.
    static std::string Stamp(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9f", value);
        return text;
    }
};

TEST_F(UniLogTest, WithoutServerNameLinesGoToFilesAndNoClientIsLoaded) {
    // The client is within reach, so it is the empty server name alone that sends the line to a
    // file.
    InstallClientLibrary();
    auto log = MakeLog("");
    ASSERT_TRUE(log->WriteLine("to file"));
    log.reset();
    EXPECT_EQ(Read(HourFile()), "09:15:02.345 to file\r\n");
    EXPECT_EQ(ReadJournal(), "");
}

TEST_F(UniLogTest, ServerTakingTheLinesGetsEveryFieldAndNoFileIsWritten) {
    InstallClientLibrary();
    // The clock is frozen, so the time read here is the same one the log puts on its lines.
    const double now = platform::Now();
    auto log = MakeLog(ServerName("accept"));
    EXPECT_EQ(log->LastClientResult(), 1);
    EXPECT_TRUE(log->WriteLine("line"));
    EXPECT_TRUE(log->WriteLineTo("prefixed", "ABC"));
    EXPECT_TRUE(log->WriteRaw("raw"));
    EXPECT_TRUE(log->WriteRawTo("raw prefixed", "ABC"));
    // Destroying the log makes the client write its DLL_Finalize entry, so the journal is complete
    // only after this.
    log.reset();

    // Raw lines reach the server with a time of 0, while ordinary lines carry the current time.
    // The field before the text is the prefix, empty when none was given.
    EXPECT_EQ(ReadJournal(), "DLL_Initialize|" + ServerName("accept") + "|500\n" +
                                 "DLL_MessageToLogServer|" + Stamp(now) + "|host|mod.so||line\n" +
                                 "DLL_MessageToLogServer|" + Stamp(now) + "|host|mod.so|ABC|prefixed\n" +
                                 "DLL_MessageToLogServer|" + Stamp(0) + "|host|mod.so||raw\n" +
                                 "DLL_MessageToLogServer|" + Stamp(0) + "|host|mod.so|ABC|raw prefixed\n" +
                                 "DLL_Finalize\n");
    EXPECT_EQ(LogFiles(), std::vector<std::string>{});
}

TEST_F(UniLogTest, LinesTheServerRefusesGoToTheFiles) {
    InstallClientLibrary();
    auto log = MakeLog(ServerName("refuse"));
    EXPECT_TRUE(log->WriteLine("line"));
    EXPECT_TRUE(log->WriteLineTo("prefixed", "ABC"));
    EXPECT_TRUE(log->WriteRaw("raw"));
    // The last client result stays 0 although the writes returned true: they report that the line
    // was stored, here in a file.
    EXPECT_EQ(log->LastClientResult(), 0);
    log.reset();

    // A raw line falls back to the same hourly file as the others but gets no time in front.
    EXPECT_EQ(Read(HourFile()), "09:15:02.345 line\r\nraw\r\n");
    EXPECT_EQ(Read(HourFile("ABC_")), "09:15:02.345 prefixed\r\n");
    const std::string journal = ReadJournal();
    EXPECT_NE(journal.find("|ABC|prefixed\n"), std::string::npos) << "offered to the server first";
}

TEST_F(UniLogTest, ServerThatDidNotConnectIsStillOfferedEveryLine) {
    InstallClientLibrary();
    auto log = MakeLog(ServerName("down"));
    // The failed connection is already visible before the first line, yet the client is kept and
    // still asked.
    EXPECT_EQ(log->LastClientResult(), 0);
    EXPECT_TRUE(log->WriteLine("line"));
    log.reset();
    EXPECT_EQ(Read(HourFile()), "09:15:02.345 line\r\n");
    const std::string journal = ReadJournal();
    EXPECT_NE(journal.find("||line\n"), std::string::npos);
    EXPECT_TRUE(journal.ends_with("DLL_Finalize\n")) << "the library stayed loaded and is closed at the end";
}

TEST_F(UniLogTest, MissingClientLibraryLeavesTheFiles) {
    // A server is named but no client was installed, so the log has to work from files alone.
    auto log = MakeLog(ServerName("accept"));
    EXPECT_TRUE(log->WriteLine("line"));
    log.reset();
    EXPECT_EQ(Read(HourFile()), "09:15:02.345 line\r\n");
    EXPECT_EQ(ReadJournal(), "");
}

TEST_F(UniLogTest, LibraryWithoutTheClientExportsIsNotUsed) {
    // Another library is copied under the client's name. It is found there but lacks the expected
    // functions, so the log must drop it and write to the file.
    InstallClientLibrary(PT_MODULE_PATH_PROBE);
    auto log = MakeLog(ServerName("accept"));
    EXPECT_TRUE(log->WriteLine("line"));
    log.reset();
    EXPECT_EQ(Read(HourFile()), "09:15:02.345 line\r\n");
}

}  // namespace
}  // namespace pt::support
