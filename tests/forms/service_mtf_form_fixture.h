// The service blank's exchange (tests/service/service_fixture.h) with the real service form
// registered: PT_Initialize makes TfmServiceMTF, blanks are made and shown through the
// exports, and the operator works the form through an Automation on its own application.
// The screen is 1280 x 1024 at 96 DPI, the clock stands at kNow, the host gives every blank
// the order number and taking time below and answers HR_GET_NUMBER_CHANNELS from
// `number_channels`.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "include/pt_plugin.h"
#include "src/base/cp1251_literal.h"
#include "src/base/date_time.h"
#include "src/base/record_view.h"
#include "src/forms/screen_font_rule.h"
#include "src/forms/service_mtf_form.h"
#include "src/platform/screen.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/support/message_table.h"
#include "src/support/translation_file.h"
#include "src/ui/automation.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"
#include "src/ui/label.h"
#include "src/ui/list_box.h"
#include "src/ui/masked_edit.h"
#include "src/ui/memo.h"
#include "tests/service/service_fixture.h"

namespace pt::forms::test {

using service::testing::kNow;
using service::testing::kSession;
using pt::testing::Message;
using pt::testing::Reply;
using pt::testing::Request;

inline constexpr double kMinute = 1.0 / 1440.0;

// What the host answers to HR_GET_NUMBER_CHANNELS: the channels, written from the array
// offset the request gave (or `offset` when set) for as far as the record reaches, and the
// count it claims (their number unless `count` is set). Unanswered when `answers` is false.
struct NumberChannels {
    bool answers = true;
    std::vector<std::int32_t> channels;
    std::optional<std::int32_t> count;
    std::optional<std::int32_t> offset;
};

class ServiceFormTest : public service::testing::ServiceTest {
protected:
    // Taken at 09:40 on the day of kNow; 1234 is its number.
    static constexpr std::int32_t kOrderNumber = 1234;
    static inline const double kOrderTime = kNow - 30.5 * kMinute;

    void SetUp() override {
        platform::SetScreenMetrics({1280, 1024, 96});
        ForgetStandardDpi();
        ResetTexts();
        AnswerOrder();
        AnswerNumberChannels();
        service::testing::ServiceTest::SetUp();
        ASSERT_NE(dynamic_cast<TfmServiceMTF*>(plugin::PluginDescriptor.SharedForm.get()), nullptr);
    }
    void TearDown() override {
        service::testing::ServiceTest::TearDown();
        ResetTexts();
        platform::SetScreenMetrics({});
        ForgetStandardDpi();
    }

    const plugin::tFormClass* FormClass() const override { return &ServiceMTFFormClass(); }

    static TfmServiceMTF& Form() { return dynamic_cast<TfmServiceMTF&>(*plugin::PluginDescriptor.SharedForm); }
    // The operator at the form (its application: the form and the dialogs it opens).
    static ui::Automation Operator() { return ui::Automation(Form().GetApplication()); }
    // What the operator sees of a component of the form ("" for the form itself).
    static ui::ControlState See(std::string_view control = {}) {
        return Operator().State(control.empty() ? std::string("fmServiceMTF") : "fmServiceMTF." + std::string(control));
    }

    // A live blank made through the exports and shown; its reference.
    pt_handle CreateAndShow(std::string_view record_text = {}) {
        const pt_handle reference = CreateBlank(record_text);
        const Reply reply = ShowBlank(reference);
        EXPECT_TRUE(reply.result) << "PM_SHOW_BLANK code " << reply.code;
        return reference;
    }
    // The blank the form shows, as a service blank.
    static service::tServiceMTF& Shown() {
        auto* blank = dynamic_cast<service::tServiceMTF*>(Form().CurrentBlank());
        EXPECT_NE(blank, nullptr) << "no service blank is shown";
        return *blank;
    }
    // Opens the channel list as the operator does (Alt+Down in the combo box).
    static void DropDownChannels() {
        Operator().Focus("cmbChannel");
        Operator().PressKey(ui::keys::kDown, ui::kAltKey);
    }
    // The requests of `code` recorded so far.
    std::vector<Request> Sent(std::int32_t code) const { return host.RequestsOf(code); }

    std::int32_t order_number = kOrderNumber;
    double order_time = kOrderTime;
    NumberChannels number_channels;

private:
    static void ResetTexts() {
        support::CloseTranslationFile();
        support::SetTranslationFilePath({});
        support::ResetMessageTable();
    }

    void AnswerOrder() {
        host.On(HR_GET_ORDER_NUMBER, [this](pt_handle, const base::RecordView& r) {
            r.SetI32(9, order_number);
            return true;
        });
        host.On(HR_GET_ORDER_TIME, [this](pt_handle, const base::RecordView& r) {
            r.SetF64(9, order_time);
            return true;
        });
    }

    void AnswerNumberChannels() {
        // 82 count in/out, 86 array offset, the array within the record's Size.
        host.On(HR_GET_NUMBER_CHANNELS, [this](pt_handle, const base::RecordView& r) {
            if (!number_channels.answers) return false;
            const std::int32_t offset = number_channels.offset.value_or(r.I32(86));
            r.SetI32(82, number_channels.count.value_or(std::int32_t(number_channels.channels.size())));
            r.SetI32(86, offset);
            for (std::size_t i = 0; i < number_channels.channels.size(); ++i) {
                const std::size_t at = std::size_t(offset) + 4 * i;
                if (offset < 0 || at + 4 > r.Size()) break;
                r.SetI32(at, number_channels.channels[i]);
            }
            return true;
        });
    }
};

}  // namespace pt::forms::test
