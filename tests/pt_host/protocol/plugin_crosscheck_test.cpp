// The layout table against the plug-in's real behaviour: records packed from the table go
// through PT_ProcessMessage in-process (service blank registered, scripted test host around
// it), and the replies and the requests the plug-in sends back decode to what they mean.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "include/pt_plugin.h"
#include "src/base/win1251.h"
#include "src/service/service_mtf.h"
#include "tests/host/stub_blank_kind.h"
#include "tests/host/test_host.h"
#include "tools/pt-host/protocol/record_layouts.h"

namespace pt::host {
namespace {

using pt::testing::Message;
using pt::testing::Reply;

std::map<std::string, std::string> AsMap(const std::vector<DecodedField>& fields) {
    std::map<std::string, std::string> map;
    for (const DecodedField& field : fields) map[field.name] = field.value;
    return map;
}

int HistoryCount(const std::string& record_text) {
    const std::size_t at = record_text.find("H.Count=");
    return at == std::string::npos ? -1 : std::stoi(record_text.substr(at + 8));
}

class PluginCrossCheck : public ::testing::Test {
protected:
    void SetUp() override {
        service::RegisterServicePlugin();  // no form: nothing here shows one
        ASSERT_TRUE(host.Initialize().result);
    }

    // Packs a message from the table, sends it, and decodes the reply by the table.
    std::map<std::string, std::string> Send(pt_handle handle, std::int32_t code,
                                            const std::map<std::string, std::string>& values, bool* result = nullptr) {
        std::vector<std::uint8_t> record;
        std::string error;
        EXPECT_TRUE(Pack(Direction::Message, code, values, record, error)) << error;
        const Reply reply = host.Send(handle, code, Message::FromBytes(record));
        if (result) *result = reply.result;
        return AsMap(Decode(Direction::Message, code, reply.record.Bytes()));
    }

    pt_handle CreateBlank(const std::map<std::string, std::string>& extra = {}) {
        std::map<std::string, std::string> values{{"HostBlank", "0x1000"}, {"TariffKeyLow", "5"}, {"TariffKeyHigh", "0"}};
        values.insert(extra.begin(), extra.end());
        bool result = false;
        const auto reply = Send(0, PM_CREATE_BLANK, values, &result);
        EXPECT_TRUE(result);
        EXPECT_EQ(reply.at("Done"), "true");
        std::int64_t reference = std::stoll(reply.at("BlankReference"), nullptr, 16);
        EXPECT_NE(reference, 0);
        return pt_handle(reference);
    }

