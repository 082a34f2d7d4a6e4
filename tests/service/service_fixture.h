// The service blank driven through the exports, with the scripted test host playing the
// exchange: calls A and B, the blank's connection and session, host values, channel
// descriptions and the tariff subsystem, all from plain members a test changes at will
// (tests/host/scripted_exchange.h).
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
#include "tests/host/scripted_exchange.h"
#include "tests/host/test_host.h"

namespace pt::service::testing {

using pt::testing::FakeCall;
using pt::testing::FakeTariff;
using pt::testing::Message;
using pt::testing::Reply;
using pt::testing::ScriptedExchange;
using pt::testing::TariffCall;
using pt::testing::TestHost;

// 15 March 2024 10:10:30.
inline const double kNow = base::EncodeDateTime({2024, 3, 15, 10, 10, 30, 0});

inline constexpr pt_handle kHostHandle = ScriptedExchange::kHostHandle;
inline constexpr pt_handle kSession = 0x0000'5E55;
inline constexpr pt_handle kCallA = ScriptedExchange::kCallA;
inline constexpr pt_handle kCallB = ScriptedExchange::kCallB;
inline constexpr pt_handle kConnection = ScriptedExchange::kConnection;
inline constexpr std::int32_t kKeyId = ScriptedExchange::kKeyId;
inline constexpr std::int32_t kKeyBase = ScriptedExchange::kKeyBase;
// The key the host knows its blank by (kKeyId in base kKeyBase).
inline constexpr std::int64_t kBlankKey = ScriptedExchange::kBlankKey;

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

class ServiceTest : public ::testing::Test, public ScriptedExchange {
protected:
    void SetUp() override {
        platform::SetTestNow(kNow);
        call_a.handle = kCallA;
        call_a.number = "1234";
        call_b.handle = kCallB;
        call_b.number = "5551";
        host_values[HR_HOST_VALUE_OPERATOR_ID] = operator_id;
        InstallOn(host);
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

    ServiceFormClass form_class;
    TestHost host;
};

}  // namespace pt::service::testing
