// A test blank kind that stores its record text as a blank kind does (SaveData and LoadData
// carry SaveToText and LoadFromText), and a fixture that registers it, so that the record
// text and the macros are seen through the exports as a host sees them. The clock is frozen
// at 10 August 2005 14:30:27.500.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "src/base/date_time.h"
#include "src/platform/clock.h"
#include "tests/blank/test_blank_kind.h"

namespace pt::blank::testing {

class TextBlank : public TestBlank {
public:
    using TestBlank::TestBlank;

    bool SaveData(std::span<std::uint8_t> buffer, std::int32_t& length, std::int32_t*) override {
        const std::string text = SaveToText();
        const bool fits = !buffer.empty() && text.size() <= std::size_t(std::max(length, 0));
        length = std::int32_t(text.size());
        if (fits) std::memcpy(buffer.data(), text.data(), text.size());
        return fits;
    }
    bool LoadData(std::span<const std::uint8_t> data, std::int32_t* result_code) override {
        TestBlank::LoadData(data, result_code);
        if (!data.empty()) LoadFromText(std::string(data.begin(), data.end()));
        return true;
    }
};

class TextBlankKind : public TestBlankKind {
public:
    std::unique_ptr<plugin::tPluginBlank> Create(pt_handle handle, pt_handle session_handle, std::int32_t key_low,
                                                 std::int32_t key_high) const override {
        return std::make_unique<TextBlank>(*this, handle, session_handle, key_low, key_high);
    }
};

class TextBlankTest : public BlankTest {
protected:
    void SetUp() override {
        now = base::EncodeDateTime({2005, 8, 10, 14, 30, 27, 500});
        platform::SetTestNow(now);
        // The base fixture starts the plug-in with its own kind; restart it with this one.
        BlankTest::SetUp();
        host.Finalize();
        plugin::RegisterPlugin(&text_kind, &form_class, nullptr, nullptr, nullptr);
        ASSERT_TRUE(host.Initialize().result);
    }
    void TearDown() override {
        BlankTest::TearDown();
        platform::UseSystemClock();
    }

    std::unique_ptr<TextBlank> MakeTextBlank(pt_handle host_handle = 0) {
        return std::unique_ptr<TextBlank>(
            static_cast<TextBlank*>(text_kind.Create(host_handle, kSession, 5, 1).release()));
    }
    static TextBlank* TextBlankOf(pt_handle reference) {
        plugin::tObjectManager* manager = plugin::GetObjectManager();
        return manager ? dynamic_cast<TextBlank*>(manager->FindObject(reference)) : nullptr;
    }

    // PM_CREATE_BLANK with stored record text.
    pt::testing::Reply CreateFromText(const std::string& text) {
        constexpr std::size_t kDataOffset = 37;
        Message m(kDataOffset + text.size());
        m.U32(9, kHostHandle).U32(13, kSession).I32(17, 5).I32(21, 1);
        m.I32(25, std::int32_t(text.size())).I32(29, text.empty() ? 0 : std::int32_t(kDataOffset));
        m.Raw(kDataOffset, text);
        return host.Send(0, PM_CREATE_BLANK, m);
    }

    static double At(int y, int m, int d, int h, int n, int s, int ms = 0) {
        return base::EncodeDateTime({y, m, d, h, n, s, ms});
    }

    double now = 0;
    TextBlankKind text_kind;
};

}  // namespace pt::blank::testing
