// Fuzz target: stored data and record texts. The input's first byte chooses how the blank
// is made (with or without a host blank and a tariff key, how much room the host gives);
// the rest is the stored data. A blank is created from it through PM_CREATE_BLANK and read
// back every way a host can: its data (with room and without), every property, text item
// and letter text, every macro, the form showing it and its panel; the same data goes to
// the form as a stored record and to the one-line description. What a loaded text saves
// must load and save again byte for byte in a blank that only stores (no host blank, no
// tariff key: nothing happens to it on the way); a difference stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "include/pt_plugin.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_plugin.h"
#include "tests/host/message.h"
#include "tests/host/scripted_exchange.h"
#include "tests/host/test_host.h"

namespace pt::fuzz {
namespace {

using pt::testing::Message;
using pt::testing::ScriptedExchange;
using pt::testing::TestHost;

constexpr pt_handle kSession = 0x0000'5E55;
constexpr std::int32_t kLargeRoom = 65536;
constexpr const char* kMacroNames[] = {"NORDER",  "PAYMTYPE",  "NOW",      "ORDERTIME", "CLOSETIME",
                                       "STATUS",  "CUROPER",   "FIRSTOPER", "LASTOPER", "HISTORY",
                                       "INPUTZONE", "SERVNOTES", "ACCOUNTCURR", "%NORDER", "UNKNOWN"};

class StoredDataReader {
public:
    StoredDataReader() {
        exchange_.call_a.handle = ScriptedExchange::kCallA;
        exchange_.call_b.handle = ScriptedExchange::kCallB;
        exchange_.host_values[HR_HOST_VALUE_OPERATOR_ID] = exchange_.operator_id;
        exchange_.InstallOn(host_);
    }

    void Run(std::uint8_t mode, std::string_view data) {
        if (!host_.Initialize().result) return;
        const pt_handle host_handle = (mode & 0x01) ? ScriptedExchange::kHostHandle : 0;
        const std::int32_t key_low = (mode & 0x02) ? -1 : ScriptedExchange::kKeyId;
        const std::int32_t key_high = (mode & 0x02) ? -1 : ScriptedExchange::kKeyBase;
        const pt_handle reference = Create(host_handle, key_low, key_high, data);
        if (reference != 0) {
            const std::string saved = BlankData(reference, kLargeRoom);
            BlankData(reference, std::int32_t(mode >> 2));
            ReadEverything(reference);
            CheckRoundTrip(saved);
            host_.Send(reference, PM_DESTROY_OBJECT);
        }
        ShowStoredRecord(data);
        Describe(data);
        host_.Finalize();
    }

private:
    pt_handle Create(pt_handle host_handle, std::int32_t key_low, std::int32_t key_high, std::string_view data) {
        const std::string bytes = CreateBlankRecord(host_handle, kSession, key_low, key_high, data);
        const auto reply = host_.Send(0, PM_CREATE_BLANK, Message::FromBytes(AsBytes(bytes)));
        return reply.result ? reply.record.View().U32(33) : 0;
    }

    // PM_GET_BLANK_DATA with `room` bytes at 13; the text written when it fit.
    std::string BlankData(pt_handle reference, std::int32_t room) {
        Message m(13 + std::size_t(room));
        m.I32(9, room);
        const auto reply = host_.Send(reference, PM_GET_BLANK_DATA, m);
        const std::int32_t length = reply.record.View().I32(9);
        if (!reply.result || length <= 0 || length > room) return {};
        const auto bytes = reply.record.View().Bytes(13, std::size_t(length));
        return std::string(bytes.begin(), bytes.end());
    }

    void ReadEverything(pt_handle reference) {
        for (std::int32_t id = 0; id <= 19; ++id) {
            Message m(21 + 256);
            m.I32(9, id).I32(13, 256).I32(17, 21);
            host_.Send(reference, PM_GET_PROPERTY, m);
        }
        for (std::int32_t index = -1; index <= 20; ++index) host_.Send(reference, PM_GET_TEXT_ITEM, Message(114).I32(9, index));
        for (std::uint8_t letter : {'A', 'B', 'C'})
            for (std::int32_t kind = -1; kind <= 4; ++kind)
                host_.Send(reference, PM_GET_LETTER_TEXT, Message(119).I32(9, kind).U8(13, letter));
        for (std::int32_t code : {PM_GET_AUX_VALUE, PM_GET_AUX_CODE, PM_CAN_ARCHIVE, PM_CAN_ANNUL, PM_CAN_DEFER,
                                  PM_IS_AVAILABLE})
            host_.Send(reference, code, Message(13));
        for (const char* name : kMacroNames) {
            Message m(66 + 256);
            m.U32(9, reference).Chars(13, 33, name).I32(54, 256).I32(58, 66).I32(62, 0);
            host_.Send(0, PM_EXPAND_MACRO, m);
        }
        // The form shows it, with its panel, and lets it go again.
        host_.Send(reference, PM_SHOW_BLANK, Message(13));
        host_.Send(reference, PM_REFRESH_FIELDS);
        host_.Send(reference, PM_REFRESH_STATE);
        host_.Send(reference, PM_HIDE_BLANK);
    }

    // A saved text, loaded into a blank that only stores, saves what it loaded.
    void CheckRoundTrip(const std::string& saved) {
        const std::string first = StoredOnly(saved);
        if (first.empty()) return;
        const std::string again = StoredOnly(first);
        if (again != first) {
            std::fprintf(stderr, "record text does not save back as loaded:\n--- saved\n%s\n--- saved again\n%s\n",
                         first.c_str(), again.c_str());
            std::abort();
        }
    }

    std::string StoredOnly(const std::string& text) {
        if (text.empty()) return {};
        const pt_handle reference = Create(0, -1, -1, text);
        if (reference == 0) return {};
        std::string saved = BlankData(reference, kLargeRoom);
        host_.Send(reference, PM_DESTROY_OBJECT);
        return saved;
    }

    // PM_SHOW_BLANK_RECORD: the form's copy of a stored record, a zero-terminated text.
    void ShowStoredRecord(std::string_view data) {
        Message m(21 + data.size() + 1);
        m.I32(13, std::int32_t(data.size() + 1)).I32(17, 21).Raw(21, data);
        host_.Send(0, PM_SHOW_BLANK_RECORD, m);
        host_.Send(0, PM_HIDE_FORM, Message(9));
    }

    // PM_DESCRIBE_BLANK_DATA: the one-line description of stored data.
    void Describe(std::string_view data) {
        Message m(1046 + data.size());
        m.I32(1038, std::int32_t(data.size())).I32(1042, 1046).Raw(1046, data);
        host_.Send(0, PM_DESCRIBE_BLANK_DATA, m);
    }

    static std::span<const std::uint8_t> AsBytes(const std::string& text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }

    ScriptedExchange exchange_;
    TestHost host_;
};

}  // namespace
}  // namespace pt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pt::fuzz::PreparePlugin();
    pt::fuzz::FuzzInput input(data, size);
    const std::uint8_t mode = input.Front();
    const std::string stored = input.Rest();
    pt::fuzz::StoredDataReader reader;
    reader.Run(mode, stored);
    return 0;
}
