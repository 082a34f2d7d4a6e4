// The forms and kinds of dialled numbers: asked of the tariff subsystem once per number
// and blank, answered from the blank's caches after that, asked again after a bad cache
// line or a change of the blank's input zone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/base/string_list.h"
#include "src/plugin/tariff_record.h"
#include "tests/service/service_fixture.h"

namespace pt::service::testing {
namespace {

// A live blank whose host answers its tariff key; numbers beginning with 55 convert to
// 8495... (first form), 7... (second form, padded with blanks the blank trims) and 3...
class NumbersTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The zone is set before the blank is created, so the blank starts in zone 2; the
        // conversion requests below carry it at 48.
        input_zone = 2;
        tariff.convert_prefix = "55";
        tariff.form1_prefix = "8495";
        // For 5551 the fake takes off 55 and puts each prefix before the remaining 51: 849551, "
        // 751" and 351. The two leading blanks let the tests see the second form trimmed to 751.
        tariff.form2_prefix = "  7";
        tariff.form3_prefix = "3";
        reference = CreateBlank();
        blank = BlankOf(reference);
        ASSERT_NE(blank, nullptr);
        // Requests made while the blank was created are forgotten, so the counts start at zero.
        host.ClearRecords();
    }

    // Members stand in reply order, second form before first, so an expected pair reads {"751",
    // "849551"}.
    struct Resolved {
        std::string second;
        std::string first;
        bool operator==(const Resolved&) const = default;
    };

    // PM_RESOLVE_NUMBER: the second form at 74, the first at 139.
    Resolved Resolve(const std::string& number) {
        // Three text fields, 65 bytes apart, fill the record: the number at 9, then 9 + 65 = 74
        // and 74 + 65 = 139, and 139 + 65 = 204 is the end.
        Message m(204);
        m.LenText(9, 64, number);
        const Reply reply = Send(reference, PM_RESOLVE_NUMBER, m);
        EXPECT_TRUE(reply.result) << "code " << reply.code;
        return {reply.record.View().ReadLenText(74, 64), reply.record.View().ReadLenText(139, 64)};
    }

    std::size_t Conversions() const { return TariffCallsOf(TR_CONVERT_NUMBER).size(); }
    std::size_t KindRequests() const { return TariffCallsOf(TR_GET_NUMBER_KIND).size(); }

    pt_handle reference = 0;
    tServiceMTF* blank = nullptr;
};

// ---- Conversion ----

TEST_F(NumbersTest, EachNumberIsConvertedOnceThenAnsweredFromTheCache) {
    const Resolved expected{"751", "849551"};
    EXPECT_EQ(Resolve("5551"), expected);
    EXPECT_EQ(Resolve("5551"), expected);
    EXPECT_EQ(Resolve("  5551 "), expected) << "the number is trimmed before it is looked up";
    EXPECT_EQ(Conversions(), 1u);

    EXPECT_EQ(Resolve("5552"), (Resolved{"752", "849552"}));
    EXPECT_EQ(Resolve("5552"), (Resolved{"752", "849552"}));
    EXPECT_EQ(Conversions(), 2u);

    const std::vector<TariffCall> calls = TariffCallsOf(TR_CONVERT_NUMBER);
    EXPECT_EQ(calls[0].View().ReadChars(56, 65), "5551");
    EXPECT_EQ(calls[1].View().ReadChars(56, 65), "5552");
}

TEST_F(NumbersTest, TheThirdFormComesFromTheReplyAndFromTheCacheAlike) {
    std::string first, second, third;
    blank->ConvertNumber("5551", first, second, third);
    EXPECT_EQ(third, "351");
    // Overwritten first, so values left from the first call cannot pass for the cached answer.
    first = second = third = "x";
    blank->ConvertNumber("5551", first, second, third);
    EXPECT_EQ(first, "849551");
    EXPECT_EQ(second, "751");
    EXPECT_EQ(third, "351");
    EXPECT_EQ(Conversions(), 1u);
    // The line holds second, first, third, which is not the argument order of ConvertNumber.
    EXPECT_EQ(blank->NumberCache->Value("5551"), "751,849551,351");
}

