// A refused number conversion or number kind is not an answer: the blank keeps nothing of
// it, and the next ask of the same number goes to the tariff subsystem again and takes its
// answer. (tests/service/service_numbers_test.cpp has the caches' answered paths.)
#include <cstdint>
#include <functional>
#include <string>

#include "src/plugin/tariff_record.h"
#include "tests/service/service_fixture.h"

namespace pt::service::testing {
namespace {

class NumberRefusalsTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        input_zone = 2;
        tariff.convert_prefix = "55";
        tariff.form1_prefix = "8495";
        tariff.form2_prefix = "7";
        tariff.form3_prefix = "3";
        tariff.number_kind = 4;
        reference = CreateBlank();
        blank = BlankOf(reference);
        ASSERT_NE(blank, nullptr);
        host.ClearRecords();
    }

    pt_handle reference = 0;
    tServiceMTF* blank = nullptr;
};

TEST_F(NumberRefusalsTest, ARefusedAnswerIsAskedAgainAndTheNextAnswerUsed) {
    struct Case {
        const char* name;
        std::int32_t sub_request;
        std::int32_t FakeTariff::*status;
        // Asks for the number's answer and gives it as text.
        std::function<std::string(tServiceMTF&)> ask;
        std::string refused;
        std::string answered;
    };
    const auto forms = [](tServiceMTF& b) {
        std::string first, second, third;
        b.ConvertNumber("5551", first, second, third);
        return first + "," + second + "," + third;
    };
    const auto kind = [](tServiceMTF& b) { return std::to_string(b.GetNumberKind("5551")); };
    const Case cases[] = {
        {"conversion", TR_CONVERT_NUMBER, &FakeTariff::convert_status, forms, "5551,5551,5551",
         "849551,751,351"},
        {"kind", TR_GET_NUMBER_KIND, &FakeTariff::number_kind_status, kind, "-1", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        blank->NumberCache->Clear();
        blank->NumberKindCache->Clear();
        host.ClearRecords();

        tariff.*c.status = 4;
        EXPECT_EQ(c.ask(*blank), c.refused);
        tariff.*c.status = 0;
        EXPECT_EQ(c.ask(*blank), c.answered) << "the second ask takes the subsystem's answer";
        EXPECT_EQ(c.ask(*blank), c.answered) << "the answer is cached";
        EXPECT_EQ(TariffCallsOf(c.sub_request).size(), 2u) << "refused, answered, then from the cache";
    }
}

}  // namespace
}  // namespace pt::service::testing
