// The service blank driven through the exports, with the scripted test host playing the
// exchange: calls A and B, the blank's connection and session, host values, channel
// descriptions and the tariff subsystem, all from plain members a test changes at will.
// The plug-in runs with the service blank class and a fake blank form registered; the
// clock stands at kNow.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "include/pt_plugin.h"
#include "src/base/cp1251_literal.h"
#include "src/base/date_time.h"
#include "src/base/record_view.h"
#include "src/blank/blank_form_binding.h"
#include "src/platform/clock.h"
#include "src/plugin/dial_address.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/plugin/rmt_call.h"
#include "src/plugin/tariff_record.h"
#include "src/service/service_mtf.h"
#include "tests/blank/test_blank_kind.h"
#include "tests/host/test_host.h"

namespace pt::service::testing {

using pt::testing::Message;
using pt::testing::Reply;
using pt::testing::TariffCall;
using pt::testing::TestHost;

// 15 March 2024 10:10:30.
inline const double kNow = base::EncodeDateTime({2024, 3, 15, 10, 10, 30, 0});

inline constexpr pt_handle kHostHandle = 0x0000'0B01;
inline constexpr pt_handle kSession = 0x0000'5E55;
inline constexpr pt_handle kCallA = 0x0000'0CA1;
inline constexpr pt_handle kCallB = 0x0000'0CB1;
inline constexpr pt_handle kConnection = 0x0000'0C0E;
inline constexpr std::int32_t kKeyId = 0x0001'2345;
inline constexpr std::int32_t kKeyBase = 3;
// The key the host knows its blank by (kKeyId in base kKeyBase).
inline constexpr std::int64_t kBlankKey =
    std::int64_t(std::uint64_t(std::uint32_t(kKeyId)) | (std::uint64_t(std::uint32_t(kKeyBase)) << 32));

// One call of the host as the plug-in's proxy asks about it.
struct FakeCall {
    pt_handle handle = 0;
    bool present = false;  // HR_GET_BLANK_CALL names it under its letter
    bool answers = true;   // false: every request about it is answered false
    std::uint8_t state = 2;
    std::int32_t code = 1;
    std::uint8_t kind = 0;
    bool flag = false;
    std::int32_t channel = 7;
    std::string number;
    std::string caller_number;
    std::string text;
    std::int32_t value0B = -1;
    std::int32_t value13 = -1;
    std::int32_t value23 = -1;
    double time = 0;
    std::optional<plugin::tDialAddress> dial_entry;
    plugin::tCallCounters counters;
};

// What the tariff subsystem answers. A status of 0 is success; any other is a refusal.
struct FakeTariff {
    std::int32_t error_code = 0;  // HR_GET_TARIFF_ERROR
    std::string error_text = "tariff error";  // HR_GET_TARIFF_ERROR_TEXT

    std::int32_t access_status = 0;

    std::int32_t account_status = 0;
    std::int64_t balance = 1234500;  // 123.45
    std::int32_t currency_id = 1;
    std::int32_t account_type = 0;
    bool has_last_service = false;
    std::int32_t last_service_type = 12;
    double last_service_time = 0;
    std::int64_t last_service_payment = 0;
    std::int32_t last_service_currency = 1;

    std::int32_t identify_status = 0;
    std::int32_t identify_zone = 2;
    std::string identify_number;

    std::int32_t open_status = 0;
    std::int32_t next_service_id = 501;  // each open gets the next id
    std::int32_t rate_interval = 60;
    std::int32_t open_allowance = 100;
    std::int32_t start_status = 0;
    std::int32_t start_allowance = 100;
    std::int32_t rate_status = 0;
    std::int32_t rate_allowance = 100;
    std::int32_t close_status = 0;
    std::int32_t services_price_status = 0;
    std::int32_t call_price_status = 0;
    std::int64_t call_price = 0;

    // TR_CONVERT_NUMBER: a number beginning with `convert_prefix` gets each form's prefix.
    std::int32_t convert_status = 0;
    std::string convert_prefix;
    std::string form1_prefix, form2_prefix, form3_prefix;

