// The embedded exchange and tariff subsystem: the workbench's default host side, which needs
// no setup. It answers every request a payment-type module sends through the host callback
// (system, session, call, blank and connection requests, the tariff channel with each of its
// sub-requests, the tariff error text) as the workstation and the tariff subsystem do, and
// keeps its state between requests: calls A and B, the connection, the operator's session and
// open queue, the channels and their line words, the host's blanks, the account, prices,
// notes and the services that open, start, rate and close, debiting the account.
//
// The defaults and every key Set/Get understand are in the table of exchange_defaults.cpp,
// which Keys() reports. In short: operator 42 (host value 1), session 0x5E55, blanks from
// 0x0B01 with order numbers from 1001 and tariff key (order number, base 1), calls A on
// channel 7 (SLM, incoming) and B on channel 9 (SLM, outgoing), trunk channels 12 and 15,
// account balance 1000.00, credit 0, debit type, currency 1 "Рубль", active access, rate
// interval 60 s, an order (service type 12) 1.50 per interval on the called side and free on
// the caller's side, notes WAKE 10.00, INFO 5.00, URG 3.00 in groups 1001-1002.
//
// Money: a rating charges every interval begun (ceil(duration / interval) x price) plus the
// notes' prices once per service; what is more than the service was already charged is
// debited. When the account cannot pay it, the account is emptied down to its credit, the
// rating answers success with a negative Allowance (the subsystem's "cannot pay", which the
// module turns into a refused archive), or, with tariff.no_money=refuse, status 1 code 3.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "include/pt_plugin.h"

namespace pt::host {

struct ExchangeState;

enum class FaultKind {
    Refuse,  // the request is answered false, nothing written
    Fail,    // HR_TARIFF_REQUEST: answered true with ReplyStatus and ReplyCode `status`;
             // other requests: answered false with result code `status`
    Silent   // the tariff subsystem does not answer: HR_TARIFF_REQUEST answered false
             // (other requests: as Refuse)
};

struct FaultRule {
    std::int32_t code = 0;         // request code (HR_...), 0 = any
    std::int32_t sub_request = 0;  // tariff sub-request (TR_...), 0 = any
    FaultKind kind = FaultKind::Refuse;
    std::int32_t status = 1;
    int times = 1;  // -1: from now on
    int skip = 0;   // matching requests answered as usual before the rule applies
};

// Reply codes of the tariff subsystem (ReplyCode; ReplyStatus is 0 on success, 1 otherwise).
enum TariffReplyCode : std::int32_t {
    kTariffOk = 0,
    kTariffError = 1,
    kTariffNoAccess = 2,
    kTariffNoMoney = 3,
    kTariffBadRecord = 4,
    kTariffNoService = 5,
    kTariffWrongState = 6
};

class EmbeddedExchange {
public:
    EmbeddedExchange();  // the documented defaults
    ~EmbeddedExchange();
    EmbeddedExchange(const EmbeddedExchange&) = delete;
    EmbeddedExchange& operator=(const EmbeddedExchange&) = delete;

    // Answers one request of the module as the workstation and the tariff subsystem do,
    // keeping state between requests (the callback's arguments, as given). Never writes
    // outside the record's Size or the capacity the request names; a record too short for
    // its request is answered false.
    bool Answer(std::int32_t payment_type, pt_handle handle, std::int32_t code, void* record,
                std::int32_t* result_code);

    // State by dotted key, values as text (UTF-8): "account.balance", "call_a.number",
    // "tariff.rate_interval", "host_value.101", "channel.9.line_type", "note.WAKE.price",
    // "blank.0x0B01.status", ... Set: false + error for an unknown key or a bad value.
    bool Set(std::string_view key, std::string_view value, std::string& error);
    std::optional<std::string> Get(std::string_view key) const;
    // Every key of a fresh exchange with its default, for the README and --help.
    std::vector<std::pair<std::string, std::string>> Keys() const;

    void AddFault(const FaultRule& rule);
    void ClearFaults();

    // The host's side of its blanks: a new host blank handle with its order number, time,
    // stamp and tariff key; the saved record text the module stored (HR_SAVE_BLANK, through
    // the save hook) or that the host keeps; what the host did when asked to archive, annul,
    // defer, duplicate or execute (Get "blank.<handle>.status").
    pt_handle NewHostBlank();
    std::string SavedText(pt_handle host_blank) const;
    // The text the host keeps for a blank (Windows-1251 bytes, as PM_GET_BLANK_DATA gave it).
    bool StoreText(pt_handle host_blank, std::string text);
    std::int64_t TariffKeyOf(pt_handle host_blank) const;  // -1 for an unknown blank
    // HR_SAVE_BLANK asks the program for the blank's text (it sends PM_GET_BLANK_DATA); without
    // a hook the save is counted and answered true.
    void SetSaveHook(std::function<std::optional<std::string>(pt_handle host_blank)> hook);
    // The clock the exchange stamps times with (days since 1899-12-30, local time); the
    // system clock unless set (or "clock.now" fixes it).
    void SetClock(std::function<double()> clock);

    // Exchange events (state only; the scenario runner sends the host messages).
    void CallArrives(char letter, std::string_view number);  // number in UTF-8
    void CallAnswered(char letter);
    void SetConnectionState(std::int32_t state);
    void CallCleared(char letter);
    pt_handle CallHandle(char letter) const;  // 0 when the exchange holds no such call
    pt_handle ConnectionHandle() const;       // 0 without a connection
    pt_handle SessionHandle() const;

    // The account balance in 1/10000 currency units (also Get "account.balance").
    std::int64_t Balance() const;

private:
    std::optional<bool> AnswerFault(std::int32_t code, void* record, std::int32_t* result_code);

    std::unique_ptr<ExchangeState> state_;
    std::vector<FaultRule> faults_;
};

}  // namespace pt::host
