// What the embedded exchange and its tariff subsystem remember between requests: the calls,
// the connection, the operator's session, the channels, the host's blanks and values, and
// the tariff side (account, prices, notes, services). Texts are kept as they travel, in
// Windows-1251; the key table converts them to and from UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "include/pt_plugin.h"

namespace pt::host {

// Size of a dial address entry as the host keeps one per call.
inline constexpr std::size_t kDialEntrySize = 401;

struct CallState {
    pt_handle handle = 0;
    bool present = false;  // the exchange holds the call and names it to the blank
    std::uint8_t state = 0;  // 0 idle, 1 arrived (ringing), 2 connected
    std::int32_t code = 1;   // while the call is up
    std::int32_t clear_code = 0;  // the code the call gets when it is cleared
    std::uint8_t kind = 0;
    bool flag = false;
    std::int32_t channel = -1;
    std::string number;
    std::string caller_number;
    std::string text;
    std::string info;
    std::int32_t value0B = -1;
    std::int32_t value13 = -1;
    std::int32_t value14 = -1;  // last value the plug-in set
    std::int32_t value18 = -1;
    std::int32_t value1D = -1;
    std::int32_t value23 = -1;
    double time = 0;
    std::optional<std::array<std::uint8_t, kDialEntrySize>> dial_entry;
    std::int32_t counter1 = 0, counter2 = 0;
    std::int64_t counter3 = 0, counter4 = 0;
    bool taken = false;     // the operator session took it
    int stops = 0;          // HR_CALL_STOP received
    int releases = 0;       // HR_CALL_RELEASE received
    int state_notices = 0;  // HR_CALL_NOTIFY_STATE received
};

struct ConnectionState {
    pt_handle handle = 0x0000'0C0E;
    bool present = false;
    std::int32_t state = 0;
    std::int32_t time_warning = 0;
    int releases = 0;
};

struct ChannelInfo {
    std::string name;
    std::string line_type;
    std::string direction;
    std::string route;  // number prefix the channel reaches (HR_GET_NUMBER_CHANNELS); empty: any
};

struct HostBlankState {
    pt_handle handle = 0;
    std::int32_t order_number = 0;
    double order_time = 0;
    double stamp = 0;
    std::int64_t tariff_key = -1;
    std::string saved_text;
    std::string display_text;
    std::string status = "open";  // open, executed, archived, annulled, deferred
    int saves = 0;
    std::int32_t payment_code = 0;
    std::int32_t blank_value = 0;
    pt_handle duplicate_of = 0;
};

struct SessionState {
    pt_handle handle = 0x0000'5E55;
    int bracket_depth = 0;
    std::vector<pt_handle> open_queue;
    int releases = 0;
};

struct Note {
    std::uint16_t group = 0;
    std::string descriptor;
    std::int64_t price = 0;  // 1/10000 currency units
};

struct Account {
    std::int64_t balance = 0;  // 1/10000 currency units
    std::int64_t credit = 0;
    std::int32_t currency = 1;
    std::int32_t type = 0;    // 0 debit, 1 credit, 2 unlimited
    std::int32_t access = 2;  // 0 none, 1 view only, 2 active
    bool has_last_service = false;
    std::int32_t last_service_type = 0;
    double last_service_time = 0;
    std::int64_t last_service_payment = 0;
    std::int32_t last_service_currency = 0;
};

struct TariffService {
    std::int32_t id = 0;
    std::int32_t mode = 0;
    std::int32_t service_type = 0;
    std::int32_t channel = -1;
    std::string number;
    std::string notes;
    int state = 1;  // 1 opened, 2 started, 3 closed
    std::int64_t charged = 0;
    bool unpaid = false;  // the last charge found the account short
    std::int32_t last_duration = 0;
    std::int32_t completion_code = 0;
};

struct Tariff {
    Account account;
    std::int32_t rate_interval = 60;
    std::map<std::int32_t, std::int64_t> called_price;  // per interval, by service type
    std::map<std::int32_t, std::int64_t> caller_price;  // mode 2 (the caller's side)
    std::map<std::string, Note> notes;                   // the catalogue, by code
    std::optional<std::int32_t> limit;                   // nullopt: what the money pays for
    std::int32_t identify_zone = 2;
    bool refuse_without_money = false;  // false: rated with a negative allowance
    std::map<std::int32_t, std::string> currencies;
    std::map<std::int32_t, std::string> zones;
    std::map<std::string, std::pair<std::int32_t, std::string>> number_kinds;  // by prefix
    std::map<std::string, std::array<std::string, 3>> conversions;            // prefix -> forms 1..3
    std::map<std::int32_t, std::string> error_texts;
    std::map<std::int32_t, TariffService> services;
    std::int32_t next_service_id = 501;
    std::map<std::int64_t, std::int32_t> last_code;  // by tariff key
};

struct ExchangeState {
    CallState call_a;
    CallState call_b;
    pt_handle next_call_handle_a = 0x0000'0CA1;
    pt_handle next_call_handle_b = 0x0000'0CB1;
    ConnectionState connection;
    SessionState session;
    std::map<std::int32_t, ChannelInfo> channels;
    std::map<std::int32_t, std::int32_t> host_values;
    std::map<pt_handle, HostBlankState> blanks;
    pt_handle next_blank_handle = 0x0000'0B01;
    std::int32_t next_order_number = 1001;
    std::int32_t key_base = 1;
    std::string local_number;
    std::optional<std::int32_t> input_zone;
    std::int32_t raise_lock = 0;
    bool form_shown = false;
    std::optional<double> fixed_now;  // nullopt: the system clock
    std::function<double()> clock;     // set by the program; wins over both
    std::function<std::optional<std::string>(pt_handle)> save_hook;
    Tariff tariff;

    double Now() const;
    CallState* CallOf(pt_handle handle);
    CallState* CallOf(char letter);
    HostBlankState* BlankOf(pt_handle handle);
};

// The state of a fresh exchange: every documented default.
ExchangeState DefaultState();

}  // namespace pt::host