    std::int32_t number_kind_status = 0;
    std::int32_t number_kind = 3;

    std::int32_t list_status = 0;
    std::vector<std::pair<std::int32_t, std::string>> currencies{{1, std::string("Рубль"_w1251)},
                                                                 {2, std::string("Доллар"_w1251)}};
    std::vector<std::pair<std::int32_t, std::string>> zones{{2, std::string("Москва"_w1251)},
                                                            {5, std::string("Тверь"_w1251)}};

    struct Note {
        std::uint16_t group = 0;
        std::string code;
        std::string descriptor;
    };
    std::int32_t catalogue_status = 0;
    std::vector<Note> catalogue;
};

// The fake blank form, also logging what only the service form shows.
class ServiceForm : public blank::testing::FakeBlankForm {
public:
    void SetBlankText(const std::string& text) override { log.push_back("blanktext:" + text); }
    void ShowTalkInfo() override { log.push_back("talkinfo"); }
};

class ServiceFormClass : public plugin::tFormClass {
public:
    std::unique_ptr<plugin::tSharedForm> Create() const override { return std::make_unique<ServiceForm>(); }
};

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetTestNow(kNow);
        call_a.handle = kCallA;
        call_a.number = "1234";
        call_b.handle = kCallB;
        call_b.number = "5551";
        host_values[HR_HOST_VALUE_OPERATOR_ID] = operator_id;
        InstallExchange();
        InstallTariff();
        plugin::RegisterPlugin(BlankClass(), FormClass(), nullptr, nullptr, nullptr);
        ASSERT_TRUE(host.Initialize().result);
    }
    void TearDown() override {
        if (host.Initialized()) host.Finalize();
        plugin::RegisterPlugin(nullptr, nullptr, nullptr, nullptr, nullptr);
        plugin::PluginDescriptor.HostCallback = nullptr;
        platform::UseSystemClock();
    }

    // The classes the plug-in registers: the service blank and the fake form, unless a suite
    // registers others (the real form, or a blank kind of its own).
    virtual const blank::tRMTBlankClass* BlankClass() const { return &ServiceMTFClass(); }
    virtual const plugin::tFormClass* FormClass() const { return &form_class; }

    // ---- Driving the blank ----

    static Message CreateRecord(std::string_view record_text, std::int32_t key_low, std::int32_t key_high) {
        // 9 host handle, 13 session, 17/21 key halves, 25/29 stored data (length, offset), 33 reference.
        constexpr std::size_t kDataOffset = 37;
        Message m(kDataOffset + record_text.size());
        m.U32(9, kHostHandle).U32(13, kSession).I32(17, key_low).I32(21, key_high);
        if (!record_text.empty())
            m.I32(25, std::int32_t(record_text.size())).I32(29, std::int32_t(kDataOffset)).Raw(kDataOffset, record_text);
        return m;
    }
    // A live blank made through the exports (restored when a record text is given); its reference.
    pt_handle CreateBlank(std::string_view record_text = {}, std::int32_t key_low = kKeyId,
                          std::int32_t key_high = kKeyBase) {
        const Reply reply = host.Send(0, PM_CREATE_BLANK, CreateRecord(record_text, key_low, key_high));
        EXPECT_TRUE(reply.result) << "PM_CREATE_BLANK code " << reply.code;
        return reply.record.View().U32(33);
    }
    static tServiceMTF* BlankOf(pt_handle reference) {
        plugin::tObjectManager* manager = plugin::GetObjectManager();
        return manager ? dynamic_cast<tServiceMTF*>(manager->FindObject(reference)) : nullptr;
    }
    Reply Send(pt_handle reference, std::int32_t code, const Message& record) {
        return host.Send(reference, code, record);
    }
    Reply Send(pt_handle reference, std::int32_t code) { return host.Send(reference, code); }
    // A blank message whose record carries one int32 (a call handle, a state...) at 9.
    Reply SendInt(pt_handle reference, std::int32_t code, std::int32_t value, std::size_t size = 13) {
        Message m(size);
        m.I32(9, value);
        return host.Send(reference, code, m);
    }
    // PM_SET_PROPERTY of the talk duration, as the host keeps it current.
    void SetTalkDuration(pt_handle reference, std::int32_t seconds) {
        // 9 property id, 13 value size, 17 value offset; the value at 21.
        Message m(25);
        m.I32(9, PM_PROP_TALK_DURATION).I32(13, 4).I32(17, 21).I32(21, seconds);
        const Reply reply = host.Send(reference, PM_SET_PROPERTY, m);
        EXPECT_TRUE(reply.result) << "PM_SET_PROPERTY code " << reply.code;
    }
    // PM_SHOW_BLANK: the blank binds itself to the shared form.
    Reply ShowBlank(pt_handle reference, std::int32_t mode = 0) { return SendInt(reference, PM_SHOW_BLANK, mode); }
    // The record text the host would store (PM_GET_BLANK_DATA with room for 64 KiB).
    std::string SavedText(pt_handle reference) {
        constexpr std::int32_t kRoom = 65536;
        // 9 room in, bytes written out; the text from 13.
        Message m(13 + std::size_t(kRoom));
        m.I32(9, kRoom);
        const Reply reply = host.Send(reference, PM_GET_BLANK_DATA, m);
        EXPECT_TRUE(reply.result) << "PM_GET_BLANK_DATA code " << reply.code;
        const std::int32_t length = reply.record.View().I32(9);
        if (length <= 0 || length > kRoom) return {};
        const auto bytes = reply.record.View().Bytes(13, std::size_t(length));
        return std::string(bytes.begin(), bytes.end());
    }

    static ServiceForm& Form() { return static_cast<ServiceForm&>(*plugin::PluginDescriptor.SharedForm); }

    // ---- What the host received ----

    std::vector<TariffCall> TariffCallsOf(std::int32_t sub_request) const {
        std::vector<TariffCall> found;
        for (const TariffCall& call : host.TariffCalls())
            if (call.sub_request == sub_request) found.push_back(call);
        return found;
    }
    // Every display text the blank sent (HR_SET_DISPLAY_TEXT), in order.
    std::vector<std::string> DisplayTexts() const {
        std::vector<std::string> texts;
        for (const auto& request : host.RequestsOf(HR_SET_DISPLAY_TEXT))
            texts.push_back(request.View().ReadChars(13, 257));
        return texts;
    }
    // Requests of `code` that named `handle`.
    std::size_t CountOf(std::int32_t code, pt_handle handle) const {
        std::size_t count = 0;
        for (const auto& request : host.RequestsOf(code))
            if (request.handle == handle) ++count;
        return count;
    }
    // The int32 the plug-in sent at 9 with each request of `code` to `handle`.
    std::vector<std::int32_t> IntsSent(std::int32_t code, pt_handle handle) const {
        std::vector<std::int32_t> values;
        for (const auto& request : host.RequestsOf(code))
            if (request.handle == handle) values.push_back(request.View().I32(9));
        return values;
    }

    // ---- The exchange ----

    FakeCall call_a;
    FakeCall call_b;
    std::optional<std::int32_t> connection_state;  // nullopt: the blank has no connection
    bool connection_answers = true;
    std::map<std::int32_t, std::int32_t> host_values;  // HR_GET_HOST_VALUE; missing ids unanswered
    std::map<std::pair<std::int32_t, std::int32_t>, std::string> channel_info;  // (channel, item)
    std::string local_number = "7770001";  // HR_GET_LOCAL_NUMBER
    std::optional<std::int32_t> input_zone;  // HR_GET_INPUT_ZONE_ID; nullopt unanswered
    std::int32_t operator_id = 42;
    // HR_GET_TARIFF_KEY for kHostHandle; nullopt unanswered.
    std::optional<std::int64_t> host_tariff_key = kBlankKey;
    FakeTariff tariff;

    ServiceFormClass form_class;
    TestHost host;

