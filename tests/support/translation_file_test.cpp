/*
 * Checks how a translation file in ini format replaces texts of the shared message table. Tests
 * write a small file as Windows-1251, set its path, open it, and read the results through
 * MessageText and the open ini. The path, the open ini and the table are all process-wide state,
 * so each test starts and ends by clearing them. The last test covers the load and unload steps,
 * which take the path from an environment variable.
 */
#include "src/support/translation_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "src/base/cp1251_literal.h"
#include "src/base/win1251.h"
#include "src/support/message_table.h"

namespace pt::support {
namespace {

namespace fs = std::filesystem;

// A null value removes the variable. On Windows, _putenv_s does that when it is given an empty
// string.
void SetEnvironment(const char* name, const char* value) {
#if defined(_WIN32)
    _putenv_s(name, value ? value : "");
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

// Each test gets a fresh folder and a table with its defaults, and leaves no file open.
class TranslationFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("pt_translation_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name can repeat from one run to the next, so anything left by an earlier run
        // is deleted before the folder is created.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ResetMessageTable();
        CloseTranslationFile();
        SetTranslationFilePath("");
    }
    // The translation file is closed before its folder is removed, and the table goes back to its
    // defaults for whichever test runs next.
    void TearDown() override {
        CloseTranslationFile();
        SetTranslationFilePath("");
        ResetMessageTable();
        fs::remove_all(dir_);
    }

    // Writes the file from UTF-8 source text as the Windows-1251 bytes it holds on disk.
    std::string WriteFile(std::string_view utf8, const char* name = "pt_Service.lng") {
        const fs::path path = dir_ / name;
        // Binary mode keeps the line ends exactly as the test wrote them; text mode on Windows
        // would turn each \n into \r\n. The stream is closed when the function returns, so the
        // content is on disk before a test opens the path.
        std::ofstream out(path, std::ios::binary);
        out << pt::base::Utf8ToCp1251(utf8);
        return path.string();
    }

    fs::path dir_;
};

// One pair of enclosing quotes is removed first, then \n becomes a carriage return and line feed,
// and \t becomes a tab. A backslash does not protect another one: in \\n the first stays and the
// second forms a line break with the n.
TEST(DecodeValue, HandlesQuotesAndTheTwoEscapes) {
    struct Case {
        std::string_view value;
        std::string_view decoded;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"\" lead and trail \"", " lead and trail "},
        {"\"\"", ""},
        {"\"", "\""},                      // one quote is not a pair
        {"\"open", "\"open"},
        {"close\"", "close\""},
        {"a\"b\"c", "a\"b\"c"},
        {"one\\ntwo", "one\r\ntwo"},
        {"a\\tb", "a\tb"},
        {"\\n\\t\\n", "\r\n\t\r\n"},
        {"\"\\n\"", "\r\n"},               // quotes go first, then the escapes
        {"c:\\temp\\new", "c:\temp\r\new"},  // nothing protects a path: only two escapes exist
        {"\\\\n", "\\\r\n"},
        {"\\r\\\"\\x\\", "\\r\\\"\\x\\"},  // anything else is left alone
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeValue(c.value), c.decoded) << c.value;
}

// Three ways of having no file are tried in turn: no path set, a path to nothing, and a path to a
// folder. None of them may leave an ini open or change a text.
TEST_F(TranslationFileTest, MissingPathOrFileKeepsTheDefaults) {
    OpenTranslationFile();
    EXPECT_EQ(OpenTranslationIni(), nullptr);
    SetTranslationFilePath((dir_ / "absent.lng").string());
    LoadMessages();
    EXPECT_EQ(OpenTranslationIni(), nullptr);
    SetTranslationFilePath(dir_.string());  // a folder is not a file
    OpenTranslationFile();
    EXPECT_EQ(OpenTranslationIni(), nullptr);
    EXPECT_EQ(MessageText(100), "Конференц-связь"_w1251);
    EXPECT_EQ(MessageText(50), "ВНИМАНИЕ !"_w1251);
}

TEST_F(TranslationFileTest, MessagesReplaceTableTextsWithDecodedValues) {
    // Keys are the table index padded to four digits, so 0050 sets index 50 and a bare 50 is
    // ignored. The remaining decoys are an index past the end of the table and a valid key in
    // another section.
    SetTranslationFilePath(WriteFile(
        "; interface texts\r\n"
        "[Messages]\r\n"
        "0050=\" Внимание\"\r\n"
        "0051 =  Ошибка  \r\n"
        "0052=Строка 1\\nСтрока 2\r\n"
        "0054=\\tДа\r\n"
        "0100=\r\n"
        "50=not the four-digit key\r\n"
        "0101=outside the table\r\n"
        "[Other]\r\n"
        "0053=not this section\r\n"));
    // Index 55 has no key in the file, so this text shows whether opening leaves unlisted entries
    // as they are or resets them to the defaults.
    SetMessageText(55, "kept as set");
    // Opening also loads the messages; the texts below change without a call to LoadMessages.
    OpenTranslationFile();
    ASSERT_NE(OpenTranslationIni(), nullptr);
    EXPECT_EQ(MessageText(50), " Внимание"_w1251);       // quoted: the leading blank stays
    EXPECT_EQ(MessageText(51), "Ошибка"_w1251);          // unquoted: blanks are lost
    EXPECT_EQ(MessageText(52), "Строка 1\r\nСтрока 2"_w1251);
    EXPECT_EQ(MessageText(54), "\tДа"_w1251);
    EXPECT_EQ(MessageText(100), "");                     // present and empty replaces too
    EXPECT_EQ(MessageText(53), "Подтвердите .."_w1251);  // missing key keeps the text
    EXPECT_EQ(MessageText(55), "kept as set");
    EXPECT_EQ(MessageText(101), "");
}

TEST_F(TranslationFileTest, LoadMessagesOpensTheFileOnDemandAndTheIniStaysReadable) {
    // The section is written in lower case here and still supplies the messages. The second
    // section holds no messages and is read through the ini directly.
    SetTranslationFilePath(WriteFile("[messages]\n0056=Хорошо\n[fmServiceMTF]\nlbTitle.Caption=Заголовок\n"));
    LoadMessages();
    EXPECT_EQ(MessageText(56), "Хорошо"_w1251);
    const pt::base::IniFile* ini = OpenTranslationIni();
    ASSERT_NE(ini, nullptr);
    // Section and key are given in a different letter case from the file, and the lookup must
    // still find them.
    EXPECT_EQ(ini->ReadString("FMSERVICEMTF", "lbtitle.caption", ""), "Заголовок"_w1251);
    CloseTranslationFile();
    EXPECT_EQ(OpenTranslationIni(), nullptr);
}

TEST_F(TranslationFileTest, ReopeningReadsTheFileAgain) {
    const std::string path = WriteFile("[Messages]\n0057=Первый\n");
    SetTranslationFilePath(path);
    OpenTranslationFile();
    EXPECT_EQ(MessageText(57), "Первый"_w1251);
    // The same name is written again, and the stream truncates the old content, so the second open
    // sees only the new text.
    WriteFile("[Messages]\n0057=Второй\n");
    OpenTranslationFile();
    EXPECT_EQ(MessageText(57), "Второй"_w1251);
    fs::remove(path);
    OpenTranslationFile();  // the file is gone: nothing open, the table keeps its texts
    EXPECT_EQ(OpenTranslationIni(), nullptr);
    EXPECT_EQ(MessageText(57), "Второй"_w1251);
}

TEST_F(TranslationFileTest, LoadAndUnloadUseTheEnvironmentPath) {
    const std::string path = WriteFile("[Messages]\n0100=Conference\n");
    SetEnvironment(kTranslationPathVariable, path.c_str());
    // A changed text shows that InitializeTranslation also puts the table back to its defaults.
    SetMessageText(1, "changed");
    InitializeTranslation();
    // With the variable already gone, the path can only come from what was kept during
    // initialization. This also prepares the last step, which initializes with no variable set.
    SetEnvironment(kTranslationPathVariable, nullptr);
    EXPECT_EQ(TranslationFilePath(), path);
    EXPECT_EQ(MessageText(1), "Кредит"_w1251);
    EXPECT_EQ(OpenTranslationIni(), nullptr);  // nothing is read at load
    LoadMessages();
    EXPECT_EQ(MessageText(100), "Conference");

    // Finalizing clears the path, closes the ini and releases the table, so index 100 reads empty
    // and not as its default.
    FinalizeTranslation();
    EXPECT_EQ(TranslationFilePath(), "");
    EXPECT_EQ(OpenTranslationIni(), nullptr);
    EXPECT_EQ(MessageText(100), "");

    InitializeTranslation();  // variable unset: no file
    EXPECT_EQ(TranslationFilePath(), "");
    EXPECT_EQ(MessageText(100), "Конференц-связь"_w1251);
}

}  // namespace
}  // namespace pt::support