TEST_F(NumbersTest, ANumberWithoutTheZonePrefixStaysAsItIsButIsStillCached) {
    EXPECT_EQ(Resolve("1234"), (Resolved{"1234", "1234"}));
    EXPECT_EQ(Resolve("1234"), (Resolved{"1234", "1234"}));
    EXPECT_EQ(Conversions(), 1u);
}

TEST_F(NumbersTest, TheConversionIsForTheIdentifiedZoneElseTheBlanksZone) {
    Resolve("5551");
    tariff.identify_zone = 9;
    // From here the identified zone 9 goes before the blank's zone 2. The next number is a new
    // one, because a cached 5551 could send no request to look at.
    blank->IdentifyByNumber("5552");
    Resolve("5552");

    const std::vector<TariffCall> calls = TariffCallsOf(TR_CONVERT_NUMBER);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].View().I32(48), 2);
    EXPECT_EQ(calls[1].View().I32(48), 9);
}

TEST_F(NumbersTest, AnEmptyNumberIsNotAsked) {
    EXPECT_EQ(Resolve("   "), (Resolved{"", ""}));
    EXPECT_EQ(Conversions(), 0u);
    EXPECT_EQ(blank->NumberCache->Count(), 0);
}

TEST_F(NumbersTest, AViewOnlyBlankHasNoCacheAndAsksNothing) {
    // Made from the class instead of through CreateBlank, so it is not live. It still trims, and
    // gives the bare number for all three forms.
    const std::unique_ptr<plugin::tPluginBlank> made = ServiceMTFClass().Create(0, 0, -1, -1);
    auto* view = dynamic_cast<tServiceMTF*>(made.get());
    ASSERT_NE(view, nullptr);
    std::string first, second, third;
    view->ConvertNumber(" 5551 ", first, second, third);
    EXPECT_EQ(first, "5551");
    EXPECT_EQ(second, "5551");
    EXPECT_EQ(third, "5551");
    EXPECT_EQ(view->GetNumberKind("5551"), 0);
    EXPECT_TRUE(host.TariffCalls().empty());
}

TEST_F(NumbersTest, ABadCacheLineIsDroppedAndTheNumberAskedAgain) {
    for (const char* line : {"5551=751,849551", "5551=", "5551=\"unclosed"}) {
        SCOPED_TRACE(line);
        blank->NumberCache->Clear();
        blank->NumberCache->Add(line);
        host.ClearRecords();

        EXPECT_EQ(Resolve("5551"), (Resolved{"751", "849551"}));
        EXPECT_EQ(Conversions(), 1u);
        // A count of 1 shows that the fresh line replaced the bad one instead of joining it.
        ASSERT_EQ(blank->NumberCache->Count(), 1);
        EXPECT_EQ(blank->NumberCache->Get(0), "5551=751,849551,351");
    }
}

TEST_F(NumbersTest, ACachedConversionIsTakenAsStored) {
    // Whatever the line says is the answer: nothing is asked.
    blank->NumberCache->SetValue("5551", "\"7 51\",849551,351,extra");
    // Quotes keep the blank inside 7 51, and the fourth field is ignored.
    EXPECT_EQ(Resolve("5551"), (Resolved{"7 51", "849551"}));
    EXPECT_EQ(Conversions(), 0u);
}

TEST_F(NumbersTest, ANumberHoldingAnEqualsSignNeverReadsAnotherNumbersLine) {
    Resolve("5551");
    // Cache lines are name=value, so a line for 5551=1 could be found under the name 5551. Such a
    // number is converted but not stored: the count stays 1, and the two conversions are one for
    // each number.
    EXPECT_EQ(Resolve("5551=1"), (Resolved{"751=1", "849551=1"}));
    EXPECT_EQ(Resolve("5551"), (Resolved{"751", "849551"}));
    EXPECT_EQ(Conversions(), 2u);
    EXPECT_EQ(blank->NumberCache->Count(), 1);
}