    pt::testing::ScopedBlankKind kind;  // puts the registration back afterwards
    pt::testing::TestHost host;
};

TEST_F(PluginCrossCheck, PropertiesSetAndReadBackThroughTheTable) {
    const pt_handle blank = CreateBlank();
    bool result = false;
    Send(blank, PM_SET_PROPERTY, {{"PropertyId", "4"}, {"Value", "65"}}, &result);
    EXPECT_TRUE(result);
    auto talk = Send(blank, PM_GET_PROPERTY, {{"PropertyId", "4"}}, &result);
    EXPECT_TRUE(result);
    EXPECT_EQ(talk.at("Value"), "65");
    EXPECT_EQ(talk.at("ValueSize"), "4");

    // Sizes the plug-in reports per id tell the table's typing of the value area.
    const std::map<int, std::string> sizes{{PM_PROP_PROC_TIME, "8"}, {PM_PROP_COST, "8"}, {PM_PROP_STATUS, "4"},
                                           {PM_PROP_EXEC_TIME, "8"}};
    for (const auto& [id, size] : sizes) {
        auto reply = Send(blank, PM_GET_PROPERTY, {{"PropertyId", std::to_string(id)}}, &result);
        EXPECT_TRUE(result) << id;
        EXPECT_EQ(reply.at("ValueSize"), size) << id;
    }
    auto proc_time = Send(blank, PM_GET_PROPERTY, {{"PropertyId", "2"}});
    EXPECT_TRUE(proc_time.at("Value").size() == 19 && proc_time.at("Value")[4] == '-') << proc_time.at("Value");

    // Too little room: code 7 and the size needed, as the table's roles say.
    auto small = Send(blank, PM_GET_PROPERTY, {{"PropertyId", "2"}, {"ValueSize", "4"}}, &result);
    EXPECT_FALSE(result);
    EXPECT_EQ(small.at("ErrorCode"), "7");
    EXPECT_EQ(small.at("ValueSize"), "8");
}

TEST_F(PluginCrossCheck, TextsComeBackInUtf8AndStoredDataCreatesABlank) {
    const pt_handle blank = CreateBlank();
    auto item = Send(blank, PM_GET_TEXT_ITEM, {{"Index", "0"}});
    EXPECT_EQ(item.at("Text"), "Служебный");

    auto codes = Send(0, PM_GET_PAYMENT_CODES, {});
    EXPECT_EQ(codes.at("Capacity"), "8");
    EXPECT_NE(codes.at("Code0"), "0");

    bool result = false;
    auto data = Send(blank, PM_GET_BLANK_DATA, {}, &result);
    ASSERT_TRUE(result);
    const std::string text = data.at("RecordText");
    EXPECT_FALSE(text.empty());
    // Length counts Windows-1251 bytes; the decoded text is UTF-8 (Cyrillic history lines).
    EXPECT_EQ(std::to_string(base::Utf8ToCp1251(text).size()), data.at("Length"));
    EXPECT_NE(text.find("оператором"), std::string::npos);

    // The stored text, packed back as PM_CREATE_BLANK's data area, is loaded: the copy keeps
    // the original's history and adds its own line to it.
    const pt_handle copy = CreateBlank({{"HostBlank", "0x1001"}, {"Data", text}});
    EXPECT_NE(copy, blank);
    const std::string copy_text = Send(copy, PM_GET_BLANK_DATA, {}).at("RecordText");
    EXPECT_EQ(HistoryCount(copy_text), HistoryCount(text) + 1) << copy_text;
}

TEST_F(PluginCrossCheck, EveryRequestThePluginSendsHasALayoutOfItsSize) {
    const pt_handle blank = CreateBlank();
    Send(blank, PM_GET_BLANK_DATA, {});
    Send(blank, PM_EVENT_21, {});
    Send(blank, PM_EVENT_25, {});
    Send(blank, PM_TICK, {});
    Send(blank, PM_ARCHIVE, {});
    ASSERT_FALSE(host.Requests().empty());
    for (const pt::testing::Request& request : host.Requests()) {
        const RecordLayout* layout = FindLayout(Direction::Request, request.code);
        ASSERT_NE(layout, nullptr) << CodeName(Direction::Request, request.code);
        if (!request.has_record) {
            EXPECT_EQ(layout->size, 0u) << layout->name;
            continue;
        }
        if (request.code == HR_TARIFF_REQUEST || request.code == HR_GET_NUMBER_CHANNELS) continue;  // sized by content
        EXPECT_EQ(request.bytes.size(), layout->size) << layout->name;
        const auto fields = AsMap(Decode(Direction::Request, request.code, request.bytes));
        EXPECT_GE(fields.size(), layout->fields.size()) << layout->name;  // every fixed field lies inside
    }
}

TEST_F(PluginCrossCheck, TariffRecordsThePluginSendsMatchTheirLayouts) {
    const pt_handle blank = CreateBlank();
    host.Answer(HR_TARIFF_REQUEST, false);
    Send(blank, PM_EVENT_25, {});
    Send(blank, PM_EVENT_21, {});
    host.Forget(HR_TARIFF_REQUEST);
    std::size_t seen = 0;
    for (const pt::testing::Request& request : host.RequestsOf(HR_TARIFF_REQUEST)) {
        const auto tariff = TariffRecordOf(request.bytes);
        ASSERT_TRUE(tariff.has_value());
        const RecordLayout* layout = FindLayout(Direction::Tariff, SubRequestOf(*tariff));
        ASSERT_NE(layout, nullptr) << SubRequestOf(*tariff);
        EXPECT_EQ(tariff->size(), layout->size) << layout->name;
        EXPECT_EQ(request.bytes.size(), layout->size + 14) << layout->name;
        const auto fields = AsMap(Decode(Direction::Request, HR_TARIFF_REQUEST, request.bytes));
        EXPECT_EQ(fields.at("tariff"), layout->name);
        EXPECT_EQ(fields.at("tariff.TariffParam"), "2147483647");
        EXPECT_EQ(fields.at("tariff.ReplyStatus"), "3");
        ++seen;
    }
    EXPECT_GT(seen, 0u);
}

}  // namespace
}  // namespace pt::host
