/*
 * Drives the real plug-in through whole orders: its requests go to the embedded exchange, while
 * the test's own steps reach it as messages sent through the host. SetUp must finish first, since
 * it joins the clock, the answers and the plug-in before asking for a host blank. Two handles are
 * shared after that: host_blank names the order in the exchange, reference the plug-in's blank for
 * it. The short senders all address reference, so a test assigns it from CreateBlank or calls
 * TakeAndExecute before using them.
 */
#include "tests/pt_host/exchange/exchange_fixture.h"

#include "src/forms/service_mtf_form.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/service/service_mtf.h"

namespace pt::host::testing {

// SetUp registers one handler per entry, so a request code left out here does not reach the
// exchange through this fixture.
std::vector<std::int32_t> AllRequestCodes() {
    return {HR_FORWARD_KEY, HR_GET_RAISE_LOCK, HR_GET_CURRENT_SESSION, HR_GET_CHANNEL_INFO, HR_GET_HOST_VALUE,
            HR_FORM_SHOWN, HR_FORM_HIDDEN, HR_BLANK_PAYMENT_CODE, HR_BLANK_VALUE,
            HR_SESSION_RELEASE, HR_SESSION_GET_CALL, HR_SESSION_TAKE_CALL, HR_SESSION_BEGIN, HR_SESSION_END,
            HR_SESSION_TO_OPEN_QUEUE, HR_SESSION_ATTACH_CALL, HR_GET_NUMBER_CHANNELS, HR_SESSION_GET_ACTIVE_CALL,
            HR_CALL_GET_CODE, HR_CALL_GET_STATE, HR_CALL_GET_KIND, HR_CALL_GET_LETTER, HR_CALL_GET_VALUE_0B,
            HR_CALL_GET_TIME, HR_CALL_GET_CHANNEL, HR_CALL_GET_NUMBER, HR_CALL_GET_VALUE_13, HR_CALL_SET_VALUE_14,
            HR_CALL_GET_DIAL_ENTRY, HR_CALL_SET_DIAL_ENTRY, HR_CALL_SET_VALUE_18, HR_CALL_GET_FLAG,
            HR_CALL_NOTIFY_STATE, HR_CALL_SET_VALUE_1D, HR_CALL_STOP, HR_CALL_RELEASE, HR_CALL_GET_TEXT,
            HR_CALL_GET_VALUE_23, HR_CALL_GET_CALLER_NUMBER, HR_CALL_GET_COUNTERS, HR_CALL_GET_INFO,
            HR_GET_ORDER_NUMBER, HR_GET_ORDER_TIME, HR_SAVE_BLANK, HR_GET_BLANK_DATA, HR_SET_DISPLAY_TEXT,
            HR_GET_BLANK_CALL, HR_GET_BLANK_CONN, HR_ARCHIVE_BLANK, HR_ANNUL_BLANK, HR_DEFER_BLANK,
            HR_DUPLICATE_BLANK, HR_EXECUTE_BLANK, HR_GET_TARIFF_ERROR, HR_GET_INPUT_ZONE_ID, HR_GET_LOCAL_NUMBER,
            HR_GET_BLANK_STAMP, HR_GET_TARIFF_KEY, HR_CONN_GET_STATE, HR_CONN_SET_TIME_WARNING, HR_CONN_RELEASE,
            HR_TARIFF_REQUEST, HR_GET_TARIFF_ERROR_TEXT};
}

void ExchangeOrder::SetUp() {
    platform::SetTestNow(kNow);
    // The exchange reads the same test clock, so one SetTestNow moves both sides together.
    exchange.SetClock([] { return platform::Now(); });
    // The test host answers every request through the exchange, as pt-host's host does.
    for (std::int32_t code : AllRequestCodes())
        host.On(code, [this, code](pt_handle handle, const base::RecordView& record, std::int32_t& result) {
            // The code is captured by value because the loop variable is gone by the time a
            // request arrives.
            return exchange.Answer(8, handle, code, record.Data(), &result);
        });
    service::RegisterServicePlugin(&forms::ServiceMTFFormClass());
    // A failure here leaves SetUp at once with host_blank still 0. GoogleTest then skips the test
    // body but still runs TearDown, which is why that checks Initialized first.
    ASSERT_TRUE(host.Initialize().result);
    host_blank = exchange.NewHostBlank();
}

void ExchangeOrder::TearDown() {
    if (host.Initialized()) host.Finalize();
    // The registration, the callback and the test clock outlive the fixture object, so they are
    // reset here for the next test.
    plugin::RegisterPlugin(nullptr, nullptr, nullptr, nullptr, nullptr);
    plugin::PluginDescriptor.HostCallback = nullptr;
    platform::UseSystemClock();
}

std::string ExchangeOrder::Get(std::string_view key) const {
    // An unknown key becomes readable text, so a test can also assert that a key does not exist
    // yet.
    return exchange.Get(key).value_or("<unknown key " + std::string(key) + ">");
}

void ExchangeOrder::Set(std::string_view key, std::string_view value) {
    std::string error;
    ASSERT_TRUE(exchange.Set(key, value, error)) << error;
}

pt_handle ExchangeOrder::CreateBlank(pt_handle host_handle, std::string_view record_text) {
    // 9 host handle, 13 session, 17/21 key halves, 25/29 stored data (length, offset), 33 reference.
    constexpr std::size_t kDataOffset = 37;
    const std::int64_t key = host_handle ? exchange.TariffKeyOf(host_handle) : -1;
    Message m(kDataOffset + record_text.size());
    m.U32(9, host_handle).U32(13, exchange.SessionHandle());
    // The 64-bit key travels as two halves, low first: 0x0000000200000005 puts 5 at 17 and 2 at
    // 21. Without a host blank both halves are -1.
    m.I32(17, std::int32_t(key & 0xFFFFFFFF)).I32(21, host_handle ? std::int32_t(key >> 32) : -1);
    if (!record_text.empty())
        m.I32(25, std::int32_t(record_text.size())).I32(29, std::int32_t(kDataOffset)).Raw(kDataOffset, record_text);
    const Reply reply = host.Send(0, PM_CREATE_BLANK, m);
    EXPECT_TRUE(reply.result) << "PM_CREATE_BLANK code " << reply.code;
    return reply.record.View().U32(33);
}

std::string ExchangeOrder::BlankText(pt_handle blank) {
    constexpr std::int32_t kRoom = 65536;
    Message m(13 + std::size_t(kRoom));
    m.I32(9, kRoom);
    const Reply reply = host.Send(blank, PM_GET_BLANK_DATA, m);
    // Field 9 carries the room on the way in and the text length on the way back, so it is checked
    // against kRoom before any bytes are read.
    const std::int32_t length = reply.record.View().I32(9);
    if (!reply.result || length <= 0 || length > kRoom) return {};
    const auto bytes = reply.record.View().Bytes(13, std::size_t(length));
    return std::string(bytes.begin(), bytes.end());
}

std::string ExchangeOrder::TypedOrder(std::string_view extra_lines) {
    // Typed by the operator on a blank of its own, which the host then drops.
    const pt_handle typed = CreateBlank(exchange.NewHostBlank(), {});
    std::string text = BlankText(typed) + std::string(extra_lines);
    EXPECT_TRUE(host.Send(typed, PM_DESTROY_OBJECT).result);
    return text;
}

Reply ExchangeOrder::Blank(std::int32_t code) {
    Message m(13);
    return host.Send(reference, code, m);
}

Reply ExchangeOrder::BlankInt(std::int32_t code, std::uint32_t value) {
    Message m(17);
    m.U32(9, value);
    return host.Send(reference, code, m);
}

bool ExchangeOrder::Ask(std::int32_t code) {
    const Reply reply = Blank(code);
    EXPECT_TRUE(reply.result) << std::hex << code << " code " << std::dec << reply.code;
    return reply.record.View().I32(9) != 0;
}

void ExchangeOrder::SetTalkDuration(std::int32_t seconds) {
    Message m(25);
    // The value's length, 4, and its offset, 21, precede the value itself, which fills the last
    // four of the 25 bytes.
    m.I32(9, PM_PROP_TALK_DURATION).I32(13, 4).I32(17, 21).I32(21, seconds);
    EXPECT_TRUE(host.Send(reference, PM_SET_PROPERTY, m).result);
}

void ExchangeOrder::Tick(std::int32_t talk_seconds) {
    // Time counts from kNow in days, not from the previous tick: Tick(61) after Tick(1) stands at
    // 61 seconds, not 62.
    platform::SetTestNow(kNow + talk_seconds / 86400.0);
    SetTalkDuration(talk_seconds);
    EXPECT_TRUE(host.Send(reference, PM_TICK).result);
}

std::vector<std::int32_t> ExchangeOrder::SubRequests() const {
    std::vector<std::int32_t> subs;
    for (const auto& request : host.RequestsOf(HR_TARIFF_REQUEST)) subs.push_back(request.View().I32(13 + 4));
    return subs;
}

void ExchangeOrder::TakeAndExecute(std::string_view notes) {
    const std::string stored = TypedOrder("destPhones=5551\r\nServNotes=" + std::string(notes) + "\r\n");
    ASSERT_TRUE(exchange.StoreText(host_blank, stored));
    // Drops the requests made while typing the order, so CountOf and SubRequests cover only what
    // follows.
    host.ClearRecords();
    reference = CreateBlank(host_blank, stored);
    ASSERT_NE(reference, 0u);
    // Shown to the operator: taken into service, its account looked at.
    Message show(13);
    EXPECT_TRUE(host.Send(reference, PM_SHOW_BLANK, show).result);

    exchange.CallArrives('A', "1234567");
    exchange.CallAnswered('A');
    BlankInt(PM_CALL_ATTACHED, exchange.CallHandle('A'));

    exchange.SetConnectionState(1);
    exchange.CallArrives('B', "5551");
    BlankInt(PM_CALL_ATTACHED, exchange.CallHandle('B'));
    exchange.CallAnswered('B');
    // The reply is not checked, because some tests expect the connection to be refused here.
    BlankInt(PM_CALL_CONNECTED, exchange.CallHandle('B'));
    EXPECT_TRUE(host.Send(reference, PM_EVENT_21).result);
    EXPECT_TRUE(host.Send(reference, PM_EVENT_25).result);
}

}  // namespace pt::host::testing
