#include "src/platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace pt::platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("pt_files_" + std::string(info->name()) + "_" +
                                             std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

    void Write(const std::string& relative, const std::string& bytes) const {
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }

    fs::path root_;
};

TEST_F(FilesTest, FileExistsOnlyForRegularFiles) {
    Write("a.txt", "x");
    fs::create_directory(root_ / "folder");
    EXPECT_TRUE(FileExists(Path("a.txt")));
    EXPECT_FALSE(FileExists(Path("folder")));
    EXPECT_FALSE(FileExists(Path("missing.txt")));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(FilesTest, ReadWholeFileKeepsEveryByte) {
    const std::string bytes("\xD1\xEB\0\r\nend", 7);
    Write("bin", bytes);
    EXPECT_EQ(ReadWholeFile(Path("bin")), bytes);

    const std::string large(200000, 'q');
    Write("large", large);
    EXPECT_EQ(ReadWholeFile(Path("large")), large);

    Write("empty", "");
    EXPECT_EQ(ReadWholeFile(Path("empty")), std::string());
}

TEST_F(FilesTest, ReadWholeFileOfMissingFileOrFolderIsNothing) {
    EXPECT_FALSE(ReadWholeFile(Path("missing")).has_value());
    EXPECT_FALSE(ReadWholeFile(root_.string()).has_value());
}

TEST_F(FilesTest, AppendCreatesThenKeepsContentAndWritesAtTheEnd) {
    ASSERT_TRUE(AppendToFile(Path("log.txt"), "first\r\n"));
    ASSERT_TRUE(AppendToFile(Path("log.txt"), "second\r\n"));
    EXPECT_EQ(ReadWholeFile(Path("log.txt")), "first\r\nsecond\r\n");

    Write("existing.txt", "old");
    ASSERT_TRUE(AppendToFile(Path("existing.txt"), "+new"));
    EXPECT_EQ(ReadWholeFile(Path("existing.txt")), "old+new");
}

TEST_F(FilesTest, AppendFailsWhereNoFileCanBe) {
    EXPECT_FALSE(AppendToFile(Path("no/such/folder/log.txt"), "x"));
    EXPECT_FALSE(AppendToFile(root_.string(), "x"));
    EXPECT_FALSE(AppendToFile("", "x"));
}

#if !defined(_WIN32)
TEST_F(FilesTest, AppendGivesUpWhileAnotherWriterHoldsTheFileButReadersMayRead) {
    Write("shared.log", "kept");
    const int other = ::open(Path("shared.log").c_str(), O_WRONLY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    EXPECT_FALSE(AppendToFile(Path("shared.log"), "lost"));
    EXPECT_EQ(ReadWholeFile(Path("shared.log")), "kept");

    ::close(other);
    EXPECT_TRUE(AppendToFile(Path("shared.log"), "+later"));
    EXPECT_EQ(ReadWholeFile(Path("shared.log")), "kept+later");
}
#endif

TEST_F(FilesTest, ForceDirectoriesCreatesEveryMissingLevel) {
    const std::string deep = Path("a/b/c/d");
    ASSERT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(ForceDirectories(deep)) << "an existing folder is fine";
    EXPECT_TRUE(ForceDirectories(Path("a/b/e/")));
    EXPECT_TRUE(fs::is_directory(root_ / "a/b/e"));
}

TEST_F(FilesTest, ForceDirectoriesFailsThroughAFileOrForNoPath) {
    Write("plain", "x");
    EXPECT_FALSE(ForceDirectories(Path("plain")));
    EXPECT_FALSE(ForceDirectories(Path("plain/below")));
    EXPECT_FALSE(ForceDirectories(""));
}

TEST_F(FilesTest, DeleteFileAtRemovesOnlyWhatIsThere) {
    Write("gone", "x");
    EXPECT_TRUE(DeleteFileAt(Path("gone")));
    EXPECT_FALSE(FileExists(Path("gone")));
    EXPECT_FALSE(DeleteFileAt(Path("gone")));
}

}  // namespace
}  // namespace pt::platform