private:
    FakeCall* CallOf(pt_handle handle) {
        if (handle == call_a.handle && call_a.answers) return &call_a;
        if (handle == call_b.handle && call_b.answers) return &call_b;
        return nullptr;
    }

    template <class Write>
    void OnCall(std::int32_t code, Write write) {
        host.On(code, [this, write](pt_handle handle, const base::RecordView& r) {
            FakeCall* call = CallOf(handle);
            if (!call) return false;
            write(*call, r);
            return true;
        });
    }

    void InstallCalls() {
        OnCall(HR_CALL_GET_CODE, [](FakeCall& c, const base::RecordView& r) { r.SetI32(9, c.code); });
        OnCall(HR_CALL_GET_STATE, [](FakeCall& c, const base::RecordView& r) { r.SetU8(9, c.state); });
        OnCall(HR_CALL_GET_KIND, [](FakeCall& c, const base::RecordView& r) { r.SetU8(9, c.kind); });
        OnCall(HR_CALL_GET_LETTER, [this](FakeCall& c, const base::RecordView& r) {
            r.SetU8(9, &c == &call_a ? 'A' : 'B');
        });
        OnCall(HR_CALL_GET_VALUE_0B, [](FakeCall& c, const base::RecordView& r) { r.SetI32(9, c.value0B); });
        OnCall(HR_CALL_GET_TIME, [](FakeCall& c, const base::RecordView& r) { r.SetF64(9, c.time); });
        OnCall(HR_CALL_GET_CHANNEL, [](FakeCall& c, const base::RecordView& r) { r.SetI32(9, c.channel); });
        OnCall(HR_CALL_GET_NUMBER, [](FakeCall& c, const base::RecordView& r) { r.WriteChars(13, 129, c.number); });
        OnCall(HR_CALL_GET_VALUE_13, [](FakeCall& c, const base::RecordView& r) { r.SetI32(9, c.value13); });
        OnCall(HR_CALL_GET_FLAG, [](FakeCall& c, const base::RecordView& r) { r.SetI32(9, c.flag ? 1 : 0); });
        OnCall(HR_CALL_GET_TEXT, [](FakeCall& c, const base::RecordView& r) { r.WriteChars(13, 129, c.text); });
        OnCall(HR_CALL_GET_VALUE_23, [](FakeCall& c, const base::RecordView& r) { r.SetI32(9, c.value23); });
        OnCall(HR_CALL_GET_CALLER_NUMBER,
               [](FakeCall& c, const base::RecordView& r) { r.WriteChars(13, 129, c.caller_number); });
        OnCall(HR_CALL_GET_COUNTERS, [](FakeCall& c, const base::RecordView& r) {
            r.SetI32(9, c.counters.C1);
            r.SetI32(13, c.counters.C2);
            r.SetI64(17, c.counters.C3);
            r.SetI64(25, c.counters.C4);
        });
        OnCall(HR_CALL_GET_DIAL_ENTRY, [](FakeCall& c, const base::RecordView& r) {
            r.SetU8(9, c.dial_entry ? 0 : 1);
            if (c.dial_entry) c.dial_entry->WriteTo(r, 10);
        });
        OnCall(HR_CALL_SET_DIAL_ENTRY, [](FakeCall& c, const base::RecordView& r) {
            if (r.U8(9) != 0) {
                c.dial_entry.reset();
                return;
            }
            plugin::tDialAddress entry;
            entry.ReadFrom(r, 10);
            c.dial_entry = entry;
        });
        for (std::int32_t code : std::initializer_list<std::int32_t>{HR_CALL_SET_VALUE_14, HR_CALL_SET_VALUE_18, HR_CALL_NOTIFY_STATE,
                                  HR_CALL_SET_VALUE_1D, HR_CALL_STOP, HR_CALL_RELEASE})
            OnCall(code, [](FakeCall&, const base::RecordView&) {});
    }

    void InstallBlankRequests() {
        host.On(HR_GET_BLANK_CALL, [this](pt_handle, const base::RecordView& r) {
            const char letter = char(r.U8(9));
            const FakeCall* call = letter == 'A' ? &call_a : letter == 'B' ? &call_b : nullptr;
            if (!call || !call->present) return false;
            r.SetU32(10, call->handle);
            return true;
        });
        host.On(HR_GET_BLANK_CONN, [this](pt_handle, const base::RecordView& r) {
            if (!connection_state) return false;
            r.SetU32(9, kConnection);
            return true;
        });
        host.On(HR_CONN_GET_STATE, [this](pt_handle, const base::RecordView& r) {
            if (!connection_state || !connection_answers) return false;
            r.SetI32(9, *connection_state);
            return true;
        });
        host.Answer(HR_CONN_SET_TIME_WARNING, true);
        host.Answer(HR_CONN_RELEASE, true);
        // The host's key of its blank; a blank without a host counterpart has none.
        host.On(HR_GET_TARIFF_KEY, [this](pt_handle handle, const base::RecordView& r) {
            if (handle != kHostHandle || !host_tariff_key) return false;
            r.SetI64(13, *host_tariff_key);
            return true;
        });
        host.On(HR_GET_LOCAL_NUMBER, [this](pt_handle, const base::RecordView& r) {
            r.WriteChars(13, 65, local_number);
            return true;
        });
        host.On(HR_GET_INPUT_ZONE_ID, [this](pt_handle, const base::RecordView& r) {
            if (!input_zone) return false;
            r.SetI32(9, *input_zone);
            return true;
        });
        host.On(HR_GET_TARIFF_ERROR, [this](pt_handle, const base::RecordView& r) {
            r.SetI32(9, tariff.error_code);
            return true;
        });
        host.On(HR_GET_TARIFF_ERROR_TEXT, [this](pt_handle, const base::RecordView& r) {
            r.WriteChars(17, 1025, tariff.error_text);
            return true;
        });
        for (std::int32_t code : std::initializer_list<std::int32_t>{HR_SET_DISPLAY_TEXT, HR_EXECUTE_BLANK, HR_ARCHIVE_BLANK, HR_ANNUL_BLANK,
                                  HR_SAVE_BLANK, HR_FORM_SHOWN, HR_FORM_HIDDEN})
            host.Answer(code, true);
        for (std::int32_t code : std::initializer_list<std::int32_t>{HR_SESSION_TAKE_CALL, HR_SESSION_ATTACH_CALL, HR_SESSION_BEGIN, HR_SESSION_END,
                                  HR_SESSION_RELEASE, HR_BLANK_PAYMENT_CODE, HR_BLANK_VALUE})
            host.Answer(code, true);
    }

    void InstallHost() {
        host.On(HR_GET_HOST_VALUE, [this](pt_handle, const base::RecordView& r) {
            const auto found = host_values.find(r.I32(9));
            if (found == host_values.end()) return false;
            r.SetI32(17, found->second);
            return true;
        });
        host.On(HR_GET_CHANNEL_INFO, [this](pt_handle, const base::RecordView& r) {
            const auto found = channel_info.find({r.I32(9), r.I32(13)});
            if (found == channel_info.end()) return false;
            r.WriteChars(21, 32768, found->second);
            return true;
        });
    }

    void InstallExchange() {
        InstallCalls();
        InstallBlankRequests();
        InstallHost();
    }

    using TariffReply = pt::testing::TariffReply;

    static TariffReply Status(std::int32_t status) { return TariffReply{status, status == 0 ? 0 : 1}; }

    void InstallAccountTariff() {
        host.OnTariff(TR_ACCOUNT_ACCESS, [this](const base::RecordView&) { return Status(tariff.access_status); });
        host.OnTariff(TR_ACCOUNT_INFO, [this](const base::RecordView& r) {
            if (tariff.account_status != 0) return Status(tariff.account_status);
            r.SetI64(52, tariff.balance);
            r.SetI32(60, tariff.currency_id);
            r.SetI32(64, tariff.account_type);
            r.SetU8(68, tariff.has_last_service ? 1 : 0);
            r.SetI32(73, tariff.last_service_type);
            r.SetF64(77, tariff.last_service_time);
            r.SetI64(85, tariff.last_service_payment);
            r.SetI32(93, tariff.last_service_currency);
            return Status(0);
        });
        host.OnTariff(TR_IDENTIFY, [this](const base::RecordView& r) {
            if (tariff.identify_status != 0) return Status(tariff.identify_status);
            r.SetI32(182, tariff.identify_zone);
            r.WriteChars(190, 65, tariff.identify_number);
            return Status(0);
        });
        host.OnTariff(TR_NOTE_CATALOGUE, [this](const base::RecordView& r) {
            if (tariff.catalogue_status != 0) return Status(tariff.catalogue_status);
            r.SetI32(52, std::int32_t(tariff.catalogue.size()));
            for (std::size_t i = 0; i < tariff.catalogue.size(); ++i) {
                const std::size_t item = 60 + i * 76;
                r.SetU16(item + 4, tariff.catalogue[i].group);
                r.WriteChars(item + 8, 12, tariff.catalogue[i].code);
                r.WriteChars(item + 24, 48, tariff.catalogue[i].descriptor);
            }
            return Status(0);
        });
    }

    void InstallServiceTariff() {
        host.OnTariff(TR_OPEN_SERVICE, [this](const base::RecordView& r) {
            if (tariff.open_status != 0) return Status(tariff.open_status);
            r.SetI32(1166, tariff.next_service_id++);
            r.SetI32(1170, tariff.rate_interval);
            r.SetI32(1182, tariff.open_allowance);
            return Status(0);
        });
        host.OnTariff(TR_START_SERVICE, [this](const base::RecordView& r) {
            if (tariff.start_status != 0) return Status(tariff.start_status);
            r.SetI32(1186, tariff.start_allowance);
            return Status(0);
        });
        host.OnTariff(TR_RATE_SERVICE, [this](const base::RecordView& r) {
            if (tariff.rate_status != 0) return Status(tariff.rate_status);
            r.SetI32(1118, tariff.rate_allowance);
            return Status(0);
        });
        host.OnTariff(TR_CLOSE_SERVICE, [this](const base::RecordView&) { return Status(tariff.close_status); });
        host.OnTariff(TR_SERVICES_PRICE,
                      [this](const base::RecordView&) { return Status(tariff.services_price_status); });
        host.OnTariff(TR_CALL_PRICE, [this](const base::RecordView& r) {
            if (tariff.call_price_status != 0) return Status(tariff.call_price_status);
            r.SetI64(1198, tariff.call_price);
            return Status(0);
        });
    }

    void FillList(const base::RecordView& r, std::size_t item_size, std::size_t name_capacity,
                  const std::vector<std::pair<std::int32_t, std::string>>& items) {
        r.SetI32(32, std::int32_t(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::size_t item = 56 + i * item_size;
            r.SetI32(item + 4, items[i].first);
            r.WriteChars(item + 8, name_capacity, items[i].second);
        }
    }

    void InstallLookups() {
        host.OnTariff(TR_CONVERT_NUMBER, [this](const base::RecordView& r) {
            if (tariff.convert_status != 0) return Status(tariff.convert_status);
            r.WriteChars(125, 65, tariff.convert_prefix);
            r.WriteChars(194, 65, tariff.form2_prefix);
            r.WriteChars(263, 65, tariff.form1_prefix);
            r.WriteChars(332, 65, tariff.form3_prefix);
            return Status(0);
        });
        host.OnTariff(TR_GET_NUMBER_KIND, [this](const base::RecordView& r) {
            if (tariff.number_kind_status != 0) return Status(tariff.number_kind_status);
            r.SetI32(117, tariff.number_kind);
            return Status(0);
        });
        host.OnTariff(TR_LIST_CURRENCIES, [this](const base::RecordView& r) {
            if (tariff.list_status != 0) return Status(tariff.list_status);
            FillList(r, 45, 33, tariff.currencies);
            return Status(0);
        });
        host.OnTariff(TR_LIST_INPUT_ZONES, [this](const base::RecordView& r) {
            if (tariff.list_status != 0) return Status(tariff.list_status);
            FillList(r, 269, 257, tariff.zones);
            return Status(0);
        });
    }

    void InstallTariff() {
        InstallAccountTariff();
        InstallServiceTariff();
        InstallLookups();
    }
};

}  // namespace pt::service::testing
