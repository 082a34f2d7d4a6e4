/*
 * Runs the file helpers against real files in a temporary folder that each test gets afresh.
 * Results are read back through ReadWholeFile or the standard library, so what counts is what
 * reached the disk. The appending tests add OtherWriter, a second open handle on the same file, to
 * check that AppendToFile respects data written between its calls. Failures are expected as false
 * or an empty optional, not as exceptions.
 */
#include "src/platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace pt::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test its own root folder; the helpers take paths relative to it, so no test depends
// on the current folder.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("pt_files_" + std::string(info->name()) + "_" +
                                             std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // Clears what an interrupted run may have left under the same name; old files would upset
        // the tests that expect a path to be missing.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

    // Replaces the file's content. The stream is a temporary, closed at the end of the statement,
    // so the bytes are on file before the next call reads them; binary mode keeps Windows from
    // turning \n into \r\n.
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

    // Large enough to show up a reader that stops after one buffer of a few kilobytes.
    const std::string large(200000, 'q');
    Write("large", large);
    EXPECT_EQ(ReadWholeFile(Path("large")), large);

    Write("empty", "");
    // Comparing with an empty string also demands a value: an empty optional, the answer for a
    // missing file, would not be equal.
    EXPECT_EQ(ReadWholeFile(Path("empty")), std::string());
}

TEST_F(FilesTest, ReadWholeFileOfMissingFileOrFolderIsNothing) {
    EXPECT_FALSE(ReadWholeFile(Path("missing")).has_value());
    // On Linux a folder can be opened for reading and only the read itself fails, so a successful
    // open is not proof enough.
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
    // Appending creates a missing file but not the folders above it.
    EXPECT_FALSE(AppendToFile(Path("no/such/folder/log.txt"), "x"));
    EXPECT_FALSE(AppendToFile(root_.string(), "x"));
    EXPECT_FALSE(AppendToFile("", "x"));
}

// Another program appending to the same file, as a second instance of the log does: it
// holds the file open for writing (locked, on Linux) and, unless told to share, shut to
// other writers.
class OtherWriter {
public:
    // Opens an existing file and never creates one, so the test must write it first. Failure shows
    // only in IsOpen, which tests assert before going on.
    OtherWriter(const std::string& path, bool sharesWriting) {
#if defined(_WIN32)
        const DWORD share = FILE_SHARE_READ | (sharesWriting ? FILE_SHARE_WRITE : 0);
        handle_ = ::CreateFileW(fs::path(path).wstring().c_str(), FILE_APPEND_DATA, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        open_ = handle_ != INVALID_HANDLE_VALUE;
#else
        (void)sharesWriting;
        // O_APPEND places every write at the current end of the file, wherever the other writer
        // has moved it.
        fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND);
        // The lock is advisory and does not itself block writes; it matters only to code that asks
        // for it too. LOCK_NB makes a taken lock fail at once instead of hanging the test.
        open_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
#endif
    }
    ~OtherWriter() { Close(); }
    // A copy would own the same handle and close it a second time.
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

    bool IsOpen() const { return open_; }
    // A partial write counts as failure, so a true result means all the bytes went out.
    bool Append(const std::string& bytes) {
#if defined(_WIN32)
        DWORD written = 0;
        return ::WriteFile(handle_, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
#else
        return ::write(fd_, bytes.data(), bytes.size()) == ssize_t(bytes.size());
#endif
    }
    // Can be called again, as the destructor does after an early Close: resetting the handle makes
    // the second call do nothing.
    void Close() {
#if defined(_WIN32)
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
#else
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
#endif
    }

private:
    bool open_ = false;
#if defined(_WIN32)
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
};

TEST_F(FilesTest, AppendGoesOnWhileAnotherWriterHoldsTheFileAndNeitherLosesALine) {
    Write("shared.log", "kept\r\n");
    OtherWriter other(Path("shared.log"), true);
    ASSERT_TRUE(other.IsOpen());
    std::string longLine(20000, 'y');
    longLine += "\r\n";

    // The writers take turns so that a remembered end position would show. "kept" and "ours" with
    // their line ends take 6 bytes each, so "theirs" must start at offset 12; a writer still at
    // offset 6 would overwrite "ours".
    EXPECT_TRUE(AppendToFile(Path("shared.log"), "ours\r\n"));
    ASSERT_TRUE(other.Append("theirs\r\n"));
    EXPECT_TRUE(AppendToFile(Path("shared.log"), longLine));
    ASSERT_TRUE(other.Append("theirs again\r\n"));

    std::string expected = "kept\r\nours\r\ntheirs\r\n";
    expected += longLine;
    expected += "theirs again\r\n";
    EXPECT_EQ(ReadWholeFile(Path("shared.log")), expected);
}

#if defined(_WIN32)
TEST_F(FilesTest, AppendWaitsBrieflyForAWriterThatSharesNothing) {
    Write("held.log", "kept\r\n");
    {
        OtherWriter brief(Path("held.log"), false);
        ASSERT_TRUE(brief.IsOpen());
        // Lets go of the file after 30 ms, while AppendToFile is expected to be still trying.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            brief.Close();
        });
        EXPECT_TRUE(AppendToFile(Path("held.log"), "after a moment\r\n"));
        // The thread uses brief by reference, so it must finish before the block ends and destroys
        // it.
        release.join();
    }
    EXPECT_EQ(ReadWholeFile(Path("held.log")), "kept\r\nafter a moment\r\n");

    OtherWriter holding(Path("held.log"), false);
    ASSERT_TRUE(holding.IsOpen());
    EXPECT_FALSE(AppendToFile(Path("held.log"), "lost\r\n")) << "a writer that never lets go is not waited for";
    // OtherWriter shares reading even when it refuses other writers, so the content can be checked
    // while it holds the file.
    EXPECT_EQ(ReadWholeFile(Path("held.log")), "kept\r\nafter a moment\r\n");
}
#endif

TEST_F(FilesTest, ForceDirectoriesCreatesEveryMissingLevel) {
    const std::string deep = Path("a/b/c/d");
    ASSERT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(ForceDirectories(deep)) << "an existing folder is fine";
    // A trailing delimiter must not count as one more, nameless level.
    EXPECT_TRUE(ForceDirectories(Path("a/b/e/")));
    EXPECT_TRUE(fs::is_directory(root_ / "a/b/e"));
}

TEST_F(FilesTest, ForceDirectoriesFailsThroughAFileOrForNoPath) {
    Write("plain", "x");
    // The path exists, but as a file: success has to mean that a folder is there.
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
