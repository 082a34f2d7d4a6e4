// The embedded exchange's defaults, the whole of them in one place: what a fresh exchange
// holds before a program or a scenario changes anything. Keys() reports them.
#include "src/base/cp1251_literal.h"
#include "tools/pt-host/exchange/exchange_state.h"

namespace pt::host {

namespace {

// Builds the state a fresh exchange starts from. DefaultState fills the calls, channels, host
// values and numbering, and takes the account, prices and word lists from DefaultTariff. The
// EmbeddedExchange constructor copies the result into its own state, and Keys() reads the same
// values back by making a new exchange. Texts are written as Windows-1251 literals because the
// state keeps them in that encoding.
constexpr std::int64_t kUnit = 10000;  // 1.00 in 1/10000 currency units
constexpr std::int32_t kOrderService = 12;
constexpr std::int32_t kAutomaticService = 11;

std::string W(std::string_view cp1251) { return std::string(cp1251); }

// Sets the channel and number alone; the other fields keep the initial values CallState gives
// them.
CallState DefaultCall(std::int32_t channel, std::string_view number) {
    CallState call;
    call.channel = channel;
    call.number = number;
    return call;
}

void DefaultChannels(ExchangeState& s) {
    // Call A comes in on an SLM line, call B goes out on one; 12 and 15 are trunk lines.
    s.channels[7] = {W("Линия 7"_w1251), W("СЛМ"_w1251), W("входящ"_w1251), ""};
    s.channels[9] = {W("Линия 9"_w1251), W("СЛМ"_w1251), W("исход"_w1251), ""};
    s.channels[12] = {W("Транк 12"_w1251), W("МГЛ"_w1251), W("исход"_w1251), "8"};
    s.channels[15] = {W("Транк 15"_w1251), W("ПА"_w1251), W("входящ"_w1251), "8"};
}

void DefaultHostValues(ExchangeState& s) {
    // An id left out of this map reads as "none" through the host_value keys, which is different
    // from an id held with value 0 or -1.
    s.host_values = {{HR_HOST_VALUE_OPERATOR_ID, 42}, {HR_HOST_VALUE_3, 1}, {HR_HOST_VALUE_4, 0},
                     {HR_HOST_VALUE_WARNING_SECONDS, 30}, {HR_HOST_VALUE_CALL_A, -1},
                     {HR_HOST_VALUE_CALL_B, -1}, {HR_HOST_VALUE_104, 0}, {HR_HOST_VALUE_108, 0},
                     {HR_HOST_VALUE_109, 0}};
}

Tariff DefaultTariff() {
    Tariff t;
    t.account.balance = 1000 * kUnit;
    t.account.credit = 0;
    t.account.currency = 1;
    // Type 0 reads as "debit" and access 2 as "active" under the account keys.
    t.account.type = 0;
    t.account.access = 2;
    t.rate_interval = 60;
    // Prices are in 1/10000 units, so 15000 is 1.50 and 10000 is 1.00 per interval.
    t.called_price = {{kOrderService, 15000}, {kAutomaticService, 10000}};
    t.caller_price = {{kOrderService, 0}, {kAutomaticService, 0}};
    t.notes["WAKE"] = {1001, W("Побудка"_w1251), 10 * kUnit};
    t.notes["INFO"] = {1001, W("Справка"_w1251), 5 * kUnit};
    t.notes["URG"] = {1002, W("^Срочно"_w1251), 3 * kUnit};
    t.identify_zone = 2;
    t.currencies = {{1, W("Рубль"_w1251)}, {2, W("Доллар"_w1251)}, {3, W("Евро"_w1251)}};
    t.zones = {{2, W("Москва"_w1251)}, {5, W("Тверь"_w1251)}};
    // The empty prefix is the entry for every number; the keys show it as "number_kind.*".
    t.number_kinds = {{"", {1, W("местный"_w1251)}},
                      {"8", {2, W("междугородный"_w1251)}},
                      {"810", {3, W("международный"_w1251)}}};
    t.conversions = {{"8", {"8", "8", "+7"}}};
    t.error_texts = {{1, W("Ошибка тарификации"_w1251)},
                     {2, W("Нет доступа к счету"_w1251)},
                     {3, W("Недостаточно средств на счете"_w1251)},
                     {4, W("Неверный запрос к тарификатору"_w1251)},
                     {5, W("Услуга не найдена"_w1251)},
                     {6, W("Услуга в другом состоянии"_w1251)}};
    t.next_service_id = 501;
    return t;
}

}  // namespace

ExchangeState DefaultState() {
    ExchangeState s;
    s.call_a = DefaultCall(7, "1234567");
    s.call_b = DefaultCall(9, "5551");
    s.call_b.clear_code = 16;
    DefaultChannels(s);
    DefaultHostValues(s);
    s.local_number = "7770001";
    s.input_zone = 2;
    // NewHostBlank puts the base above bit 32 of the tariff key: order 1001 in base 1 gives
    // 4294967296 + 1001 = 4294968297.
    s.key_base = 1;
    s.next_order_number = 1001;
    s.tariff = DefaultTariff();
    return s;
}

}  // namespace pt::host
