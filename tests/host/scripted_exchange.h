// The exchange and its tariff subsystem as a scripted host plays them around one blank:
// calls A and B, the blank's connection, host values, channel descriptions and the tariff
// sub-requests, all answered from plain members a test changes at will. It installs its
// handlers on a TestHost (tests/host/test_host.h) and knows nothing else, so the same
// exchange serves the in-process suites (tests/service/service_fixture.h) and the suite
// that drives the built DLL by path (tests/dll/).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "include/pt_plugin.h"
#include "src/base/cp1251_literal.h"
#include "src/base/record_view.h"
#include "src/plugin/dial_address.h"
#include "src/plugin/rmt_call.h"
#include "tests/host/test_host.h"

namespace pt::testing {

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

class ScriptedExchange {
public:
    static constexpr pt_handle kHostHandle = 0x0000'0B01;  // the host's blank
    static constexpr pt_handle kCallA = 0x0000'0CA1;
    static constexpr pt_handle kCallB = 0x0000'0CB1;
    static constexpr pt_handle kConnection = 0x0000'0C0E;
    static constexpr std::int32_t kKeyId = 0x0001'2345;
    static constexpr std::int32_t kKeyBase = 3;
    // The key the host knows its blank by (kKeyId in base kKeyBase).
    static constexpr std::int64_t kBlankKey =
        std::int64_t(std::uint64_t(std::uint32_t(kKeyId)) | (std::uint64_t(std::uint32_t(kKeyBase)) << 32));

    ScriptedExchange() = default;
    ScriptedExchange(const ScriptedExchange&) = delete;
    ScriptedExchange& operator=(const ScriptedExchange&) = delete;

    // Answers the exchange's and the tariff subsystem's requests on `host` from the members
    // below; the exchange must outlive the host's handlers.
    void InstallOn(TestHost& host);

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

private:
    FakeCall* CallOf(pt_handle handle);
    void InstallCalls(TestHost& host);
    void InstallBlankRequests(TestHost& host);
    void InstallHostValues(TestHost& host);
    void InstallAccountTariff(TestHost& host);
    void InstallServiceTariff(TestHost& host);
    void InstallLookups(TestHost& host);
};

}  // namespace pt::testing