TEST_F(NumbersTest, AChangeOfTheInputZoneEmptiesTheCache) {
    // The exchange moves the blank to another zone when it identifies the typed number.
    host.OnTariff(TR_IDENTIFY, [this](const base::RecordView& r) {
        input_zone = 5;
        r.SetI32(182, 5);
        return pt::testing::TariffReply{};
    });
    Resolve("5551");
    blank->IdentifyByNumber("5551");
    // Stored forms belong to the zone they were asked for, so the identification that moves the
    // blank drops them and the same number is converted again.
    EXPECT_EQ(blank->NumberCache->Count(), 0);
    Resolve("5551");
    EXPECT_EQ(Conversions(), 2u);
}

TEST_F(NumbersTest, AnIdentificationInTheSameZoneKeepsTheCache) {
    // The blank is on the form so that a refresh would leave a trace in the log checked below.
    ShowBlank(reference);
    Resolve("5551");
    Form().log.clear();
    blank->IdentifyByNumber("5552");
    EXPECT_EQ(blank->NumberCache->Count(), 1);
    EXPECT_TRUE(Form().log.empty()) << "nothing to refresh";
    Resolve("5551");
    EXPECT_EQ(Conversions(), 1u);
}

// ---- Number kinds ----

TEST_F(NumbersTest, EachNumberKindIsAskedOnce) {
    tariff.number_kind = 4;
    EXPECT_EQ(blank->GetNumberKind("5551"), 4);
    // The fake's answer changes after the first ask: 4 again for the padded 5551 can only come
    // from the cache, while 5552 gets the new 6.
    tariff.number_kind = 6;
    EXPECT_EQ(blank->GetNumberKind(" 5551 "), 4);
    EXPECT_EQ(blank->GetNumberKind("5552"), 6);
    EXPECT_EQ(KindRequests(), 2u);
    EXPECT_EQ(TariffCallsOf(TR_GET_NUMBER_KIND)[0].View().ReadChars(48, 65), "5551");
    EXPECT_EQ(blank->NumberKindCache->Value("5551"), "4");
}

TEST_F(NumbersTest, AnEmptyNumberHasKindZero) {
    EXPECT_EQ(blank->GetNumberKind(""), 0);
    EXPECT_EQ(blank->GetNumberKind("  "), 0);
    EXPECT_EQ(KindRequests(), 0u);
}

TEST_F(NumbersTest, CachedKindLines) {
    struct Case {
        const char* line;
        std::int32_t kind;
        std::size_t requests;
    };
    tariff.number_kind = 3;
    // Only the first field counts, so 7,9 gives 7. Text that is no number gives 0 and still passes
    // as an answer, with no request, whereas an empty or blank value is asked again and gets the
    // fake's 3.
    for (const Case& c : {Case{"5551=7", 7, 0}, Case{"5551=7,9", 7, 0}, Case{"5551=x", 0, 0},
                          Case{"5551=", 3, 1}, Case{"5551= ", 3, 1}}) {
        SCOPED_TRACE(c.line);
        blank->NumberKindCache->Clear();
        blank->NumberKindCache->Add(c.line);
        host.ClearRecords();
        EXPECT_EQ(blank->GetNumberKind("5551"), c.kind);
        EXPECT_EQ(KindRequests(), c.requests);
    }
}

TEST_F(NumbersTest, TheKindCacheSurvivesAZoneChange) {
    host.OnTariff(TR_IDENTIFY, [this](const base::RecordView&) {
        input_zone = 5;
        return pt::testing::TariffReply{};
    });
    blank->GetNumberKind("5551");
    blank->IdentifyByNumber("5551");
    blank->GetNumberKind("5551");
    // One request for both asks: unlike the converted forms, kinds are kept when the zone goes
    // from 2 to 5.
    EXPECT_EQ(KindRequests(), 1u);
}

}  // namespace
}  // namespace pt::service::testing
