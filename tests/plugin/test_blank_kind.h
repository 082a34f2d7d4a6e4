// A small blank kind and blank form for driving the plug-in frame through its exports:
// every operation the frame calls is recorded, and a test scripts failures. A fixture
// registers them, plays the host with the scripted test host and restores the descriptor.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/record_view.h"
#include "src/plugin/blank_class.h"
#include "src/plugin/message_record.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/plugin_blank.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/plugin/shared_form.h"
#include "tests/host/test_host.h"
#include "tests/plugin/frame_log_capture.h"

namespace pt::plugin::testing {

class TestBlank;

// What the test kind does and what it saw.
struct KindScript {
    // Class-level answers.
    std::int32_t payment_type = 42;
    std::int32_t payment_code_count = 2;  // codes 5200, 5201, ...
    std::string macro_help = "%ONE  first\r\n%TWO  second";
    std::int32_t type_option = 7;
    bool throw_in_type_name = false;
    bool throw_in_class_query = false;  // macro help, type option, payment codes, DescribeData

    // Blank behaviour.
    bool create_returns_nil = false;
    bool throw_in_create = false;
    bool load_fails = false;
    bool throw_in_load = false;
    bool throw_in_on_created = false;
    bool throw_in_expand = false;
    bool throw_in_blank_message = false;
    std::function<void(TestBlank&)> on_created;  // runs inside OnCreated

    // What happened.
    int constructed = 0;
    int destroyed = 0;
    std::vector<std::string> destroyed_data;  // LoadedData of each blank freed, in order
    std::vector<std::uint8_t> described;      // the data DescribeData was given
    int Live() const { return constructed - destroyed; }
};

// Blank message the test blank handles: answers Done 1, code 0 and writes 0x1234 at 9.
inline constexpr std::int32_t kTestBlankMessage = PM_IS_AVAILABLE;

class TestBlank : public tPluginBlank {
public:
    TestBlank(KindScript& script, pt_handle handle, pt_handle session, std::int32_t key_low, std::int32_t key_high)
        : tPluginBlank(handle), Script(script), Session(session), KeyLow(key_low), KeyHigh(key_high),
          KeyAtCreation{key_low, key_high} {
        ++Script.constructed;
    }
    ~TestBlank() override {
        ++Script.destroyed;
        Script.destroyed_data.push_back(LoadedData);
    }

    bool LoadData(std::span<const std::uint8_t> data, std::int32_t* result_code) override {
        if (Script.throw_in_load) throw std::runtime_error("load failed");
        LoadedData.assign(data.begin(), data.end());
        SetResult(result_code, RC_OK);
        return !Script.load_fails;
    }
    void OnCreated(bool restored) override {
        Restored = restored;
        if (Script.throw_in_on_created) throw std::runtime_error("OnCreated failed");
        if (Script.on_created) Script.on_created(*this);
    }
    // Writes the loaded data as a text value (tMacroValue: kind, room, bytes), cut to the room.
    std::string ExpandMacro(std::int32_t argument, const std::string& name, const base::RecordView* value,
                            std::string_view format) override {
        if (Script.throw_in_expand) throw std::runtime_error("bad format");
        LastMacroArgument = argument;
        LastMacroName = name;
        LastMacroFormat = std::string(format);
        if (value) {
            const std::size_t room = std::min<std::size_t>(value->U16(1), value->Size() - 3);
            const std::size_t n = std::min(room, LoadedData.size());
            value->SetU8(0, PM_MACRO_KIND_TEXT);
            value->SetU16(1, std::uint16_t(n));
            for (std::size_t i = 0; i < n; ++i) value->SetU8(3 + i, std::uint8_t(LoadedData[i]));
        }
        return LoadedData;
    }
    void SetTariffKeyCache(std::int32_t key_low, std::int32_t key_high) override {
        KeyLow = key_low;
        KeyHigh = key_high;
    }
    bool HandleBlankMessage(std::int32_t code, void* record, std::int32_t* result_code) override {
        Messages.push_back(code);
        if (Script.throw_in_blank_message) throw std::runtime_error("blank message failed");
        if (code != kTestBlankMessage) return tPluginBlank::HandleBlankMessage(code, record, result_code);
        if (!CheckRecord(record, 13, result_code)) return false;
        RecordOf(record).SetI32(9, 0x1234);
        return true;
    }

    KindScript& Script;
    pt_handle Session;
    std::int32_t KeyLow;
    std::int32_t KeyHigh;
    std::pair<std::int32_t, std::int32_t> KeyAtCreation;
    std::string LoadedData;
    std::optional<bool> Restored;
    std::int32_t LastMacroArgument = 0;
    std::string LastMacroName;
    std::string LastMacroFormat = "unset";
    std::vector<std::int32_t> Messages;
};

class TestBlankClass : public tBlankClass {
public:
    explicit TestBlankClass(KindScript& script) : Script(script) {}

