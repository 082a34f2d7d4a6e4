/*
 * Checks the process-wide table of message texts: its built-in contents, reads and writes by
 * index, and the difference between resetting and releasing it. Indexes run from 1 to 100, and the
 * texts are Windows-1251 bytes. Writes change only the working table; the defaults are read
 * through a separate function and survive a release.
 */
#include "src/support/message_table.h"

#include <gtest/gtest.h>

#include "src/base/cp1251_literal.h"

namespace pt::support {
namespace {

class MessageTableTest : public ::testing::Test {
protected:
    // The table is shared by the whole process, so it is reset on both sides of a test: before,
    // against what others left, and after, against what this one changed or released.
    void SetUp() override { ResetMessageTable(); }
    void TearDown() override { ResetMessageTable(); }
};

TEST_F(MessageTableTest, HoldsTheBuiltInTexts) {
    struct Case {
        int index;
        std::string_view text;
    };
    const Case cases[] = {
        {1, "Кредит"_w1251},
        {3, " Стоим.заказа: "_w1251},  // blanks at both ends are part of the text
        {6, "%4d:%2.2dс."_w1251},
        {7, "  Разговор "_w1251},
        {14, "Обычный,Парольный,Служебный,Государ.,Вне_очереди"_w1251},
        {56, "OK"},
        {58, "&Справка"_w1251},
        {66, "Да для всех"_w1251},
        {83, "Неизвестная ошибка. Error: %d(0x%x)"_w1251},
        {94, "Неизвестная ошибка тарификации! Индекс базы %d. Код: %d(0x%x)"_w1251},
        {100, "Конференц-связь"_w1251},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageText(c.index), c.text) << c.index;
    // The bytes are Windows-1251, not UTF-8.
    EXPECT_EQ(MessageText(50), "\xC2\xCD\xC8\xCC\xC0\xCD\xC8\xC5 !");
}

TEST_F(MessageTableTest, UnlistedIndexesAreEmpty) {
    int filled = 0;
    for (int index = 1; index <= kMessageCount; ++index) {
        // The gaps hold 35 indexes (15 to 49) and 5 indexes (95 to 99), which leaves 100 - 40 = 60
        // filled texts.
        const bool unlisted = (index >= 15 && index <= 49) || (index >= 95 && index <= 99);
        EXPECT_EQ(MessageText(index).empty(), unlisted) << index;
        filled += unlisted ? 0 : 1;
    }
    EXPECT_EQ(filled, 60);
}

TEST_F(MessageTableTest, IndexesOutsideTheTableReadEmptyAndIgnoreWrites) {
    // 0 and 101 lie just outside the two ends of the table. The write comes first, so an index
    // clamped to a neighbour would read back as "x".
    for (int index : {0, -1, 101, 1000}) {
        SetMessageText(index, "x");
        EXPECT_EQ(MessageText(index), "") << index;
    }
    EXPECT_EQ(DefaultMessageText(0), "");
    EXPECT_EQ(DefaultMessageText(101), "");
}

TEST_F(MessageTableTest, SetResetAndRelease) {
    SetMessageText(50, "Warning");
    // Index 20 has no built-in text but is still a usable slot. A reset empties it again, while
    // index 50 gets its default back.
    SetMessageText(20, "now filled");
    EXPECT_EQ(MessageText(50), "Warning");
    EXPECT_EQ(MessageText(20), "now filled");
    ResetMessageTable();
    EXPECT_EQ(MessageText(50), "ВНИМАНИЕ !"_w1251);
    EXPECT_EQ(MessageText(20), "");
    // Release leaves every text empty instead of restoring the defaults, so a reset is needed
    // before the table is of use again.
    ReleaseMessageTable();
    for (int index = 1; index <= kMessageCount; ++index) EXPECT_EQ(MessageText(index), "") << index;
    EXPECT_EQ(DefaultMessageText(100), "Конференц-связь"_w1251);  // the defaults are untouched
}

}  // namespace
}  // namespace pt::support
