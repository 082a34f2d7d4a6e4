/*
 * Checks how one placeholder name and an optional format become a displayed value, and how the
 * account record behind those values is read from raw bytes. The fixture fills one
 * tInfoPanelInputs with an active credit account; a test changes a field or two and asks
 * GetInfoFieldValue for the result. That result carries two strings: Text, the plain value, and
 * Html, the same value with its data escaped for a page. Two groups work without the fixture: the
 * age limit for the last service, and ReadAccountInfo, which picks fields out of a byte record at
 * fixed offsets.
 */
#include "src/service/info_field_value.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/date_time.h"
#include "src/base/format.h"
#include "src/service/account_info.h"

namespace pt::service {
namespace {

// Makes an owned string from a CP1251 literal, so that it can be joined with + and stored in the
// std::string fields of the case tables.
std::string W(std::string_view text) { return std::string(text); }

// GoogleTest builds a new fixture object for each test, so a test may change the inputs freely
// without affecting the next one.
class InfoFieldValueTest : public ::testing::Test {
protected:
    InfoFieldValueTest() {
        in.AccountState = 2;
        in.AccountCurrencyName = W("рубль"_w1251);
        in.AccountCurrencyId = 643;
        // Only id 840 has a name here; any other id gives an empty string, which stands for a
        // currency the lookup does not know. The name is in capitals on purpose: the expected
        // LASTSERV_CURR values are in lower case, so the conversion shows.
        in.CurrencyName = [](std::int32_t id) { return id == 840 ? W("ДОЛЛАР США"_w1251) : std::string(); };
        // Now is part of the inputs instead of being read from the clock, which keeps the age
        // checks on the last service repeatable.
        in.Now = base::EncodeDateTime({2024, 5, 10, 12, 30, 0, 0});
        tAccountInfoFields info;
        // Money is held as an integer count of 1/10000 units. The four decimals here are what let
        // the tests tell rounding to two places (12345,68) from rounding to three (12345,679).
        info.Balance = 123'456'789;  // 12345.6789
        info.CurrencyId = 643;
        info.AccountType = kAccountCredit;
        info.HasLastService = true;
        info.LastServiceType = kLastServiceAutomatic;
        info.LastServiceTime = base::EncodeDateTime({2020, 3, 7, 14, 5, 0, 0});
        info.LastServicePayment = -55'000;  // -5.5
        info.LastServiceCurrencyId = 840;
        in.AccountInfo = info;
    }

    // Returns the plain text only. Tests that care about escaping call GetInfoFieldValue
    // themselves and look at Html as well.
    std::string Text(std::string_view name, std::string_view format = {}) const {
        return GetInfoFieldValue(name, format, in).Text;
    }