    std::int32_t GetPaymentTypeId() const override { return Script.payment_type; }
    const char* GetTypeName() const override {
        if (Script.throw_in_type_name) throw std::runtime_error("no name today");
        return "Тестовый"_w1251.data();
    }
    bool GetPaymentCodes(std::span<std::int32_t> codes, std::int32_t& count) const override {
        Query();
        const auto n = std::size_t(Script.payment_code_count);
        for (std::size_t i = 0; i < std::min(n, codes.size()); ++i)
            codes[i] = PaymentCodeOf(Script.payment_type) + std::int32_t(i);
        count = Script.payment_code_count;
        return codes.size() >= n;
    }
    std::string GetMacroHelp(std::int32_t argument) const override {
        Query();
        return Script.macro_help + (argument ? "#" + std::to_string(argument) : "");
    }
    std::int32_t GetTypeOption() const override {
        Query();
        return Script.type_option;
    }
    std::string DescribeData(std::span<const std::uint8_t> data) const override {
        Query();
        Script.described.assign(data.begin(), data.end());
        return "described:" + std::string(data.begin(), data.end());
    }
    std::unique_ptr<tPluginBlank> Create(pt_handle handle, pt_handle session_handle, std::int32_t key_low,
                                         std::int32_t key_high) const override {
        if (Script.throw_in_create) throw std::runtime_error("cannot create");
        if (Script.create_returns_nil) return nullptr;
        return std::make_unique<TestBlank>(Script, handle, session_handle, key_low, key_high);
    }

private:
    void Query() const {
        if (Script.throw_in_class_query) throw std::runtime_error("class query failed");
    }
    KindScript& Script;
};

// What the test form does and what it saw.
struct FormScript {
    bool throw_on_show = false;
    bool throw_on_hide = false;
    bool throw_on_origin = false;
    bool create_returns_nil = false;
    pt_handle window = 0x0000'F00D;
    tScreenPoint origin{120, -45};

    int created = 0;
    int destroyed = 0;
    int hides = 0;
    std::vector<std::optional<std::string>> shown;  // texts ShowBlankRecord got, nullopt for none
};

class TestForm : public tSharedForm {
public:
    explicit TestForm(FormScript& script) : Script(script) { ++Script.created; }
    ~TestForm() override { ++Script.destroyed; }

    void ShowBlankRecord(std::optional<std::string_view> text) override {
        if (Script.throw_on_show) throw std::runtime_error("cannot show");
        Script.shown.push_back(text ? std::optional<std::string>(std::string(*text)) : std::nullopt);
    }
    void Hide() override {
        if (Script.throw_on_hide) throw std::runtime_error("cannot hide");
        ++Script.hides;
    }
    tScreenPoint GetContentOrigin() override {
        if (Script.throw_on_origin) throw std::runtime_error("no origin");
        return Script.origin;
    }
    pt_handle GetWindowHandle() override { return Script.window; }

    FormScript& Script;
};

class TestFormClass : public tFormClass {
public:
    explicit TestFormClass(FormScript& script) : Script(script) {}
    std::unique_ptr<tSharedForm> Create() const override {
        if (Script.create_returns_nil) return nullptr;
        return std::make_unique<TestForm>(Script);
    }
    FormScript& Script;
};

// Registers the test kind (and, with `with_form`, the test form) for one test, plays the
// host, and leaves the descriptor as a module without a blank kind has it. The log goes to
// a temporary host folder.
class FrameTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (host.Initialized()) host.Finalize();
        RegisterPlugin(nullptr, nullptr, nullptr, nullptr, nullptr);
        PluginDescriptor.HostCallback = nullptr;
    }

    void Register(bool with_form = true) {
        RegisterPlugin(&blank_class, with_form ? &form_class : nullptr, nullptr, nullptr, nullptr);
    }
    // Registers and initialises; the test fails when the start does.
    void Start(bool with_form = true) {
        Register(with_form);
        const auto init = host.Initialize();
        ASSERT_TRUE(init.result);
        ASSERT_EQ(init.code, RC_OK);
    }

    // A PM_CREATE_BLANK record for a new blank (no stored data).
    static pt::testing::Message CreateRecord(pt_handle host_handle = 0x100, pt_handle session = 0x200,
                                             std::int32_t key_low = 5, std::int32_t key_high = 1) {
        pt::testing::Message m(37);
        m.U32(9, host_handle).U32(13, session).I32(17, key_low).I32(21, key_high);
        return m;
    }
    // Creates a blank through the exports and answers its reference (0 on failure).
    pt_handle CreateBlank(const pt::testing::Message& record) {
        const auto reply = host.Send(0, PM_CREATE_BLANK, record);
        return reply.result ? reply.record.View().U32(33) : 0;
    }
    pt_handle CreateBlank() { return CreateBlank(CreateRecord()); }

    static TestBlank* BlankOf(pt_handle reference) {
        tObjectManager* manager = GetObjectManager();
        return manager ? dynamic_cast<TestBlank*>(manager->FindObject(reference)) : nullptr;
    }
    static std::size_t Registered() {
        tObjectManager* manager = GetObjectManager();
        return manager ? manager->Count() : 0;
    }

    LogCapture log{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    KindScript kind;
    FormScript form;
    TestBlankClass blank_class{kind};
    TestFormClass form_class{form};
    pt::testing::TestHost host;
};

}  // namespace pt::plugin::testing
