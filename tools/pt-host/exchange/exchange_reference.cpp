// The embedded exchange's behaviours in words (exchange_reference.h). Keys in the texts are
// those of `pt-host defaults`; "false" is the callback's answer with nothing written.
#include "tools/pt-host/exchange/exchange_reference.h"

namespace pt::host {

namespace {

// The one-letter aliases keep each table row to a single line. PrintExchangeReference also
// compares with R to choose its heading, so R has to remain the direction that the request rows
// carry.
constexpr Direction R = Direction::Request;
// Marks the sub-requests that travel inside an HR_TARIFF_REQUEST record. The row for that request
// says "below", which holds only while the T rows come after the R rows.
constexpr Direction T = Direction::Tariff;

// The rules shared by many rows, printed once ahead of them; the TR_RATE_SERVICE row refers back
// here with "see Money", so that label has to stay. Worked example with a rate_interval of 60 and
// a price of 2500 (in 1/10000 units): 60 seconds is one interval and costs 2500, 61 seconds is two
// and costs 5000. If the service was already charged 2500 at 60 seconds, the rating at 61 debits
// only the other 2500, and its notes are not charged again. Likewise a fault rule with skip 2 lets
// two matching requests through and answers the third.
constexpr std::string_view kGeneral =
    "Every request: a record shorter than its request needs, or a field outside it, is answered\n"
    "false with code 2 and nothing written. A `fault` rule that matches (request, sub-request; its\n"
    "`skip` matches pass first) answers instead: refuse = false; fail = false with code `status`\n"
    "(HR_TARIFF_REQUEST: true with ReplyStatus 1 and ReplyCode `status`); silent = false.\n"
    "Call requests (0x2xxxx) go to the call whose handle they name (call_a/call_b.handle), false\n"
    "for any other; connection requests (0x4xxxx) need the connection present; session requests\n"
    "(0x1xxxx) the session's handle; blank requests (0x3xxxx) a blank the host made.\n"
    "Money: a rating charges every interval begun (ceil(duration / tariff.rate_interval) x\n"
    "price.<type>, or price.<type>.caller for mode 2) plus the notes' prices once per service, and\n"
    "debits what the service was not charged yet. An account that cannot pay is emptied down to\n"
    "its credit and the rating answers a negative Allowance, or with tariff.no_money=refuse\n"
    "ReplyStatus 1, ReplyCode 3. Every tariff reply's code becomes the blank's last tariff error.\n";

}  // namespace

// In the answers a bare key is the value handed back, ":=" is state the request sets, and "+ 1" or
// "- 1" moves a counter; <x> stands for the call's letter, <n>, <id> and <handle> for the item
// concerned. Row order is print order, and all R rows must stay together ahead of the T rows, or a
// heading is printed twice. The answers are views, so each must point at text that outlives the
// table, as literals do. They are plain words that the compiler cannot check against the handlers:
// a change in what the exchange answers needs its row edited by hand.
const std::vector<ExchangeBehaviour>& ExchangeBehaviours() {
    static const std::vector<ExchangeBehaviour> kBehaviours{
        {R, HR_FORWARD_KEY, "not handled: the key stays the plug-in's"},
        {R, HR_GET_RAISE_LOCK, "exchange.raise_lock"},
        {R, HR_GET_CURRENT_SESSION, "session.handle"},
        {R, HR_GET_CHANNEL_INFO, "channel.<n>.name, .line_type or .direction by the kind asked; false for an unknown channel"},
        {R, HR_GET_HOST_VALUE, "host_value.<id>; false when it is none"},
        {R, HR_FORM_SHOWN, "form.shown := 1"},
        {R, HR_FORM_HIDDEN, "form.shown := 0"},
        {R, HR_BLANK_PAYMENT_CODE, "blank.<handle>.payment_code := the value"},
        {R, HR_BLANK_VALUE, "blank.<handle>.blank_value := the value"},
        {R, HR_SESSION_RELEASE, "session.releases + 1"},
        {R, HR_SESSION_GET_CALL, "call A's handle when present, else false"},
        {R, HR_SESSION_GET_ACTIVE_CALL, "call B's handle when present and not idle, else call A's, else false"},
        {R, HR_SESSION_TAKE_CALL, "call_<x>.taken := 1 for the call named; false for another handle"},
        {R, HR_SESSION_BEGIN, "session.bracket_depth + 1"},
        {R, HR_SESSION_END, "session.bracket_depth - 1; false at 0"},
        {R, HR_SESSION_TO_OPEN_QUEUE, "the newest open blank joins session.open_queue; false without one"},
        {R, HR_SESSION_ATTACH_CALL, "call_<x>.present := 1 when the handle is that letter's call; else false"},
        {R, HR_GET_NUMBER_CHANNELS, "the channels whose channel.<n>.route the number begins with (an empty route: any), as many as fit"},
        {R, HR_CALL_GET_CODE, "call_<x>.code (clear_code once the call is cleared)"},
        {R, HR_CALL_GET_STATE, "call_<x>.state: 0 idle, 1 ringing, 2 connected"},
        {R, HR_CALL_GET_KIND, "call_<x>.kind"},
        {R, HR_CALL_GET_LETTER, "A or B"},
        {R, HR_CALL_GET_VALUE_0B, "call_<x>.value_0b"},
        {R, HR_CALL_GET_TIME, "the time the call arrived"},
        {R, HR_CALL_GET_CHANNEL, "call_<x>.channel"},
        {R, HR_CALL_GET_NUMBER, "call_<x>.number"},
        {R, HR_CALL_GET_VALUE_13, "call_<x>.value_13"},
        {R, HR_CALL_SET_VALUE_14, "call_<x>.value_14 := the value"},
        {R, HR_CALL_GET_DIAL_ENTRY, "the entry the plug-in set (call_<x>.has_dial_entry), else NoEntry 1"},
        {R, HR_CALL_SET_DIAL_ENTRY, "keeps the entry, or clears it with NoEntry 1"},
        {R, HR_CALL_SET_VALUE_18, "call_<x>.value_18 := the value"},
        {R, HR_CALL_GET_FLAG, "call_<x>.flag"},
        {R, HR_CALL_NOTIFY_STATE, "call_<x>.state_notices + 1"},
        {R, HR_CALL_SET_VALUE_1D, "call_<x>.value_1d := the value"},
        {R, HR_CALL_STOP, "call_<x>.stops + 1; false when the call is idle"},
        {R, HR_CALL_RELEASE, "call_<x>.releases + 1"},
        {R, HR_CALL_GET_TEXT, "call_<x>.text"},
        {R, HR_CALL_GET_VALUE_23, "call_<x>.value_23"},
        {R, HR_CALL_GET_CALLER_NUMBER, "call_<x>.caller_number"},
        {R, HR_CALL_GET_COUNTERS, "call_<x>.counter1 .. counter4"},
        {R, HR_CALL_GET_INFO, "call_<x>.info"},
        {R, HR_GET_ORDER_NUMBER, "blank.<handle>.order_number (from exchange.next_order_number)"},
        {R, HR_GET_ORDER_TIME, "blank.<handle>.order_time"},
        {R, HR_SAVE_BLANK, "asks the plug-in for the blank's text (PM_GET_BLANK_DATA) and keeps it as blank.<handle>.saved_text; blank.<handle>.saves + 1"},
        {R, HR_GET_BLANK_DATA, "blank.<handle>.saved_text; false when it does not fit the room given"},
        {R, HR_SET_DISPLAY_TEXT, "blank.<handle>.display_text := the text (256 characters at most)"},
        {R, HR_GET_BLANK_CALL, "the handle of call A or B as asked, when present; else false"},
        {R, HR_GET_BLANK_CONN, "the connection's handle when present; else false"},
        {R, HR_ARCHIVE_BLANK, "blank.<handle>.status := archived; false when it was archived or annulled already"},
        {R, HR_ANNUL_BLANK, "blank.<handle>.status := annulled; false when it was archived or annulled already"},
        {R, HR_DEFER_BLANK, "blank.<handle>.status := deferred; false when it was archived or annulled already"},
        {R, HR_DUPLICATE_BLANK, "a new host blank with the next order number, blank.<new>.duplicate_of the old"},
        {R, HR_EXECUTE_BLANK, "blank.<handle>.status := executed; false when it was archived or annulled already"},
        {R, HR_GET_TARIFF_ERROR, "the last tariff reply code for the blank's tariff key, 0 before any"},
        {R, HR_GET_INPUT_ZONE_ID, "exchange.input_zone; false when none"},
        {R, HR_GET_LOCAL_NUMBER, "exchange.local_number"},
        {R, HR_GET_BLANK_STAMP, "blank.<handle>.stamp"},
        {R, HR_GET_TARIFF_KEY, "blank.<handle>.tariff_key (order number, base exchange.key_base); false with a key size under 8"},
        {R, HR_CONN_GET_STATE, "connection.state"},
        {R, HR_CONN_SET_TIME_WARNING, "connection.time_warning := the value"},
        {R, HR_CONN_RELEASE, "connection.releases + 1; the connection is gone"},
        {R, HR_TARIFF_REQUEST, "the tariff record inside goes to the tariff subsystem (below); false when it does not lie wholly inside"},
        {R, HR_GET_TARIFF_ERROR_TEXT, "tariff.error_text.<code>"},
        {T, TR_IDENTIFY, "zone tariff.identify_zone; number: the caller's, else the call's text, else exchange.local_number"},
        {T, TR_ACCOUNT_ACCESS, "ok when account.access allows the mode (view needs view or active, work needs active), else code 2"},
        {T, TR_ACCOUNT_INFO, "account.balance, currency, type and the last service (account.has_last_service, last_service_*); code 2 without access"},
        {T, TR_CONVERT_NUMBER, "the three forms of convert.<prefix> for the longest prefix the number begins with"},
        {T, TR_LIST_CURRENCIES, "currency.<id>, as many as fit"},
        {T, TR_LIST_INPUT_ZONES, "zone.<id>, as many as fit"},
        {T, TR_GET_NUMBER_KIND, "number_kind.<prefix> for the longest prefix the number begins with (* any)"},
        {T, TR_NOTE_CATALOGUE, "note.<code>.group, .text, .price, as many as fit"},
        {T, TR_QUERY_LIMIT, "tariff.limit, or (auto) the seconds the account pays for once the notes are paid"},
        {T, TR_CALL_PRICE, "every interval begun of the duration at price.<type>, plus the notes"},
        {T, TR_SERVICES_PRICE, "the notes' prices"},
        {T, TR_BATCH_QUERY, "takes up to two items and answers how many it took"},
        {T, TR_OPEN_SERVICE, "a new service service.<id> (ids from tariff.next_service_id), opened; code 2 without access"},
        {T, TR_START_SERVICE, "opened -> started; code 5 for an unknown service, 6 in another state"},
        {T, TR_RATE_SERVICE, "charges the duration so far (see Money), started services only (code 6 otherwise)"},
        {T, TR_CLOSE_SERVICE, "charges the duration when started, then closed; a charged service becomes the account's last service; code 6 when closed already"},
    };
    // The table is built on the first call and lives until the program ends, so a caller may keep
    // this reference; later calls return the same vector without rebuilding it.
    return kBehaviours;
}

// Writes the whole reference in one pass: title, shared rules, then the table, with a heading
// wherever the direction changes. It only writes to the stream it is given and neither flushes it
// nor looks at its error state, which is left to the caller.
void PrintExchangeReference(std::ostream& out) {
    // kGeneral already ends its last line, so the extra line break here makes the blank line that
    // separates it from the first heading.
    out << "The embedded exchange: what it answers to each request. Keys as `pt-host defaults` lists them.\n\n"
        << kGeneral << "\n";
    // A starting value that no row carries: the first row then always differs from it and gets its
    // heading. Starting with Request would lose the "Requests" heading.
    Direction section = Direction::Message;
    for (const ExchangeBehaviour& b : ExchangeBehaviours()) {
        // Compares with the previous row only, not with the sections already printed. For rows R,
        // R, T, T it is true at the first R and the first T, giving two headings; R, T, R would
        // give three.
        if (b.direction != section) {
            // Must come before the heading is written, because the choice of text below reads the
            // updated section.
            section = b.direction;
            // Whatever is not R gets the tariff heading, so rows of a third direction would need a
            // case of their own here. Only the tariff heading begins with a line break, since the
            // blank line before the first one is already written.
            out << (section == R ? "== Requests ==\n" : "\n== Tariff sub-requests (inside HR_TARIFF_REQUEST) ==\n");
        }
        // The name is looked up by direction and code together, so a row filed under the wrong
        // direction would be looked up among the wrong codes. Each answer is written as it stands
        // and should hold no line break, to keep one line per code.
        out << CodeName(b.direction, b.code) << ": " << b.answer << "\n";
    }
}

}  // namespace pt::host