    tInfoPanelInputs in;
};

TEST_F(InfoFieldValueTest, EachNameWithItsDefaultAndAGivenFormat) {
    struct Case {
        std::string_view name;
        std::string_view format;
        std::string expected;
    };
    // An empty format selects the default of that name. For LASTSERV_TYPE the default is not
    // argument 0: it gives "автоматике", while "%0:s" gives "автоматика" and "%2:d" the type
    // number 11. In the "#,##0" case the thousands separator is the byte 0xA0, and its literal is
    // split because "\xA0346" would be read as one long hex escape.
    const Case cases[] = {
        {"ACCOUNT_STATUS", "", W("АКТИВЕН"_w1251)},
        {"ACCOUNT_STATUS", "[%s]", W("[АКТИВЕН]"_w1251)},
        {"ACCOUNT_TYPE", "", W("КРЕДИТ"_w1251)},
        {"ACCOUNT_TYPE", "<%s>", W("<КРЕДИТ>"_w1251)},
        {"ACCOUNT_SUMM", "", "12345,68"},
        {"ACCOUNT_SUMM", "0.000", "12345,679"},
        {"ACCOUNT_SUMM", "#,##0", "12\xA0" "346"},
        {"ACCOUNT_CURRENCY", "", W("рубль"_w1251)},
        {"ACCOUNT_CURRENCY", "%0:s", W("рубль"_w1251)},
        {"ACCOUNT_CURRENCY", "%1:d", "643"},
        {"ACCOUNT_CURRENCY", "%s/%d", W("рубль/643"_w1251)},
        {"LASTSERV_TIME", "", W("07.03.2020 в 14:05"_w1251)},
        {"LASTSERV_TIME", "DD.MM.YY в HH:NN"_w1251, W("07.03.20 в 14:05"_w1251)},
        {"LASTSERV_TYPE", "", W("автоматике"_w1251)},
        {"LASTSERV_TYPE", "%0:s", W("автоматика"_w1251)},
        {"LASTSERV_TYPE", "%2:d", "11"},
        {"LASTSERV_PAY", "", "-5,50"},
        {"LASTSERV_PAY", "0.0", "-5,5"},
        {"LASTSERV_CURR", "", W("доллар сша"_w1251)},
        {"LASTSERV_CURR", "%s (%d)", W("доллар сша (840)"_w1251)},
        // Names in any letter case.
        {"Account_Status", "", W("АКТИВЕН"_w1251)},
        {"lastserv_pay", "", "-5,50"},
        // Names the service blank does not know, the empty name among them.
        {"ACCOUNT_ORGNAME", "", ""},
        {"GTS_City", "%s", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.name, c.format), c.expected) << c.name << "[" << c.format << "]";
}

// States 2 and 1 have words; the others tried give an empty value. The format is not applied to a
// missing word: state 0 with "<%s>" gives "", not "<>".
TEST_F(InfoFieldValueTest, AccountStateWords) {
    const std::pair<std::uint8_t, std::string> cases[] = {
        {2, W("АКТИВЕН"_w1251)}, {1, W("ПРОСМОТР"_w1251)}, {0, ""}, {3, ""}, {255, ""}};
    for (const auto& [state, expected] : cases) {
        in.AccountState = state;
        EXPECT_EQ(Text("ACCOUNT_STATUS", "<%s>"), expected.empty() ? "" : "<" + expected + ">") << int(state);
    }
}

TEST_F(InfoFieldValueTest, AccountTypeWordsAndTheNumberOfAnUnknownType) {
    const std::pair<std::int32_t, std::string> cases[] = {
        {0, W("(ДЕБЕТ)"_w1251)},   {1, W("(КРЕДИТ)"_w1251)}, {2, W("(БЕЗЛИМИТ)"_w1251)},
        {7, "??" "?( 7)"},         {-1, "??" "?(-1)"},         {123, "??" "?(123)"},
        {std::numeric_limits<std::int32_t>::min(), "??" "?(-2147483648)"},
    };
    for (const auto& [type, expected] : cases) {
        in.AccountInfo->AccountType = type;
        // An unknown type ignores the format it was given.
        EXPECT_EQ(Text("ACCOUNT_TYPE", "(%s)"), expected) << type;
    }
}

// The order type has the same three arguments as the automatic one: "заказа" at 0, the default
// word "заказу", and the number 12 at 2. A type outside these two, such as 13, gives an empty
// value and not the "---" used when there is no last service.
TEST_F(InfoFieldValueTest, LastServiceOfTypesOtherThanAutomaticAndOrder) {
    in.AccountInfo->LastServiceType = kLastServiceOrder;
    EXPECT_EQ(Text("LASTSERV_TYPE"), W("заказу"_w1251));
    EXPECT_EQ(Text("LASTSERV_TYPE", "%0:s %2:d"), W("заказа 12"_w1251));
    in.AccountInfo->LastServiceType = 13;
    EXPECT_EQ(Text("LASTSERV_TYPE"), "");
}

TEST_F(InfoFieldValueTest, NoLastServiceShowsNoDataInAllFourValues) {
    // Captures by reference, so each call sees the inputs as the test has just changed them.
    auto all_four = [&] {
        return std::array{Text("LASTSERV_TIME"), Text("LASTSERV_TYPE"), Text("LASTSERV_PAY"), Text("LASTSERV_CURR")};
    };
    const std::array<std::string, 4> none{"---", "---", "---", "---"};

    in.AccountInfo->HasLastService = false;
    EXPECT_EQ(all_four(), none);

    in.AccountInfo->HasLastService = true;
    in.AccountInfo->LastServiceTime = 0;  // unset
    EXPECT_EQ(all_four(), none);

    // Exactly 3650 days back already counts as too old, so the record is treated as if it held no
    // last service at all.
    in.AccountInfo->LastServiceTime = in.Now - 3650;
    EXPECT_EQ(all_four(), none);

    // One day less and the values return. Three leap days fall in the ten years before 10.05.2024,
    // so 3649 days back is 14.05.2014, with the time of day unchanged.
    in.AccountInfo->LastServiceTime = in.Now - 3649;
    EXPECT_EQ(Text("LASTSERV_TIME"), W("14.05.2014 в 12:30"_w1251));
    EXPECT_EQ(Text("LASTSERV_PAY"), "-5,50");
}

TEST(LastServiceAge, TheBoundaryIsThreeThousandSixHundredFiftyDays) {
    // A fraction of .75 is exact in binary, so now - 3650 lands precisely on the boundary and the
    // check does not depend on rounding.
    const double now = 45'000.75;
    EXPECT_TRUE(IsLastServiceTooOld(now - 3650, now));
    EXPECT_TRUE(IsLastServiceTooOld(now - 4000, now));
    EXPECT_TRUE(IsLastServiceTooOld(0, now));
    // 1.0 / 86400 is one second in days: a service one second younger than the limit still counts.
    // A time later than now is not too old either.
    EXPECT_FALSE(IsLastServiceTooOld(now - 3650 + 1.0 / 86400, now));
    EXPECT_FALSE(IsLastServiceTooOld(now, now));
    EXPECT_FALSE(IsLastServiceTooOld(now + 10, now));
}

// Status and currency come from fields of the inputs themselves, while the other six names need
// the optional record and turn empty without it.
TEST_F(InfoFieldValueTest, WithoutTheAccountRecordOnlyStatusAndCurrencyHaveValues) {
    in.AccountInfo.reset();
    in.AccountState = 1;
    EXPECT_EQ(Text("ACCOUNT_STATUS"), W("ПРОСМОТР"_w1251));
    EXPECT_EQ(Text("ACCOUNT_CURRENCY"), W("рубль"_w1251));
    for (std::string_view name : {"ACCOUNT_TYPE", "ACCOUNT_SUMM", "LASTSERV_TIME", "LASTSERV_TYPE", "LASTSERV_PAY",
                                  "LASTSERV_CURR"})
        EXPECT_EQ(GetInfoFieldValue(name, "", in).Html, "") << name;
}

// An id without a name and a missing lookup function end the same way: the name is empty, but the
// id still reaches the format, giving "|999".
TEST_F(InfoFieldValueTest, CurrencyNamesWithoutALookupOrUnknownAreEmpty) {
    in.AccountInfo->LastServiceCurrencyId = 999;
    EXPECT_EQ(Text("LASTSERV_CURR", "%s|%d"), "|999");
    in.CurrencyName = nullptr;
    EXPECT_EQ(Text("LASTSERV_CURR", "%s|%d"), "|999");
}

// Escaping is applied to the argument before it is placed in the format, so the <i> of the format
// stays a tag while the <script> of the data becomes text. Escaping the finished string instead
// would also destroy the format's markup.
TEST_F(InfoFieldValueTest, DataIsEscapedForThePageButNotTheFormat) {
    in.AccountCurrencyName = "<script>alert(\"&\")</script>";
    const tInfoFieldValue value = GetInfoFieldValue("ACCOUNT_CURRENCY", "<i>%s</i> #%d", in);
    EXPECT_EQ(value.Text, "<i><script>alert(\"&\")</script></i> #643");
    EXPECT_EQ(value.Html, "<i>&lt;script&gt;alert(&quot;&amp;&quot;)&lt;/script&gt;</i> #643");

    in.CurrencyName = [](std::int32_t) { return std::string("A&B"); };
    const tInfoFieldValue last = GetInfoFieldValue("LASTSERV_CURR", "<b>%s</b>", in);
    EXPECT_EQ(last.Text, "<b>a&b</b>");
    EXPECT_EQ(last.Html, "<b>a&amp;b</b>");

    // Numbers and words carry nothing to escape; the format's own text stays markup.
    const tInfoFieldValue sum = GetInfoFieldValue("ACCOUNT_SUMM", "\"<b>\"0.0\"</b>\"", in);
    EXPECT_EQ(sum.Html, "<b>12345,7</b>");
    EXPECT_EQ(sum.Text, sum.Html);
    const tInfoFieldValue status = GetInfoFieldValue("ACCOUNT_STATUS", "<u>%s</u>", in);
    EXPECT_EQ(status.Html, W("<u>АКТИВЕН</u>"_w1251));
}

// Here the errors reach the caller. FillInfoTemplate is the one that turns a failing lookup into
// an empty value, as the panel tests show.
TEST_F(InfoFieldValueTest, FormatsThatDoNotFitTheirArgumentsThrow) {
    EXPECT_THROW(Text("ACCOUNT_STATUS", "%d"), base::FormatError);
    EXPECT_THROW(Text("ACCOUNT_CURRENCY", "%2:s"), base::FormatError);
    EXPECT_THROW(Text("LASTSERV_TYPE", "%s%s%s%s"), base::FormatError);
    // NaN and 1e12 must get past the age check and fail in the date conversion; treating them as
    // too old would give "---" and no exception.
    in.AccountInfo->LastServiceTime = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(Text("LASTSERV_TIME"), base::ConvertError);
    in.AccountInfo->LastServiceTime = 1e12;
    EXPECT_THROW(Text("LASTSERV_TIME"), base::ConvertError);
}

TEST(ReadAccountInfo, TakesEachFieldFromItsOffset) {
    // The 0xEE filler makes a read from a wrong offset visible, since it differs from the values
    // put in; zeros could pass for a real field.
    std::vector<std::uint8_t> record(109, 0xEE);
    // memcpy is needed because offsets such as 73, 77 and 85 are not aligned for the types stored
    // there.
    auto put = [&](std::size_t offset, const void* value, std::size_t width) {
        std::memcpy(record.data() + offset, value, width);
    };
    const std::int64_t balance = -1'234'567'890'123;
    const std::int32_t currency = 643, type = 2, last_type = 12, last_currency = 978;
    const double time = 43'900.5;
    const std::int64_t payment = 987'654;
    put(52, &balance, 8);
    put(60, &currency, 4);
    put(64, &type, 4);
    record[68] = 1;
    put(73, &last_type, 4);
    put(77, &time, 8);
    put(85, &payment, 8);
    put(93, &last_currency, 4);

    const std::optional<tAccountInfoFields> info = ReadAccountInfo(record);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Balance, balance);
    EXPECT_EQ(info->CurrencyId, currency);
    EXPECT_EQ(info->AccountType, type);
    EXPECT_TRUE(info->HasLastService);
    EXPECT_EQ(info->LastServiceType, last_type);
    EXPECT_EQ(info->LastServiceTime, time);
    EXPECT_EQ(info->LastServicePayment, payment);
    EXPECT_EQ(info->LastServiceCurrencyId, last_currency);

    record[68] = 0;
    EXPECT_FALSE(ReadAccountInfo(record)->HasLastService);
}

TEST(ReadAccountInfo, ARecordTooShortForItsFieldsGivesNothing) {
    // The last field starts at 93 and takes 4 bytes, so 97 bytes is the shortest record that holds
    // them all and 96 is one short.
    const std::vector<std::uint8_t> shorter(96, 0);
    EXPECT_FALSE(ReadAccountInfo(shorter));
    EXPECT_FALSE(ReadAccountInfo({}));
    const std::vector<std::uint8_t> just_enough(97, 0);
    EXPECT_TRUE(ReadAccountInfo(just_enough));
}

}  // namespace
}  // namespace pt::service
